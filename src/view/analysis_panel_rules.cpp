#include "view/analysis_panel_rules.h"

#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/lunar_calendar.h"
#include "model/lunar_day_name.h"
#include "model/simplified_text.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"
#include "settings/settings_dialog_rules.h"
#include "settings/settings_model.h"
#include "view/chart_text.h"

namespace twf {
namespace {

constexpr std::u16string_view kNone = u"—";
constexpr std::array<std::u16string_view, kFlowLevelCount> kLevelNames{u"大限", u"小限", u"流年",
                                                                       u"流月", u"流日", u"流時"};

bool IsPalace(int p) noexcept { return p >= 0 && p < kPalaceCount; }

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string StemBranch(int stem, int branch)
{
    if (stem < 0 || stem >= 10 || branch < 0 || branch >= 12) return {};
    return std::u16string(StemNames[static_cast<std::size_t>(stem)]) +
           std::u16string(BranchNames[static_cast<std::size_t>(branch)]);
}

std::u16string_view RoleOf(const ChartState& s, int p)
{
    return PalaceRoleFull[static_cast<std::size_t>(s.palaceRole[static_cast<std::size_t>(p)] % 12)];
}

// "田宅（巳）".
std::u16string PalaceTitle(const ChartState& s, int p)
{
    if (!IsPalace(p)) return {};
    return std::u16string(RoleOf(s, p)) + u"（" + std::u16string(BranchNames[BranchOfPosition(p)]) + u"）";
}

std::u16string DayName(int day)
{
    const LunarDayName name = NameOfLunarDay(day);
    if (name.tens.empty()) return Number(day);
    return std::u16string(name.tens) + std::u16string(name.units);
}

std::u16string MonthName(int month, bool leap)
{
    return std::u16string(leap ? u"閏" : u"") + std::u16string(LunarMonthName(month));
}

// "祿天同 權天機 科文昌 忌廉貞".
std::u16string FourStarNames(const FourStars& stars)
{
    std::u16string text;
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (stars[k] < 0 || stars[k] >= kStarCatalogueSize) continue;
        if (!text.empty()) text += u' ';
        text += StarCatalogue[static_cast<std::size_t>(star::HuaLu) + k].shortName;
        text += StarCatalogue[static_cast<std::size_t>(stars[k])].fullName;
    }
    return text;
}

std::u16string FlowValue(const Flow& flow, FlowLevel level)
{
    const FlowPeriod& period = flow.Level(level);
    switch (level) {
        case FlowLevel::Decade:
            return Number(flow.decadeFirstAge) + u"–" + Number(flow.decadeLastAge);
        case FlowLevel::MinorLimit:
            return Number(flow.age) + u"歲";
        case FlowLevel::Year:
            return Number(flow.lunar.year) + u" " + StemBranch(period.stem, period.branch) + u" " + Number(flow.age) +
                   u"歲";
        case FlowLevel::Month: {
            std::u16string text = MonthName(flow.lunar.month, flow.lunar.leap != 0);
            if (flow.month != flow.lunar.month) text += u"（作" + std::u16string(LunarMonthName(flow.month)) + u"）";
            return text + u" " + StemBranch(period.stem, period.branch);
        }
        case FlowLevel::Day:
            return DayName(flow.lunar.day) + u" " + StemBranch(period.stem, period.branch);
        case FlowLevel::Hour:
            return std::u16string(BranchNames[BranchOfPosition(flow.hour)]) + u"時 " +
                   StemBranch(period.stem, period.branch);
    }
    return std::u16string(kNone);
}

// "紫微(廟)化權 天府(旺) 文昌"; the life stage is left out: it is no star of the palace's reading.
std::u16string PalaceStarList(const ChartState& s, const ChartSettings& settings, int p)
{
    std::u16string text;
    const auto at = static_cast<std::size_t>(p);
    for (int k = 0; k < s.palaceStarCount[at] && k < kPalaceSlots; ++k) {
        const int id = s.palaceStars[at][static_cast<std::size_t>(k)];
        if (id < 0 || id >= kStarCatalogueSize) continue;
        if (!text.empty()) text += u' ';
        text += StarCatalogue[static_cast<std::size_t>(id)].fullName;
        if (id < kBrightnessStars) {
            const int level = settings.activeBrightness[static_cast<std::size_t>(id)][at];
            if (level >= 0 && level < kBrightnessLevels)
                text += u"(" + std::u16string(BrightnessWords[static_cast<std::size_t>(level)]) + u")";
        }
        const int change = s.stars[static_cast<std::size_t>(id)].transformation;
        if (IsTransformation(change))
            text += u"化" + std::u16string(StarCatalogue[static_cast<std::size_t>(change)].shortName);
    }
    return text;
}

// Which default table the four transformations are: 中州預設, 一般預設 or 自訂.
// Whether a stem's row (庚 first) of the table is the one a default set has.
bool RowMatches(const ChartSettings& settings, const PackedOptions& packed, int row) noexcept
{
    for (int k = 0; k < 4; ++k)
        if (settings.fourTransformations[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] !=
            packed[static_cast<std::size_t>(4 * row + k)])
            return false;
    return true;
}

int DifferingRows(const ChartSettings& settings, const PackedOptions& packed) noexcept
{
    int differing = 0;
    for (int row = 0; row < kStemCount; ++row) differing += RowMatches(settings, packed, row) ? 0 : 1;
    return differing;
}

// The table's name: a default set's, or "自訂" followed by the default set it is nearest (the
// 中州 one on a tie) and each stem that differs from it with its four stars, in the order 甲 … 癸:
// "自訂（異於中州預設：庚干陽武府同）".
void AppendTransformationTableName(SettingsLineText& line, const ChartSettings& settings) noexcept
{
    const int fromZhongzhou = DifferingRows(settings, ZhongzhouDefaults);
    const int fromGeneral = DifferingRows(settings, GeneralDefaults);
    if (fromZhongzhou == 0) {
        line << u"中州預設";
        return;
    }
    if (fromGeneral == 0) {
        line << u"一般預設";
        return;
    }
    const bool zhongzhou = fromZhongzhou <= fromGeneral;
    const PackedOptions& base = zhongzhou ? ZhongzhouDefaults : GeneralDefaults;
    line << (zhongzhou ? u"自訂（異於中州預設：" : u"自訂（異於一般預設：");
    bool first = true;
    for (int position = 0; position < kStemCount; ++position) {
        const int row = StemRowOfListPosition(position);
        if (RowMatches(settings, base, row)) continue;
        if (!first) line << u"、";
        first = false;
        line << StemNames[static_cast<std::size_t>(row)] << u"干";
        for (const int16_t id : settings.fourTransformations[static_cast<std::size_t>(row)])
            line << (id >= 0 && id < kStarCatalogueSize ? StarCatalogue[static_cast<std::size_t>(id)].shortName
                                                        : kNone);
    }
    line << u"）";
}

std::u16string_view OptionItem(SettingsOption option, int value)
{
    const auto items = OptionItems[static_cast<std::size_t>(option)];
    return value >= 0 && static_cast<std::size_t>(value) < items.size() ? items[static_cast<std::size_t>(value)]
                                                                        : kNone;
}

// The roles from 命宮 in the order practitioners read them: 命宮 兄弟 夫妻 … 父母.
constexpr int RoleOfRow(int row) noexcept { return (kPalaceCount - row) % kPalaceCount; }

}  // namespace

const std::array<std::u16string_view, 7> FlightColumnTitles{u"宮位", u"宮干", u"祿", u"權", u"科", u"忌", u"忌沖"};

const std::u16string& FlightCellText(const FlightRow& row, std::size_t column)
{
    switch (column) {
        case 0:
            return row.role;
        case 1:
            return row.stem;
        case 6:
            return row.strikes;
        default:
            return row.targets[column - 2];
    }
}

FlowRows BuildFlowRows(const ChartState& state, const Flow& flow)
{
    FlowRows rows;
    for (int k = 0; k < kFlowLevelCount; ++k) {
        FlowRow& row = rows[static_cast<std::size_t>(k)];
        row.level = kLevelNames[static_cast<std::size_t>(k)];
        const auto level = static_cast<FlowLevel>(k);
        if (!flow.valid || !IsPalace(flow.Level(level).palace)) {
            row.value = kNone;
            continue;
        }
        row.value = FlowValue(flow, level);
        row.palace = PalaceTitle(state, flow.Level(level).palace);
        row.stars = FourStarNames(flow.Level(level).stars);
    }
    return rows;
}

FlightRows BuildFlightRows(const ChartState& state, const ChartSettings& settings)
{
    ChartFlights flights;
    ComputeFlights(state, settings, flights);
    FlightRows rows;
    std::size_t next = 0;
    for (int row = 0; row < kPalaceCount; ++row) {
        const int role = RoleOfRow(row);
        for (int p = 0; p < kPalaceCount; ++p) {
            if (state.palaceRole[static_cast<std::size_t>(p)] % 12 != role) continue;
            const PalaceFlights& f = flights[static_cast<std::size_t>(p)];
            FlightRow& out = rows[next++];
            out.palace = static_cast<int16_t>(p);
            out.role = RoleOf(state, p);
            out.stem = f.stem >= 0 && f.stem < 10 ? std::u16string(StemNames[static_cast<std::size_t>(f.stem)])
                                                  : std::u16string(kNone);
            for (std::size_t k = 0; k < 4; ++k) {
                out.self[k] = f.self[k];
                if (!IsPalace(f.targets[k]))
                    out.targets[k] = kNone;
                else if (f.self[k])
                    out.targets[k] = u"自化";
                else
                    out.targets[k] = RoleOf(state, f.targets[k]);
            }
            out.strikes = IsPalace(f.strikes) ? std::u16string(RoleOf(state, f.strikes)) : std::u16string(kNone);
            break;
        }
        if (next >= rows.size()) break;
    }
    return rows;
}

int TrinePalace(const ChartState& state) noexcept
{
    return IsPalace(state.highlightPalace) ? state.highlightPalace
                                           : (IsPalace(state.lifePalace) ? state.lifePalace : 0);
}

TrineEntries BuildTrineEntries(const ChartState& state, const ChartSettings& settings)
{
    const int p = TrinePalace(state);
    constexpr std::array<std::u16string_view, 4> kTitles{u"本宮", u"對宮", u"三合", u"三合"};
    const std::array<int, 4> palaces{p, OppositePalace(p), Wrap12(p + 4), Wrap12(p + 8)};
    TrineEntries entries;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        entries[k].palace = static_cast<int16_t>(palaces[k]);
        entries[k].title = std::u16string(kTitles[k]) + u" " + PalaceTitle(state, palaces[k]);
        entries[k].stars = PalaceStarList(state, settings, palaces[k]);
    }
    return entries;
}

SettingsLineText ComposeSettingsLine(const ChartState& state, const ChartSettings& settings) noexcept
{
    SettingsLineText line;
    line << u"四化 ";
    AppendTransformationTableName(line, settings);
    line << u"　閏月 " << OptionItem(SettingsOption::LeapMonth, static_cast<int>(settings.leapMonthRule));
    line << u"　廟旺 " << OptionItem(SettingsOption::BrightnessSchool, settings.brightnessSchool);
    line << u"　大限 " << OptionItem(SettingsOption::DecadeStart, settings.decadeStartRule);
    line << u"　";
    line << ZiHourRuleNames[IndexOf(settings.ziHourRule)];
    line << u"　";
    if (state.birthCorrection != BirthCorrection::None && state.birthPlace.IsSet()) {
        line << BirthCorrectionNames[IndexOf(state.birthCorrection)] << u"（";
        if (!state.birthPlace.name.empty()) {
            line << state.birthPlace.name.view();
        } else {
            for (const char c : state.birthPlace.timeZone.view()) {
                const char16_t unit = static_cast<unsigned char>(c);
                line << std::u16string_view(&unit, 1);
            }
        }
        line << u"）";
    } else {
        line << BirthCorrectionNames[0];
    }
    return line;
}

std::u16string SettingsLine(const ChartState& state, const ChartSettings& settings)
{
    return std::u16string(ComposeSettingsLine(state, settings).view());
}

std::string ChartCopyText(const ChartState& state, const ChartSettings& settings, const Flow& flow)
{
    LunarDate lunar{};
    FourPillars pillars{};
    SolarTermMemory memory{};
    const bool ok = GregorianToLunar(ChartMoment(state), lunar, pillars, memory).converted;
    std::string text = FormatChartText(state, settings, ok, &flow, ChartTextFor::Clipboard);
    if (ok) text += LayeredPalacesText(state, settings.displayScript);
    std::u16string line = u"\n命盤設定：" + SettingsLine(state, settings) + u"\n";
    if (settings.displayScript == DisplayScript::Simplified) SimplifyText(line, line);
    AppendUtf8(text, line);
    return text;
}

}  // namespace twf
