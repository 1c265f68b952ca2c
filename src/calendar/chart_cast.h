#pragma once
// The one rule for the moment a chart is cast for, and its way back: an entered clock moment at a
// birthplace, under a correction and the 夜子 rule, gives the cast moment and the lunar date and
// pillars the chart counts it in; a lunar date the chart counts in, at a time of day, gives the
// clock moment again. The recompute cycle, the flows, the record browser, the date entry and the
// view commands all read moments through these.

#include <cstdint>
#include <optional>

#include "calendar/birth_moment.h"
#include "calendar/lunar_calendar.h"
#include "model/birth_place.h"
#include "platform/system_time.h"

namespace twf {

// How the entered clock time is read: where, under which correction, and where 23:00–23:59 belongs.
struct MomentReading {
    BirthPlace place{};  // unset: no birthplace
    BirthCorrection correction = BirthCorrection::None;
    ZiHourRule ziHourRule = ZiHourRule::SameDay;

    friend bool operator==(const MomentReading&, const MomentReading&) = default;
};

// The calendar's verdict on the cast moment.
enum class ChartCastStatus : uint8_t {
    Cast,           // the lunar date and all four pillars are the cast moment's
    NoSolarTerm,    // beyond the solar-term table: the lunar date and the day and hour pillars are the
                    // moment's, the year and month pillars those of `terms` as it was passed in
    OutsideTables,  // the calendar cannot convert the moment: `lunar`, `pillars` and `terms` as passed in
};

struct ChartCast {
    ChartCastStatus status = ChartCastStatus::OutsideTables;
    CastMoment cast{};      // the moment cast for, its offset, daylight saving and clock ambiguity
    LunarDate lunar{};      // the day the chart counts in: under 夜子換日, from 23:00 the next day's
    FourPillars pillars{};  // the day pillar is that day's too; the hour pillar, year and month follow the moment
    SolarTermMemory terms{};
};

// The chart's moment of a clock time `entered`: corrected as `reading` says, then converted, the
// 夜子換日 rule moving 23:00–23:59 into the next day's lunar date and day pillar (the solar terms
// still follow the moment itself; at the end of the tables the moment's own day stands). `terms`
// is the solar-term memory the year and month pillars fall back on. Allocates nothing once the
// place's zone has been looked up.
ChartCast CastChartMoment(const SystemTime& entered, const MomentReading& reading, SolarTermMemory terms = {}) noexcept;

// The way back, for a moment that the chart counts in lunar day `day` at the time of day of
// `clock` (hour, minute, second, milliseconds): the Gregorian cast moment, which under 夜子換日 at
// 23:00–23:59 lies on the day before. Nothing when the lunar date is not in the tables.
std::optional<SystemTime> CastMomentOfLunarDay(const LunarDate& day, const SystemTime& clock, ZiHourRule rule) noexcept;

// The entered clock moment that `reading`'s correction casts for `cast`. `exact` is false when no
// clock time casts for it (the second showing of a repeated hour, which is read as the first):
// then `entered` is a clock time a few minutes from it.
struct EnteredClock {
    SystemTime entered{};
    bool exact = false;
    CorrectionStatus status = CorrectionStatus::Applied;
};
EnteredClock EnteredClockOfCast(const SystemTime& cast, const MomentReading& reading) noexcept;

// Both ways back: the entered clock moment whose chart counts in lunar day `day` at the time of
// day of `clock` on the cast clock.
std::optional<EnteredClock> EnteredClockOfLunarDay(const LunarDate& day, const SystemTime& clock,
                                                   const MomentReading& reading) noexcept;

}  // namespace twf
