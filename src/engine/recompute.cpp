#include "engine/recompute.h"

#include <algorithm>
#include <cstdint>

#include "calendar/chart_cast.h"
#include "calendar/lunar_calendar.h"
#include "calendar/zone_problem_text.h"
#include "engine/place_chart.h"
#include "model/messages.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

// Steps 1 to 3: the present moment and its lunar year. A present moment beyond the tables (or a
// clock set wrong) has none; its Gregorian year keeps the ages near the truth.
void TakePresentMoment(ChartState& state, const PresentMoment& present, MessageBox& messages) noexcept
{
    state.nowTime = present.nowTime;
    if (!present.conversion.ok) messages.Show(kConversionFailedMessage);
    state.currentLunarYear = present.conversion.converted
                                 ? present.lunarYear
                                 : static_cast<int16_t>(std::min<int>(present.nowTime.year, INT16_MAX));
    state.currentYearStem = StemOf(state.currentLunarYear % 60);
    state.currentYearBranch = BranchOf(state.currentLunarYear % 60);
}

// The cast moment and the calendar fields of the birth, written only once the birth has converted.
void WriteCast(ChartState& state, const ChartCast& chart) noexcept
{
    state.castTime = chart.cast.moment;
    state.correctionMinutes = chart.cast.offsetMinutes;
    state.daylightSaving = chart.cast.daylightSaving ? 1 : 0;
    state.clockAmbiguity = chart.cast.ambiguity;
    state.lunarYear = chart.lunar.year;
    state.lunarMonth = chart.lunar.month;
    state.lunarDay = chart.lunar.day;
    state.lunarLeap = chart.lunar.leap;
    const FourPillars& p = chart.pillars;
    state.hourPosition = p.hourPosition;
    state.yearPillarStem = p.yearStem;
    state.yearPillarBranch = p.yearBranch;
    state.monthPillarStem = p.monthStem;
    state.monthPillarBranch = p.monthBranch;
    state.dayPillarStem = p.dayStem;
    state.dayPillarBranch = p.dayBranch;
    state.hourPillarStem = p.hourStem;
    state.hourPillarBranch = p.hourBranch;
    state.solarTermYear = chart.terms.year;
    state.solarTermMonth = chart.terms.month;
}

// A birthplace whose zone cannot serve the cast is said at every recompute, or, with notices kept,
// once for the chart's zone and correction.
void SayZoneProblem(const ChartState& state, std::u16string_view problem, MessageBox& messages,
                    RecomputeNotices* notices) noexcept
{
    if (notices == nullptr) {
        if (!problem.empty()) messages.Show(problem);
        return;
    }
    if (problem.empty()) {
        notices->zoneProblemSaid.clear();
        return;
    }
    if (notices->zoneProblemSaid == state.birthPlace.timeZone && notices->zoneProblemSaidUnder == state.birthCorrection)
        return;
    messages.Show(problem);
    notices->zoneProblemSaid = state.birthPlace.timeZone;
    notices->zoneProblemSaidUnder = state.birthCorrection;
}

// Steps 4 to 6: the birth cast by the one rule for the moment a chart is cast for, converted and
// placed. A place whose zone cannot serve the correction (a damaged zone file) casts by the clock,
// or by the zone's standard time, and says so. A birth that does not convert leaves the previous
// chart whole: its cast moment, calendar fields, engine results and selection.
bool CastAndPlace(ChartState& state, const ChartSettings& settings, MessageBox& messages, const SystemTime& birth,
                  RecomputeNotices* notices) noexcept
{
    const MomentReading reading{state.birthPlace, state.birthCorrection, settings.ziHourRule};
    const ChartCast chart = CastChartMoment(birth, reading, {state.solarTermYear, state.solarTermMonth});
    SayZoneProblem(state, ZoneProblemMessage(chart.cast, reading.place, reading.correction), messages, notices);
    if (chart.status != ChartCastStatus::Cast) {
        messages.Show(kConversionFailedMessage);
        return false;
    }
    WriteCast(state, chart);
    PlaceChart(state, settings, messages);
    return true;
}

}  // namespace

bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth) noexcept
{
    return Recompute(state, settings, ConvertPresentMoment(clock.Now()), messages, birth);
}

bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth, RecomputeNotices& notices) noexcept
{
    TakePresentMoment(state, ConvertPresentMoment(clock.Now()), messages);
    return CastAndPlace(state, settings, messages, birth, &notices);
}

PresentMoment ConvertPresentMoment(const SystemTime& now) noexcept
{
    PresentMoment present;
    present.nowTime = now;
    present.conversion = LunarYearOf(now, present.lunarYear);
    return present;
}

bool Recompute(ChartState& state, const ChartSettings& settings, const PresentMoment& present, MessageBox& messages,
               const SystemTime& birth) noexcept
{
    TakePresentMoment(state, present, messages);
    return CastAndPlace(state, settings, messages, birth, nullptr);
}

}  // namespace twf
