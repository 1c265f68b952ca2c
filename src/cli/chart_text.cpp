#include "cli/chart_text.h"

#include <array>
#include <string_view>

#include "model/vocabulary.h"
#include "platform/utf8.h"

namespace twf {
namespace {

constexpr std::array<std::u16string_view, 12> kMonthNames{u"正月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                                          u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
constexpr std::array<std::u16string_view, 3> kDayTens{u"初", u"十", u"廿"};

class TextOut {
public:
    TextOut& operator<<(std::u16string_view t)
    {
        AppendUtf8(out_, t);
        return *this;
    }
    TextOut& operator<<(const char* t)
    {
        out_ += t;
        return *this;
    }
    TextOut& operator<<(int n)
    {
        out_ += std::to_string(n);
        return *this;
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// 初一 … 初十, 十一 … 十九, 二十, 廿一 … 廿九, 三十.
void LunarDay(TextOut& t, int d)
{
    if (d < 1 || d > 30) {
        t << d;
        return;
    }
    if (d == 20) {
        t << u"二十";
        return;
    }
    if (d == 30) {
        t << u"三十";
        return;
    }
    t << kDayTens[(d - 1) / 10] << Numerals[d <= 10 ? d : (d - 1) % 10 + 1];
}

std::u16string_view HourName(int position) { return BranchNames[BranchOfPosition(position)]; }

}  // namespace

std::string FormatChartText(const ChartState& s, const ChartSettings& settings, bool ok)
{
    TextOut t;
    const SystemTime& b = ChartMoment(s);
    t << u"紫微斗數命盤\n";
    if (!s.personName.empty()) t << u"姓名：" << s.personName.view() << "\n";
    t << u"性別：" << (s.gender == 1 ? u"女" : u"男") << u"　" << BoardModeNames[s.boardMode % 3] << "\n";
    t << u"新曆：" << b.year << u"年" << b.month << u"月" << b.day << u"日" << b.hour << u"時" << b.minute << u"分\n";
    if (!ok) {
        t << u"新曆轉換農曆失敗\n";
        return t.Take();
    }
    t << u"農曆：" << StemNames[StemOf(s.lunarYear)] << BranchNames[BranchOf(s.lunarYear)] << u"年"
      << (s.lunarLeap ? u"閏" : u"") << kMonthNames[(s.lunarMonth + 11) % 12];
    LunarDay(t, s.lunarDay);
    t << u"　" << HourName(s.hourPosition) << u"時　" << u"肖" << ZodiacNames[BranchOf(s.lunarYear)] << "\n";
    t << u"四柱：" << StemNames[s.yearPillarStem % 10] << BranchNames[s.yearPillarBranch % 12] << u"年　"
      << StemNames[s.monthPillarStem % 10] << BranchNames[s.monthPillarBranch % 12] << u"月　"
      << StemNames[s.dayPillarStem % 10] << BranchNames[s.dayPillarBranch % 12] << u"日　"
      << StemNames[s.hourPillarStem % 10] << BranchNames[s.hourPillarBranch % 12] << u"時\n";
    t << u"五行局：" << BureauElementNames[s.bureau % 5] << BureauNumberNames[s.bureau % 5] << u"局　"
      << (s.forward ? u"順行" : u"逆行") << "\n";
    const int lifeMasterBranch = settings.lifeMasterRule == 1 ? BranchOfPosition(s.lifePalace) : s.yearBranch % 12;
    t << u"命主：" << LifeMasterNames[lifeMasterBranch] << u"　身主："
      << BodyMasterNames[settings.bodyMasterRule == 1 ? 1 : 0][s.yearBranch % 12] << "\n";
    t << u"命宮：" << HourName(s.lifePalace) << u"　身宮：" << HourName(s.bodyPalace) << u"　年齡：" << s.age
      << u"歲\n\n";

    for (int p = 0; p < kPalaceCount; ++p) {
        t << StemNames[s.palaceStem[p] % 10] << HourName(p) << u"　" << PalaceRoleFull[s.palaceRole[p] % 12];
        if (p == s.bodyPalace) t << u"（身）";
        t << u"　大限" << s.decadeStart[p] << "-" << s.decadeStart[p] + 9;
        if (p == s.currentDecade) t << u"＊";
        t << u"\n　";
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            const int id = s.palaceStars[p][k];
            if (id < 0 || id >= kStarCatalogueSize) continue;
            t << StarCatalogue[id].fullName;
            if (id < kBrightnessStars) {
                const int level = settings.activeBrightness[id][p];
                if (level >= 0 && level < 9) t << "(" << BrightnessWords[level] << ")";
            }
            const int change = s.stars[id].transformation;
            if (IsTransformation(change)) t << u"化" << StarCatalogue[change].shortName;
            t << " ";
        }
        const int stage = s.stageAt[p];
        if (CategoryOf(stage) == StarCategory::LifeStage) {
            std::u16string_view name = StarCatalogue[stage].fullName;
            if (name.ends_with(u'\u3000')) name.remove_suffix(1);
            t << u"［" << name << u"］";
        }
        t << "\n";
    }
    return t.Take();
}

}  // namespace twf
