#pragma once
// The words and colours of the reading chart, apart from the layout that places them: the short
// role names of the layered palaces, the names of the 流曜 and of the 四化 badges by level, the
// centre's headings and the key to the marks. Every text the reading chart shows comes from these
// tables or from the vocabulary of the art.

#include <array>

#include "engine/moving_stars.h"
#include "model/vocabulary.h"
#include "platform/surface.h"
#include "view/reading_display_list.h"

namespace twf {

// 大命 大父 … 大兄, 年命 …, 月命 …: a palace's role in a period, by level and role 0..11 (命 父 福
// 田 官 友 遷 疾 財 子 夫 兄); the natal row is empty (the full names 命宮 … 父母 stand there).
extern const std::array<std::array<Text, 12>, kReadingLevelCount> LayeredRoleNames;
// 運祿 運羊 …, 流祿 … 年解, 月祿 …: the 流曜 by level and MovingStar; empty where a level has none.
extern const std::array<std::array<Text, kMovingStarCount>, kReadingLevelCount> MovingStarNames;
// 生祿 生權 生科 生忌, 大祿 …, 年祿 …, 月祿 …, 日祿 …, 時祿 …: the 四化 badges by level.
extern const std::array<std::array<Text, kTransformationCount>, kReadingLevelCount> BadgeNames;
// 自祿 自權 自科 自忌: 自化 of a palace's own stem (離心).
extern const std::array<Text, kTransformationCount> SelfMarkNames;
// 本命 大限 流年 流月 流日 流時.
extern const std::array<Text, kReadingLevelCount> LevelNames;

// The stars 0..27 in the order a palace lists them: the fourteen main stars, then the auxiliary
// (左輔 右弼 文昌 文曲 天魁 天鉞 祿存 天馬) and the malefic (擎羊 陀羅 火星 鈴星 地空 地劫) stars.
extern const std::array<int16_t, 28> ReadingStarOrder;

// The words of the centre, the labels and the key.
struct ReadingWords {
    static constexpr Text untitled = u"紫微斗數命盤";
    static constexpr Text male = u"男", female = u"女", yang = u"陽", yin = u"陰";
    static constexpr Text solar = u"新曆", lunar = u"農曆", leap = u"閏";
    static constexpr Text year = u"年", month = u"月", day = u"日", hour = u"時", minute = u"分", age = u"歲";
    static constexpr Text bureau = u"局", lifeMaster = u"命主", bodyMaster = u"身主";
    static constexpr Text minorLimit = u"小限", body = u"身";
    static constexpr Text flowMoment = u"運限", settings = u"命盤設定";
    static constexpr Text dash = u"-", space = u" ", wideSpace = u"　", colon = u"：", open = u"（", close = u"）";
    static constexpr Text birthPlace = u"出生地";
    static constexpr Text keyTransformations = u"生年 大限 流年 流月 四化";
    static constexpr Text keySelf = u"宮干自化（離心）";
    static constexpr Text keyMoving = u"大限 流年 流月 流曜";
    static constexpr Text keyBody = u"身宮";
};
// 年 月 日 時 over the four pillars.
extern const std::array<Text, 4> PillarTitles;

// The reading chart's colours.
struct ReadingColours {
    static constexpr Rgb ground{255, 255, 255};
    static constexpr Rgb palace{255, 255, 255};
    static constexpr Rgb grid{150, 150, 150};
    static constexpr Rgb frame{90, 90, 90};
    static constexpr Rgb centre{250, 249, 243};
    static constexpr Rgb highlight{255, 251, 222};
    static constexpr Rgb highlightEdge{214, 150, 30};
    static constexpr Rgb trine{205, 110, 170};
    static constexpr Rgb mainStar{20, 40, 170};
    static constexpr Rgb auxStar{30, 30, 30};
    static constexpr Rgb maleficStar{190, 20, 20};
    static constexpr Rgb minorStar{30, 120, 50};
    static constexpr Rgb brightness{160, 105, 0};
    static constexpr Rgb palaceName{150, 0, 110};
    static constexpr Rgb stem{20, 40, 170};
    static constexpr Rgb branch{30, 120, 50};
    static constexpr Rgb stage{160, 105, 0};
    static constexpr Rgb series{110, 120, 110};
    static constexpr Rgb ages{120, 120, 120};
    static constexpr Rgb text{40, 40, 40};
    static constexpr Rgb muted{110, 110, 110};
    static constexpr Rgb onBadge{255, 255, 255};
};
// The colour of each level's labels, 流曜 and chosen periods: natal, decade, year, month, day, hour.
extern const std::array<Rgb, kReadingLevelCount> LevelColours;
// The pale ground of a chosen period's label, by level.
extern const std::array<Rgb, kReadingLevelCount> LevelGrounds;
// One colour per transformation (祿 權 科 忌), as the flights' arrows use.
extern const std::array<Rgb, kTransformationCount> BadgeColours;

}  // namespace twf
