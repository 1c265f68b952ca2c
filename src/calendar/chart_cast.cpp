#include "calendar/chart_cast.h"

#include "calendar/day_numbers.h"

namespace twf {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

bool SameMinute(const SystemTime& a, const SystemTime& b) noexcept
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

bool CastsFor(CorrectionStatus status) noexcept
{
    return status == CorrectionStatus::Applied || status == CorrectionStatus::StandardOffsetOnly;
}

}  // namespace

ChartCast CastChartMoment(const SystemTime& entered, const MomentReading& reading, SolarTermMemory terms) noexcept
{
    ChartCast chart;
    chart.terms = terms;
    chart.cast = CastBirthMoment(entered, reading.place, reading.correction);
    const SystemTime& moment = chart.cast.moment;
    LunarDate lunar;
    FourPillars pillars;
    SolarTermMemory memory = terms;
    const LunarConversion conversion = GregorianToLunar(moment, lunar, pillars, memory);
    if (!conversion.converted) return chart;
    // 夜子換日: from 23:00 the birth belongs to the next day, whose lunar date and day pillar it
    // takes; the 子 hour's stem is already that day's. The solar terms (year and month pillars)
    // still follow the moment itself. At the end of the tables the entered day stands.
    if (reading.ziHourRule == ZiHourRule::NextDay && moment.hour == 23) {
        LunarDate nextLunar;
        FourPillars nextPillars;
        SolarTermMemory nextMemory = memory;
        if (GregorianToLunar(AddMinutes(moment, 60), nextLunar, nextPillars, nextMemory).converted) {
            lunar = nextLunar;
            pillars.dayStem = nextPillars.dayStem;
            pillars.dayBranch = nextPillars.dayBranch;
        }
    }
    chart.status = conversion.ok ? ChartCastStatus::Cast : ChartCastStatus::NoSolarTerm;
    chart.lunar = lunar;
    chart.pillars = pillars;
    chart.terms = memory;
    return chart;
}

std::optional<SystemTime> CastMomentOfLunarDay(const LunarDate& day, const SystemTime& clock, ZiHourRule rule) noexcept
{
    const std::optional<int> length = LunarMonthLength(day.year, day.month, day.leap != 0);
    if (!length || day.day < 1 || day.day > *length || clock.hour > 23 || clock.minute > 59) return std::nullopt;
    SystemTime moment = clock;
    if (!LunarToGregorian(day.year, day.month, day.day, day.leap != 0, moment)) return std::nullopt;
    // 23:00–23:59 counted in this day was the evening of the day before.
    const bool eveningBefore = rule == ZiHourRule::NextDay && clock.hour == 23;
    return AddMinutes(moment, eveningBefore ? -kMinutesPerDay : 0);
}

EnteredClock EnteredClockOfCast(const SystemTime& cast, const MomentReading& reading) noexcept
{
    CastMoment forward = CastBirthMoment(cast, reading.place, reading.correction);
    if (!CastsFor(forward.status) || reading.correction == BirthCorrection::None) return {cast, true, forward.status};
    // The correction's offset changes slowly with the moment: start from the cast moment and go
    // back by the offset found there until it holds still; rounding to whole minutes can leave it
    // swinging by a minute, so the neighbours are tried too.
    SystemTime guess = cast;
    for (int step = 0;; ++step) {
        if (SameMinute(forward.moment, cast)) return {guess, true, forward.status};
        if (step == 4) break;
        guess = AddMinutes(cast, -forward.offsetMinutes);
        forward = CastBirthMoment(guess, reading.place, reading.correction);
    }
    for (const int minutes : {-1, 1, -2, 2}) {
        const SystemTime near = AddMinutes(guess, minutes);
        if (SameMinute(CastBirthMoment(near, reading.place, reading.correction).moment, cast))
            return {near, true, forward.status};
    }
    return {guess, false, forward.status};
}

std::optional<EnteredClock> EnteredClockOfLunarDay(const LunarDate& day, const SystemTime& clock,
                                                   const MomentReading& reading) noexcept
{
    const std::optional<SystemTime> cast = CastMomentOfLunarDay(day, clock, reading.ziHourRule);
    if (!cast) return std::nullopt;
    return EnteredClockOfCast(*cast, reading);
}

}  // namespace twf
