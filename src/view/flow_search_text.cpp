// The results of a search across time as text.

#include "view/flow_search_text.h"

#include <array>
#include <cstdio>

#include "model/lunar_day_name.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"
#include "view/chart_text.h"

namespace twf {
namespace {

constexpr std::array<std::u16string_view, kFlowLevelCount> kLevelNames{u"大限", u"小限", u"流年",
                                                                       u"流月", u"流日", u"流時"};
constexpr std::u16string_view kNone = u"—";
constexpr std::u16string_view kGap = u"　";

std::u16string Decimal(int n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// The parts of a period's label, coarsest first: year, month, day, hour; those finer than the
// level searched are empty.
std::array<std::u16string, 4> LabelParts(const FlowSearchMark& mark, FlowLevel step)
{
    std::array<std::u16string, 4> parts;
    const LunarDate& d = mark.lunar;
    const int n = ((d.year % 60) + 60) % 60;
    parts[0] = Decimal(d.year) + u" " + std::u16string(StemNames[StemOf(n)]) +
               std::u16string(BranchNames[BranchOf(n)]) + u"年";
    if (step >= FlowLevel::Month) {
        parts[1] = std::u16string(d.leap != 0 ? u"閏" : u"") + std::u16string(LunarMonthName(d.month));
        // A leap month's days from the 16th under 16為下月 count as the next month.
        if (mark.month != d.month) parts[1] += u"（作" + std::u16string(LunarMonthName(mark.month)) + u"）";
    }
    if (step >= FlowLevel::Day) {
        const LunarDayName day = NameOfLunarDay(d.day);
        parts[2] = std::u16string(day.tens) + std::u16string(day.units);
    }
    if (step == FlowLevel::Hour) {
        // Under 夜子不換日 a day has two 子 hours: its early one from 00:00 and its late one from 23:00.
        const std::u16string_view late = mark.hour == 0 && mark.lateRat != 0 ? u"夜" : u"";
        parts[3] = std::u16string(late) + std::u16string(BranchNames[BranchOfPosition(Wrap12(mark.hour))]) + u"時";
    }
    return parts;
}

std::u16string Joined(const std::array<std::u16string, 4>& parts, std::size_t from)
{
    std::u16string text;
    for (std::size_t k = from; k < parts.size(); ++k) {
        if (parts[k].empty()) continue;
        if (!text.empty()) text += u' ';
        text += parts[k];
    }
    return text;
}

// "田宅（巳）".
std::u16string PalaceTitle(const ChartState& state, int p)
{
    if (p < 0 || p >= kPalaceCount) return std::u16string(kNone);
    const int role = ((state.palaceRole[static_cast<std::size_t>(p)] % 12) + 12) % 12;
    return std::u16string(PalaceRoleFull[static_cast<std::size_t>(role)]) + u"（" +
           std::u16string(BranchNames[BranchOfPosition(p)]) + u"）";
}

}  // namespace

std::u16string FlowSearchPeriodLabel(const FlowSearchMark& mark, FlowLevel step)
{
    return Joined(LabelParts(mark, step), 0);
}

std::u16string FlowSearchRunLabel(const FlowSearchRun& run, FlowLevel step)
{
    const std::array<std::u16string, 4> first = LabelParts(run.first, step);
    std::u16string label = Joined(first, 0);
    if (run.periods <= 1) return label;
    const std::array<std::u16string, 4> last = LabelParts(run.last, step);
    std::size_t shared = 0;
    while (shared + 1 < last.size() && !last[shared + 1].empty() && last[shared] == first[shared]) ++shared;
    return label + u" – " + Joined(last, shared);
}

std::u16string FlowSearchAgeText(const FlowSearchRun& run)
{
    std::u16string text = Decimal(run.first.age);
    if (run.last.age != run.first.age) text += u"–" + Decimal(run.last.age);
    return text + u"歲";
}

std::u16string SearchMomentText(const SystemTime& moment)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", moment.year % 10000, moment.month % 100,
                  moment.day % 100, moment.hour % 100, moment.minute % 100);
    const std::string_view ascii(text);
    return {ascii.begin(), ascii.end()};
}

std::u16string FlowSearchLevelsText(const ChartState& state, const FlowSearchRun& run, FlowLevel step)
{
    std::u16string text;
    for (int k = 0; k <= static_cast<int>(step) && k < kFlowLevelCount; ++k) {
        if (!text.empty()) text += kGap;
        text += kLevelNames[static_cast<std::size_t>(k)];
        text += u' ';
        text += PalaceTitle(state, run.palaces[static_cast<std::size_t>(k)]);
    }
    return text;
}

std::u16string FlowSearchRunLine(const ChartState& state, const FlowSearchRun& run, FlowLevel step)
{
    return SearchMomentText(run.from) + u" – " + SearchMomentText(run.to) + std::u16string(kGap) +
           FlowSearchRunLabel(run, step) + std::u16string(kGap) + FlowSearchAgeText(run) + std::u16string(kGap) +
           FlowSearchLevelsText(state, run, step);
}

std::u16string FlowSearchHeading(std::u16string_view query, FlowLevel step, const FlowSearchRange& range)
{
    return u"搜尋「" + std::u16string(query) + u"」" + std::u16string(kGap) +
           std::u16string(kLevelNames[static_cast<std::size_t>(step)]) + std::u16string(kGap) +
           SearchMomentText(range.from) + u" – " + SearchMomentText(range.to);
}

std::u16string FlowSearchCountText(int32_t found, std::size_t listed)
{
    if (found <= 0) return u"沒有符合的時段";
    std::u16string text = u"共 " + Decimal(found) + u" 段";
    if (static_cast<std::size_t>(found) > listed) text += u"，列出前 " + Decimal(static_cast<int>(listed)) + u" 段";
    return text;
}

std::string FlowSearchResultText(const ChartState& state, std::u16string_view query, FlowLevel step,
                                 const FlowSearchRange& range, std::span<const FlowSearchRun> runs, int32_t found)
{
    std::string text;
    AppendUtf8(text, FlowSearchHeading(query, step, range));
    text += '\n';
    for (const FlowSearchRun& run : runs) {
        AppendUtf8(text, FlowSearchRunLine(state, run, step));
        text += '\n';
    }
    AppendUtf8(text, FlowSearchCountText(found, runs.size()));
    text += '\n';
    return text;
}

}  // namespace twf
