#pragma once
// The flows of a moment on a chart (大限 小限 流年 流月 流日 流時): where each period of the
// moment lies, its stem and branch, and the four stars its stem transforms with their palaces.
// A `Flow` is a fixed record that a view keeps beside the chart; it is computed from a Gregorian
// moment by the chart's own calendar, stepped level by level through the calendar, and can put
// the chart's own period selection on its decade, year and month. Nothing here allocates.

#include <array>
#include <cstdint>

#include "calendar/lunar_calendar.h"
#include "engine/flying_transformations.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/system_time.h"

namespace twf {

// The levels of a flow, coarsest first; also the index into `Flow::levels`.
enum class FlowLevel : int16_t { Decade, MinorLimit, Year, Month, Day, Hour };
inline constexpr int kFlowLevelCount = 6;

// One level of a flow. A level that the moment does not reach (no decade before the first one,
// no minor limit before the first year of life) has every field -1.
struct FlowPeriod {
    int16_t palace = -1;               // [-1, 11]
    int16_t stem = -1;                 // stem index (庚 first): the palace's stem for 大限 and 小限
    int16_t branch = -1;               // branch index (申 first)
    FourStars stars = kNoFourStars;    // 化祿 化權 化科 化忌 of the stem, StarId or -1
    FourStars targets = kNoFourStars;  // the palace each of them stands in, -1
};

struct Flow {
    bool valid = false;   // the moment converted; every other field is meaningful only then
    SystemTime moment{};  // the Gregorian moment (year, month, day of week, day, hour, minute)
    LunarDate lunar{};    // its lunar date; lunar.year is the flowing year
    int16_t age = 0;      // nominal age in the flowing year (lunar.year − birth lunar year + 1)
    int16_t decadeFirstAge = -1, decadeLastAge = -1;  // the decade's ages, -1 without one
    int16_t month = 0;  // [1, 12]: the month whose palace and stems the moment's month takes
    int16_t hour = 0;   // [0, 11]: the double hour, 子 first
    std::array<FlowPeriod, kFlowLevelCount> levels{};
    SolarTermMemory terms{};  // the calendar's solar-term memory, carried from one moment to the next

    const FlowPeriod& Level(FlowLevel level) const noexcept { return levels[static_cast<std::size_t>(level)]; }
};

// The flow of `moment` on the chart in `state` (placed by PlaceChart) under `settings`, whose
// leap-month rule places the days of a leap month and whose 夜子 rule says which day 23:00 to
// 23:59 belongs to. Returns false, leaving `flow.valid` false, when the chart's calendar cannot
// convert the moment or its Gregorian year lies outside kFirstServedYear..kLastServedYear.
bool ComputeFlow(const ChartState& state, const ChartSettings& settings, const SystemTime& moment, Flow& flow) noexcept;

// Moves the flow's moment one step of `level` forward (`forward` true) or back and computes the
// flow there:
//   Hour        the next or previous double hour, two hours of the clock; under 夜子不換日 the
//               hours 23:00–23:59 and 00:00–00:59 are two double hours of their own days;
//   Day         one day, the same time of day;
//   Month       the next or previous lunar month (a leap month is a month of its own), the same
//               lunar day, or the month's last day when it is shorter;
//   Year, MinorLimit  one lunar year, the same lunar month and day (a leap month that the year
//               lacks becomes the month it repeats), the same time of day;
//   Decade      ten lunar years, so the flow lands in the next or previous decade.
// Returns false and leaves the flow as it was when the step would leave the calendar's tables or
// the flow is not valid.
bool StepFlow(const ChartState& state, const ChartSettings& settings, Flow& flow, FlowLevel level,
              bool forward) noexcept;

// Puts the chart's own period selection on the flow, as taps on the palaces' stem-and-branch
// columns would: the flow's decade (periodLevel 1, ComputeDecadeYears), the flowing year in it
// (periodLevel 2, ComputeYearMonths) and the flowing month's palace (periodLevel 3), then the
// year series. Without a decade (a child, or ages past the last decade) the chart returns to the
// natal level. The highlighted palace stays. Returns false for a flow that is not valid, which
// changes nothing.
bool SelectFlowPeriods(ChartState& state, const Flow& flow) noexcept;

// Moves the flow into the chart's own period selection, the other way round: at periodLevel 1
// into the selected decade (the same year of it as before, or its first year), at level 2 into
// the selected flowing year, at level 3 also into the selected month; the lunar day and the time
// of day stay (the day cut to the month's length), and a leap month stays while it counts as the
// selected month. At the natal level, or when the flow already lies in the selection, nothing
// moves. Returns whether the flow moved; false also for a flow that is not valid or a selection
// whose moment lies outside the served years, which leave the flow as it was.
bool FollowPeriodSelection(const ChartState& state, const ChartSettings& settings, Flow& flow) noexcept;

}  // namespace twf
