#include "engine/recompute.h"

#include <algorithm>
#include <cstdint>

#include "calendar/birth_moment.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "calendar/zone_problem_text.h"
#include "engine/place_chart.h"
#include "model/messages.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

// What a Gregorian → lunar conversion gives the calendar fields.
struct Converted {
    LunarConversion result;
    LunarDate lunar;
    FourPillars pillars;
    SolarTermMemory memory;
};

// Runs the Gregorian → lunar conversion from the solar-term memory of `state`.
Converted Convert(const ChartState& state, const SystemTime& moment, ZiHourRule rule = ZiHourRule::SameDay) noexcept
{
    Converted c;
    c.pillars = FourPillars{state.yearPillarStem,    state.yearPillarBranch, state.monthPillarStem,
                            state.monthPillarBranch, state.dayPillarStem,    state.dayPillarBranch,
                            state.hourPillarStem,    state.hourPillarBranch, state.hourPosition};
    c.memory = SolarTermMemory{state.solarTermYear, state.solarTermMonth};
    c.result = GregorianToLunar(moment, c.lunar, c.pillars, c.memory);
    if (!c.result.converted) return c;
    // 夜子換日: from 23:00 the birth belongs to the next day, whose lunar date and day pillar it
    // takes; the 子 hour's stem is already that day's. The solar terms (year and month pillars)
    // still follow the moment itself. At the end of the tables the entered day stands.
    if (rule == ZiHourRule::NextDay && moment.hour == 23) {
        SystemTime nextDay = AddMinutes(moment, 60);
        LunarDate nextLunar;
        FourPillars nextPillars = c.pillars;
        SolarTermMemory nextMemory = c.memory;
        if (GregorianToLunar(nextDay, nextLunar, nextPillars, nextMemory).converted) {
            c.lunar = nextLunar;
            c.pillars.dayStem = nextPillars.dayStem;
            c.pillars.dayBranch = nextPillars.dayBranch;
        }
    }
    return c;
}

// Writes a conversion's results into the calendar fields.
void WriteCalendarFields(ChartState& state, const LunarDate& lunar, const FourPillars& pillars,
                         const SolarTermMemory& memory) noexcept
{
    state.lunarYear = lunar.year;
    state.lunarMonth = lunar.month;
    state.lunarDay = lunar.day;
    state.lunarLeap = lunar.leap;
    state.hourPosition = pillars.hourPosition;
    state.yearPillarStem = pillars.yearStem;
    state.yearPillarBranch = pillars.yearBranch;
    state.monthPillarStem = pillars.monthStem;
    state.monthPillarBranch = pillars.monthBranch;
    state.dayPillarStem = pillars.dayStem;
    state.dayPillarBranch = pillars.dayBranch;
    state.hourPillarStem = pillars.hourStem;
    state.hourPillarBranch = pillars.hourBranch;
    state.solarTermYear = memory.year;
    state.solarTermMonth = memory.month;
}

// Runs the conversion and writes its results into the calendar fields.
LunarConversion ConvertInto(ChartState& state, const SystemTime& moment, ZiHourRule rule = ZiHourRule::SameDay) noexcept
{
    const Converted c = Convert(state, moment, rule);
    if (c.result.converted) WriteCalendarFields(state, c.lunar, c.pillars, c.memory);
    return c.result;
}

// Steps 2 and 3 after the present moment's conversion: its message and the present lunar year.
void TakePresentYear(ChartState& state, const LunarConversion& now, MessageBox& messages) noexcept
{
    if (!now.ok) messages.Show(kConversionFailedMessage);
    // A present moment beyond the tables (or a clock set wrong) has no lunar year; its Gregorian
    // year keeps the ages near the truth.
    state.currentLunarYear =
        now.converted ? state.lunarYear : static_cast<int16_t>(std::min<int>(state.nowTime.year, INT16_MAX));
    state.currentYearStem = StemOf(state.currentLunarYear % 60);
    state.currentYearBranch = BranchOf(state.currentLunarYear % 60);
}

// Steps 4 to 6: the birth moment cast, converted and placed.
bool CastAndPlace(ChartState& state, const ChartSettings& settings, MessageBox& messages,
                  const SystemTime& birth) noexcept
{
    // The moment to cast for. A place or correction the database cannot serve (a damaged zone
    // file) casts for the entered moment, or by the zone's standard time, and says so.
    const auto correction = static_cast<BirthCorrection>(state.birthCorrection);
    const CastMoment cast = CastBirthMoment(birth, state.birthPlace, correction);
    if (const std::u16string_view problem = ZoneProblemMessage(cast, state.birthPlace, correction); !problem.empty())
        messages.Show(problem);
    state.castTime = cast.moment;
    state.correctionMinutes = cast.offsetMinutes;
    state.daylightSaving = cast.daylightSaving ? 1 : 0;
    if (!ConvertInto(state, state.castTime, static_cast<ZiHourRule>(settings.ziHourRule)).ok) {
        messages.Show(kConversionFailedMessage);
        return false;
    }
    PlaceChart(state, settings, messages);
    return true;
}

}  // namespace

bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth) noexcept
{
    state.nowTime = clock.Now();
    TakePresentYear(state, ConvertInto(state, state.nowTime), messages);
    return CastAndPlace(state, settings, messages, birth);
}

PresentMoment ConvertPresentMoment(const SystemTime& now) noexcept
{
    const Converted c = Convert(ChartState{}, now);
    return {now, c.result, c.lunar, c.pillars, c.memory};
}

bool Recompute(ChartState& state, const ChartSettings& settings, const PresentMoment& present, MessageBox& messages,
               const SystemTime& birth) noexcept
{
    state.nowTime = present.nowTime;
    if (present.conversion.converted) WriteCalendarFields(state, present.lunar, present.pillars, present.memory);
    TakePresentYear(state, present.conversion, messages);
    return CastAndPlace(state, settings, messages, birth);
}

}  // namespace twf
