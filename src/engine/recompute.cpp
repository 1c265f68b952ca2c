#include "engine/recompute.h"

#include "calendar/lunar_calendar.h"
#include "engine/place_chart.h"
#include "model/messages.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

// Runs the Gregorian → lunar conversion and writes its results into the calendar fields.
bool ConvertInto(ChartState& state, const SystemTime& moment) noexcept
{
    LunarDate lunar;
    FourPillars pillars{state.yearPillarStem,    state.yearPillarBranch, state.monthPillarStem,
                        state.monthPillarBranch, state.dayPillarStem,    state.dayPillarBranch,
                        state.hourPillarStem,    state.hourPillarBranch, state.hourPosition};
    SolarTermMemory memory{state.solarTermYear, state.solarTermMonth};
    const LunarConversion result = GregorianToLunar(moment, lunar, pillars, memory);
    if (!result.converted) return false;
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
    return result.ok;
}

}  // namespace

bool Recompute(ChartState& state, const ChartSettings& settings, const Clock& clock, MessageBox& messages,
               const SystemTime& birth) noexcept
{
    state.nowTime = clock.Now();
    if (!ConvertInto(state, state.nowTime)) messages.Show(kConversionFailedMessage);
    state.currentLunarYear = state.lunarYear;
    state.currentYearStem = StemOf(state.currentLunarYear % 60);
    state.currentYearBranch = BranchOf(state.currentLunarYear % 60);

    if (!ConvertInto(state, birth)) {
        messages.Show(kConversionFailedMessage);
        return false;
    }
    PlaceChart(state, settings, messages);
    return true;
}

}  // namespace twf
