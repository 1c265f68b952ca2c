#include "view/chart_sheet_content.h"

#include <algorithm>
#include <string_view>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_description.h"
#include "calendar/correction_minutes_text.h"
#include "engine/flying_transformations.h"
#include "model/lunar_day_name.h"
#include "model/simplified_text.h"
#include "model/vocabulary.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_sheet_words.h"
#include "view/chart_text.h"
#include "view/flow_search_text.h"

namespace twf {
namespace {

const SheetWords& W = kSheetWords;

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Str(std::u16string_view t) { return std::u16string(t); }

// "1984年2月4日".
std::u16string DateText(const SystemTime& t)
{
    return Number(t.year) + u"年" + Number(t.month) + u"月" + Number(t.day) + u"日";
}

// "1984年2月4日 23時05分": the minutes in two digits, as a clock shows them.
std::u16string MomentText(const SystemTime& t)
{
    return DateText(t) + u" " + Number(t.hour) + u"時" + (t.minute < 10 ? u"0" : u"") + Number(t.minute) + u"分";
}

std::u16string StemBranch(int stem, int branch)
{
    if (stem < 0 || stem >= kStemCount || branch < 0 || branch >= 12) return {};
    return Str(StemNames[static_cast<std::size_t>(stem)]) + Str(BranchNames[static_cast<std::size_t>(branch)]);
}

std::u16string HourName(int position) { return Str(BranchNames[BranchOfPosition(Wrap12(position))]) + u"時"; }

// "甲子年閏四月初三 子時".
std::u16string LunarText(const LunarDate& date, int hourPosition)
{
    const LunarDayName day = NameOfLunarDay(date.day);
    return StemBranch(StemOf(date.year), BranchOf(date.year)) + u"年" + (date.leap ? u"閏" : u"") +
           Str(LunarMonthName(date.month)) + Str(day.tens) + Str(day.units) + u" " + HourName(hourPosition);
}

std::u16string PillarsText(const ChartState& s)
{
    return StemBranch(s.yearPillarStem, s.yearPillarBranch) + u"年　" +
           StemBranch(s.monthPillarStem, s.monthPillarBranch) + u"月　" +
           StemBranch(s.dayPillarStem, s.dayPillarBranch) + u"日　" + StemBranch(s.hourPillarStem, s.hourPillarBranch) +
           u"時";
}

// "水二局　命主 貪狼　身主 火星", the masters by the rules in force.
std::u16string BureauText(const ChartState& s, const ChartSettings& settings)
{
    const int yearBranch = Wrap12(s.yearBranch);
    const int lifeMasterBranch = settings.lifeMasterRule == 1 ? BranchOfPosition(Wrap12(s.lifePalace)) : yearBranch;
    const auto bureau = static_cast<std::size_t>(((s.bureau % 5) + 5) % 5);
    return Str(BureauElementNames[bureau]) + Str(BureauNumberNames[bureau]) + u"局　" + Str(W.lifeMaster) + u" " +
           Str(LifeMasterNames[static_cast<std::size_t>(lifeMasterBranch)]) + u"　" + Str(W.bodyMaster) + u" " +
           Str(BodyMasterNames[settings.bodyMasterRule == 1 ? 1 : 0][static_cast<std::size_t>(yearBranch)]);
}

// "陽男", "陰女": the year stem's polarity (an odd stem, 庚 first, is 陰) and the gender.
std::u16string GenderText(const ChartState& s, bool ok)
{
    const std::u16string gender = s.gender == 1 ? u"女" : u"男";
    if (!ok) return gender;
    return (s.yearStem % 2 == 1 ? u"陰" : u"陽") + gender;
}

// "不校正", or the correction with the minutes it moves the moment: "真太陽時 −12分".
std::u16string CorrectionText(const ChartState& s)
{
    if (s.birthCorrection == BirthCorrection::None || !s.birthPlace.IsSet())
        return Str(BirthCorrectionNames[IndexOf(BirthCorrection::None)]);
    return Str(BirthCorrectionNames[IndexOf(s.birthCorrection)]) + u" " + CorrectionMinutesText(s.correctionMinutes);
}

SheetSection FlowSection(const ChartState& s, const Flow& flow)
{
    SheetSection section;
    section.title = W.flows;
    if (flow.valid)
        section.lines.push_back(Str(W.flowMoment) + u"　" + MomentText(flow.moment) + u"　" + Str(W.lunar) +
                                LunarText(flow.lunar, flow.hour));
    else
        section.lines.push_back(Str(W.flowMoment) + u"　" + Str(W.noFlow));
    section.table.head.assign(std::begin(W.flowColumns), std::end(W.flowColumns));
    for (const FlowRow& row : BuildFlowRows(s, flow))
        section.table.rows.push_back({row.level, row.value, row.palace, row.stars});
    return section;
}

// Each palace's row of the panel's 飛化 table, with the star each transformation flies on before
// the palace it lands in: "廉貞→福德", "太陽→自化".
SheetSection FlightSection(const ChartState& s, const ChartSettings& settings)
{
    SheetSection section;
    section.title = W.flights;
    section.table.head.assign(FlightColumnTitles.begin(), FlightColumnTitles.end());
    ChartFlights flights;
    ComputeFlights(s, settings, flights);
    for (const FlightRow& row : BuildFlightRows(s, settings)) {
        std::vector<std::u16string> cells{row.role, row.stem};
        for (std::size_t k = 0; k < row.targets.size(); ++k) {
            const int star = row.palace >= 0 ? flights[static_cast<std::size_t>(row.palace)].stars[k] : -1;
            cells.push_back(star >= 0 && star < kStarCatalogueSize
                                ? Str(StarCatalogue[static_cast<std::size_t>(star)].fullName) + u"→" + row.targets[k]
                                : row.targets[k]);
        }
        cells.push_back(row.strikes);
        section.table.rows.push_back(std::move(cells));
    }
    return section;
}

SheetSection TrineSection(const ChartState& s, const ChartSettings& settings)
{
    SheetSection section;
    section.title = W.trines;
    for (const TrineEntry& entry : BuildTrineEntries(s, settings))
        section.entries.push_back({entry.title, entry.stars.empty() ? Str(W.noStars) : entry.stars});
    return section;
}

// The query and what it found: the heading and the count as the panel has them, then a row per
// run (its moments, its lunar label, the age, the levels' palaces), the first kSheetSearchRuns.
SheetSection SearchSection(const ChartState& s, const SheetSearch& search)
{
    SheetSection section;
    section.title = W.search;
    const std::span<const FlowSearchRun> runs = search.runs.first(std::min(search.runs.size(), kSheetSearchRuns));
    section.lines.push_back(FlowSearchHeading(search.query, search.step, search.range));
    section.lines.push_back(FlowSearchCountText(search.found, runs.size()));
    if (runs.empty()) return section;
    section.table.head.assign(std::begin(W.searchColumns), std::end(W.searchColumns));
    for (const FlowSearchRun& run : runs)
        section.table.rows.push_back({SearchMomentText(run.from) + u" – " + SearchMomentText(run.to),
                                      FlowSearchRunLabel(run, search.step), FlowSearchAgeText(run),
                                      FlowSearchLevelsText(s, run, search.step)});
    return section;
}

}  // namespace

namespace {

void Simplify(std::u16string& text, std::size_t from = 0)
{
    if (from >= text.size()) return;
    const std::span<char16_t> rest{text.data() + from, text.size() - from};
    SimplifyText({rest.data(), rest.size()}, rest);
}

// Every text of the sheet in simplified characters but the person's name, where it is one.
void ShowInSimplified(SheetContent& c, bool named)
{
    if (!named) Simplify(c.name);
    Simplify(c.pageHeader, named ? c.name.size() : 0);
    for (auto* fields : {&c.person, &c.birth})
        for (SheetField& f : *fields) {
            Simplify(f.label);
            Simplify(f.value);
        }
    for (SheetSection& section : c.pageTwo) {
        Simplify(section.title);
        for (std::u16string& line : section.lines) Simplify(line);
        for (SheetEntry& entry : section.entries) {
            Simplify(entry.title);
            Simplify(entry.text);
        }
        for (std::u16string& head : section.table.head) Simplify(head);
        for (auto& row : section.table.rows)
            for (std::u16string& cell : row) Simplify(cell);
    }
    for (std::u16string* text : {&c.program, &c.settingsLine, &c.printed}) Simplify(*text);
    c.script = DisplayScript::Simplified;
}

}  // namespace

SheetContent BuildSheetContent(const ChartState& s, const ChartSettings& settings, bool ok, const Flow& flow,
                               const SystemTime& printed, const SheetSearch* search)
{
    SheetContent c;
    c.name = s.personName.empty() ? Str(W.unnamed) : std::u16string(s.personName.view());
    c.person.push_back({Str(W.gender), GenderText(s, ok)});
    if (ok) {
        const LunarDate birthLunar{s.lunarYear, s.lunarMonth, s.lunarDay, s.lunarLeap};
        c.person.push_back({Str(W.lunar), LunarText(birthLunar, s.hourPosition)});
        c.person.push_back({Str(W.pillars), PillarsText(s)});
        c.person.push_back({Str(W.bureau), BureauText(s, settings)});
    } else {
        c.person.push_back({Str(W.lunar), Str(W.failed)});
    }

    c.birth.push_back({Str(W.entered), MomentText(s.birthTime) + (s.daylightSaving ? Str(W.daylightSaving) : u"")});
    if (s.birthPlace.IsSet()) c.birth.push_back({Str(W.place), DescribeBirthPlace(s.birthPlace)});
    c.birth.push_back({Str(W.cast), MomentText(ChartMoment(s)) + u"　" + CorrectionText(s)});

    c.pageHeader = c.name + u"　" + Str(W.entered) + u" " + MomentText(s.birthTime);
    if (ok) {
        c.pageTwo.push_back(FlowSection(s, flow));
        c.pageTwo.push_back(FlightSection(s, settings));
        c.pageTwo.push_back(TrineSection(s, settings));
        if (search) c.pageTwo.push_back(SearchSection(s, *search));
    }

    c.program = W.program;
    c.settingsLine = Str(W.settings) + SettingsLine(s, settings);
    c.printed = Str(W.printed) + DateText(printed);
    if (settings.displayScript == DisplayScript::Simplified) ShowInSimplified(c, !s.personName.empty());
    return c;
}

std::u16string SheetPageNumber(int page, int pages, DisplayScript script)
{
    std::u16string text = Str(W.pageBefore) + Number(page) + Str(W.pageOf) + Number(pages) + Str(W.pageAfter);
    if (script == DisplayScript::Simplified) Simplify(text);
    return text;
}

}  // namespace twf
