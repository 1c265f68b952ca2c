// The reading chart's words and colours.

#include "model/palette.h"
#include "view/reading_vocabulary.h"

namespace twf {

// Role 0..11 from the period's 命 on: 命 父 福 田 官 友 遷 疾 財 子 夫 兄.
const std::array<std::array<Text, 12>, kReadingLevelCount> LayeredRoleNames{{
    {},
    {u"大命", u"大父", u"大福", u"大田", u"大官", u"大友", u"大遷", u"大疾", u"大財", u"大子", u"大夫", u"大兄"},
    {u"年命", u"年父", u"年福", u"年田", u"年官", u"年友", u"年遷", u"年疾", u"年財", u"年子", u"年夫", u"年兄"},
    {u"月命", u"月父", u"月福", u"月田", u"月官", u"月友", u"月遷", u"月疾", u"月財", u"月子", u"月夫", u"月兄"},
    {u"日命", u"日父", u"日福", u"日田", u"日官", u"日友", u"日遷", u"日疾", u"日財", u"日子", u"日夫", u"日兄"},
    {u"時命", u"時父", u"時福", u"時田", u"時官", u"時友", u"時遷", u"時疾", u"時財", u"時子", u"時夫", u"時兄"},
}};

//                 祿存    擎羊    陀羅    天魁    天鉞    文昌    文曲    天馬    紅鸞    天喜    年解
const std::array<std::array<Text, kMovingStarCount>, kReadingLevelCount> MovingStarNames{{
    {},
    {u"運祿", u"運羊", u"運陀", u"運魁", u"運鉞", u"運昌", u"運曲", u"運馬", u"運鸞", u"運喜", u""},
    {u"流祿", u"流羊", u"流陀", u"流魁", u"流鉞", u"流昌", u"流曲", u"流馬", u"流鸞", u"流喜", u"年解"},
    {u"月祿", u"月羊", u"月陀", u"月魁", u"月鉞", u"月昌", u"月曲", u"月馬", u"月鸞", u"月喜", u""},
    {u"日祿", u"日羊", u"日陀", u"日魁", u"日鉞", u"日昌", u"日曲", u"日馬", u"日鸞", u"日喜", u""},
    {u"時祿", u"時羊", u"時陀", u"時魁", u"時鉞", u"時昌", u"時曲", u"時馬", u"時鸞", u"時喜", u""},
}};

const std::array<std::array<Text, kTransformationCount>, kReadingLevelCount> BadgeNames{{
    {u"生祿", u"生權", u"生科", u"生忌"},
    {u"大祿", u"大權", u"大科", u"大忌"},
    {u"年祿", u"年權", u"年科", u"年忌"},
    {u"月祿", u"月權", u"月科", u"月忌"},
    {u"日祿", u"日權", u"日科", u"日忌"},
    {u"時祿", u"時權", u"時科", u"時忌"},
}};

const std::array<Text, kTransformationCount> SelfMarkNames{u"自祿", u"自權", u"自科", u"自忌"};

const std::array<Text, kReadingLevelCount> LevelNames{u"本命", u"大限", u"流年", u"流月", u"流日", u"流時"};

const std::array<int16_t, 28> ReadingStarOrder{
    0,  1,  2,  3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13,  // 紫微 … 破軍
    25, 26, 15, 16, 17, 18, 27, 14,                        // 左輔 右弼 文昌 文曲 天魁 天鉞 祿存 天馬
    21, 22, 19, 20, 23, 24,                                // 擎羊 陀羅 火星 鈴星 地空 地劫
};

const std::array<Text, 4> PillarTitles{u"年", u"月", u"日", u"時"};

//                                                 natal           decade         year           month
const std::array<Rgb, kReadingLevelCount> LevelColours{
    {{150, 0, 110}, {25, 85, 190}, {200, 90, 0}, {20, 135, 70}, {120, 60, 170}, {90, 100, 120}}};
const std::array<Rgb, kReadingLevelCount> LevelGrounds{
    {{250, 232, 244}, {222, 234, 252}, {253, 234, 214}, {220, 244, 228}, {236, 226, 248}, {230, 233, 238}}};

const std::array<Rgb, kTransformationCount> BadgeColours{Palette::flightLu, Palette::flightQuan, Palette::flightKe,
                                                         Palette::flightJi};

}  // namespace twf
