#include "view/chart_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/correction_minutes_text.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/moving_stars.h"
#include "model/lunar_day_name.h"
#include "model/simplified_text.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"
#include "view/reading_vocabulary.h"

namespace twf {
namespace {

constexpr std::array<std::u16string_view, 12> kMonthNames{u"正月", u"二月", u"三月", u"四月", u"五月",   u"六月",
                                                          u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};

// The text in the settings' display script: every piece of the program's own is converted under
// 简体, what the user typed (Typed) never is.
class TextOut {
public:
    explicit TextOut(DisplayScript script) : script_(script) {}

    TextOut& operator<<(std::u16string_view t)
    {
        if (script_ != DisplayScript::Simplified) return Typed(t);
        shown_.resize(t.size());
        SimplifyText(t, shown_);
        return Typed(shown_);
    }
    TextOut& Typed(std::u16string_view t)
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
    DisplayScript script_;
    std::u16string shown_;
    std::string out_;
};

// The day's name, or its number when it has none.
void LunarDay(TextOut& t, int d)
{
    const LunarDayName name = NameOfLunarDay(d);
    if (name.tens.empty())
        t << d;
    else
        t << name.tens << name.units;
}

std::u16string_view HourName(int position) { return BranchNames[BranchOfPosition(position)]; }

std::u16string_view PositionName(int p) { return p >= 0 && p < kPalaceCount ? HourName(p) : u"無"; }

void StemBranch(TextOut& t, int stem, int branch)
{
    if (stem >= 0 && stem < 10 && branch >= 0 && branch < 12) t << StemNames[stem] << BranchNames[branch];
}

// "化祿天同→午　化權天機→戌　…"; a flight into `home` is marked 自化.
void FourFlights(TextOut& t, const FourStars& stars, const FourStars& targets, int home)
{
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (k > 0) t << u"　";
        t << StarCatalogue[static_cast<std::size_t>(star::HuaLu) + k].fullName;
        if (stars[k] < 0 || stars[k] >= kStarCatalogueSize) {
            t << u"無";
            continue;
        }
        t << StarCatalogue[stars[k]].fullName << u"→" << PositionName(targets[k]);
        if (home >= 0 && targets[k] == home) t << u"（自化）";
    }
}

// "巳宮田宅" for a position.
void PalaceName(TextOut& t, const ChartState& s, int p)
{
    t << PositionName(p) << u"宮" << PalaceRoleFull[s.palaceRole[static_cast<std::size_t>(p)] % 12];
}

// The palaces in the reader's order: by position from 子, or from 命宮 round the roles (命宮,
// 兄弟, 夫妻 … 父母; role r stands in the palace whose palaceRole is (12 − r) mod 12).
std::array<int, kPalaceCount> PalaceOrder(const ChartState& s, ChartTextFor reader)
{
    std::array<int, kPalaceCount> order{};
    for (int p = 0; p < kPalaceCount; ++p) order[static_cast<std::size_t>(p)] = p;
    if (reader != ChartTextFor::Clipboard) return order;
    std::size_t next = 0;
    for (int row = 0; row < kPalaceCount && next < order.size(); ++row)
        for (int p = 0; p < kPalaceCount; ++p)
            if (s.palaceRole[static_cast<std::size_t>(p)] % 12 == (kPalaceCount - row) % kPalaceCount) {
                order[next++] = p;
                break;
            }
    // A damaged role table leaves the rest by position.
    for (int p = 0; p < kPalaceCount && next < order.size(); ++p)
        if (std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(next), p) ==
            order.begin() + static_cast<std::ptrdiff_t>(next))
            order[next++] = p;
    return order;
}

void FlightTable(TextOut& t, const ChartState& s, const ChartSettings& settings, const std::array<int, 12>& order)
{
    ChartFlights flights;
    ComputeFlights(s, settings, flights);
    t << u"\n宮干四化\n";
    for (const int p : order) {
        const PalaceFlights& f = flights[static_cast<std::size_t>(p)];
        StemBranch(t, f.stem, BranchOfPosition(f.palace));
        t << PalaceRoleFull[s.palaceRole[static_cast<std::size_t>(f.palace)] % 12] << u"　";
        FourFlights(t, f.stars, f.targets, f.palace);
        t << u"　忌沖" << PositionName(f.strikes) << "\n";
    }
}

// One line per level of the flow.
void FlowLines(TextOut& t, const ChartState& s, const Flow& flow)
{
    const SystemTime& m = flow.moment;
    t << u"\n運限：" << m.year << u"年" << m.month << u"月" << m.day << u"日" << m.hour << u"時" << m.minute
      << u"分　農曆" << StemNames[StemOf(flow.lunar.year)] << BranchNames[BranchOf(flow.lunar.year)] << u"年"
      << (flow.lunar.leap ? u"閏" : u"") << kMonthNames[(flow.lunar.month + 11) % 12];
    LunarDay(t, flow.lunar.day);
    t << HourName(flow.hour) << u"時\n";
    constexpr std::array<std::u16string_view, kFlowLevelCount> kLevelNames{u"大限", u"小限", u"流年",
                                                                           u"流月", u"流日", u"流時"};
    for (int k = 0; k < kFlowLevelCount; ++k) {
        const FlowPeriod& level = flow.levels[static_cast<std::size_t>(k)];
        t << kLevelNames[static_cast<std::size_t>(k)] << u"：";
        if (level.palace < 0) {
            t << u"無\n";
            continue;
        }
        switch (static_cast<FlowLevel>(k)) {
            case FlowLevel::Decade:
                t << flow.decadeFirstAge << "-" << flow.decadeLastAge << u"歲";
                break;
            case FlowLevel::MinorLimit:
                t << flow.age << u"歲";
                break;
            case FlowLevel::Year:
                t << flow.lunar.year << u"年　" << flow.age << u"歲";
                break;
            case FlowLevel::Month:
                t << (flow.lunar.leap ? u"閏" : u"") << kMonthNames[(flow.lunar.month + 11) % 12];
                if (flow.month != flow.lunar.month) t << u"（作" << kMonthNames[(flow.month + 11) % 12] << u"）";
                break;
            case FlowLevel::Day:
                LunarDay(t, flow.lunar.day);
                break;
            case FlowLevel::Hour:
                t << HourName(flow.hour) << u"時";
                break;
        }
        t << u"　";
        PalaceName(t, s, level.palace);
        t << u"　";
        StemBranch(t, level.stem, level.branch);
        t << u"　";
        FourFlights(t, level.stars, level.targets, -1);
        t << "\n";
    }
}

}  // namespace

std::u16string_view LunarMonthName(int month) noexcept
{
    return kMonthNames[static_cast<std::size_t>(((month + 11) % 12 + 12) % 12)];
}

std::string FormatChartText(const ChartState& s, const ChartSettings& settings, bool ok, const Flow* flow,
                            ChartTextFor reader)
{
    TextOut t(settings.displayScript);
    const SystemTime& b = ChartMoment(s);
    t << u"紫微斗數命盤\n";
    if (!s.personName.empty()) {
        t << u"姓名：";
        t.Typed(s.personName.view()) << "\n";
    }
    t << u"性別：" << (s.gender == 1 ? u"女" : u"男") << u"　" << BoardModeNames[s.boardMode % 3] << "\n";
    t << u"新曆：" << b.year << u"年" << b.month << u"月" << b.day << u"日" << b.hour << u"時" << b.minute << u"分\n";
    // A chart cast for a corrected moment also says where and from which clock time.
    if (s.birthPlace.IsSet() || s.birthCorrection != BirthCorrection::None) {
        const SystemTime& e = s.birthTime;
        t << u"出生地：" << s.birthPlace.name.view() << u"（" << std::string(s.birthPlace.timeZone.view()).c_str()
          << u"）\n";
        t << u"輸入：" << e.year << u"年" << e.month << u"月" << e.day << u"日" << e.hour << u"時" << e.minute << u"分"
          << (s.daylightSaving ? u"（夏令）" : u"");
        if (s.birthCorrection != BirthCorrection::None)
            t << u"　" << BirthCorrectionNames[IndexOf(s.birthCorrection)] << u"（"
              << std::u16string_view(CorrectionMinutesText(s.correctionMinutes)) << u"）";
        t << "\n";
    }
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

    const std::array<int, kPalaceCount> order = PalaceOrder(s, reader);
    for (const int p : order) {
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
    if (reader == ChartTextFor::Clipboard && s.currentDecade >= 0 && s.currentDecade < kPalaceCount)
        t << u"（＊：目前所行的大限）\n";
    FlightTable(t, s, settings, order);
    if (flow != nullptr && flow->valid) FlowLines(t, s, *flow);
    return t.Take();
}

std::string LayeredPalacesText(const ChartState& s, DisplayScript script)
{
    // The chosen levels: where each one's 命 lies, its stem and branch.
    struct Level {
        int palace = -1, stem = -1, branch = -1;
    };
    std::array<Level, 4> levels{};  // natal (unused), decade, year, month
    const auto at = [](const PalaceArray& a, int p) { return a[static_cast<std::size_t>(p)]; };
    const bool decade = s.periodLevel >= 1 && s.selectedDecade >= 0 && s.selectedDecade < kPalaceCount;
    if (!decade) return {};
    levels[1] = {s.selectedDecade, at(s.palaceStem, s.selectedDecade), BranchOfPosition(s.selectedDecade)};
    const bool year = s.periodLevel >= 2 && s.selectedYear >= 0 && s.selectedYear < kPalaceCount &&
                      at(s.decadeYear, s.selectedYear) >= 0;
    if (year)
        levels[2] = {s.selectedYear, at(s.decadeYearStem, s.selectedYear), at(s.decadeYearBranch, s.selectedYear)};
    if (year && s.periodLevel >= 3 && s.selectedMonth >= 0 && s.selectedMonth < kPalaceCount)
        levels[3] = {s.selectedMonth, at(s.monthStem, s.selectedMonth), at(s.monthBranch, s.selectedMonth)};
    constexpr std::array<FlowLevel, 4> kFlowLevels{FlowLevel::Decade, FlowLevel::Decade, FlowLevel::Year,
                                                   FlowLevel::Month};
    std::array<MovingStars, 4> moving{};
    for (std::size_t k = 1; k < levels.size(); ++k)
        if (levels[k].palace >= 0) moving[k] = ComputeMovingStars(kFlowLevels[k], levels[k].stem, levels[k].branch);

    TextOut t(script);
    t << u"\n疊宮及流曜：";
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const Level& l = levels[k];
        if (l.palace < 0) continue;
        if (k > 1) t << u"　";
        t << LevelNames[k];
        if (k == 1) t << at(s.decadeStart, l.palace) << "-" << at(s.decadeStart, l.palace) + 9 << u"歲";
        if (k == 2) t << at(s.decadeYear, l.palace) << u"年";
        if (k == 3) t << kMonthNames[static_cast<std::size_t>(at(s.monthOfPalace, l.palace) % 12)];
        StemBranch(t, l.stem, l.branch);
    }
    t << "\n";
    for (int p = 0; p < kPalaceCount; ++p) {
        PalaceName(t, s, p);
        for (std::size_t k = 1; k < levels.size(); ++k)
            if (levels[k].palace >= 0)
                t << u"　" << LayeredRoleNames[k][static_cast<std::size_t>(Wrap12(p - levels[k].palace))];
        bool first = true;
        for (std::size_t k = 1; k < levels.size(); ++k)
            for (int m = 0; m < kMovingStarCount; ++m) {
                if (moving[k].at[static_cast<std::size_t>(m)] != p ||
                    MovingStarNames[k][static_cast<std::size_t>(m)].empty())
                    continue;
                t << (first ? u"　流曜 " : u" ") << MovingStarNames[k][static_cast<std::size_t>(m)];
                first = false;
            }
        t << "\n";
    }
    return t.Take();
}

}  // namespace twf
