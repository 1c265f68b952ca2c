// The flows of a moment: 大限 and 小限 by the nominal age, 流年 by the lunar year, 流月 from the
// 子斗, 流日 from the month, 流時 from the day; stepping them through the calendar.

#include "engine/flows.h"

#include <optional>

#include "calendar/birth_moment.h"
#include "calendar/chart_cast.h"
#include "calendar/day_numbers.h"
#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/place_chart.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kDoubleHourMinutes = 120;
constexpr int kDecadeYears = 10;

constexpr bool IsPosition(int p) noexcept { return p >= 0 && p < kPalaceCount; }

// A level at palace `p` with the given stem and branch, and the flights of that stem.
FlowPeriod PeriodAt(const ChartState& state, const ChartSettings& settings, int p, int stem, int branch) noexcept
{
    FlowPeriod period;
    if (!IsPosition(p)) return period;
    period.palace = ToInt16(p);
    period.stem = StemOf(stem);
    period.branch = BranchOf(branch);
    const StemTransformations four = TransformationsOfStem(state, settings, period.stem);
    period.stars = four.stars;
    period.targets = four.targets;
    return period;
}

// A level that lies in a palace of the chart and takes that palace's stem and branch.
FlowPeriod PalacePeriod(const ChartState& state, const ChartSettings& settings, int p) noexcept
{
    if (!IsPosition(p)) return {};
    return PeriodAt(state, settings, p, state.palaceStem[static_cast<std::size_t>(p)], BranchOfPosition(p));
}

FlowPeriod& LevelOf(Flow& flow, FlowLevel level) noexcept { return flow.levels[static_cast<std::size_t>(level)]; }

bool HasLeapMonth(int year, int month) noexcept { return LeapMonthOf(year) == month; }

// The lunar month after (or before) `date`'s, in calendar order: a leap month follows the month
// it repeats.
LunarDate NeighbourMonth(const LunarDate& date, bool forward) noexcept
{
    LunarDate next = date;
    if (forward) {
        if (date.leap == 0 && HasLeapMonth(date.year, date.month)) {
            next.leap = 1;
        } else if (date.month == 12) {
            next.year = ToInt16(date.year + 1);
            next.month = 1;
            next.leap = 0;
        } else {
            next.month = ToInt16(date.month + 1);
            next.leap = 0;
        }
    } else if (date.leap != 0) {
        next.leap = 0;
    } else if (date.month == 1) {
        next.year = ToInt16(date.year - 1);
        next.month = 12;
        next.leap = HasLeapMonth(next.year, 12) ? 1 : 0;
    } else {
        next.month = ToInt16(date.month - 1);
        next.leap = HasLeapMonth(date.year, next.month) ? 1 : 0;
    }
    return next;
}

// The moment the flow counts in lunar date `date` at the time of day of `clock` (under 夜子換日,
// 23:00–23:59 of the day before); the day is cut to the month's length. Nothing when the lunar
// month lies outside the tables.
std::optional<SystemTime> MomentOfLunar(LunarDate date, const SystemTime& clock, ZiHourRule rule) noexcept
{
    const std::optional<int> length = LunarMonthLength(date.year, date.month, date.leap != 0);
    if (!length) return std::nullopt;
    if (date.day > *length) date.day = ToInt16(*length);
    return CastMomentOfLunarDay(date, clock, rule);
}

// The same lunar month and day `years` lunar years on; a leap month that year lacks becomes the
// month it repeats.
std::optional<SystemTime> MomentYearsOn(const Flow& flow, int years, ZiHourRule rule) noexcept
{
    LunarDate date = flow.lunar;
    date.year = ToInt16(date.year + years);
    if (date.leap != 0 && !HasLeapMonth(date.year, date.month)) date.leap = 0;
    return MomentOfLunar(date, flow.moment, rule);
}

// The next or previous double hour. Under 夜子不換日 the clock's 子 hour is two flowing hours,
// 23:00–23:59 of one day and 00:00–00:59 of the next: a step into or out of it moves one clock hour
// where two would pass over the other half.
SystemTime HourStepped(const SystemTime& moment, bool forward, bool splitRatHour) noexcept
{
    const int sign = forward ? 1 : -1;
    if (!splitRatHour) return AddMinutes(moment, sign * kDoubleHourMinutes);
    if (moment.hour == (forward ? 23 : 0)) return AddMinutes(moment, sign * 60);
    const SystemTime stepped = AddMinutes(moment, sign * kDoubleHourMinutes);
    return stepped.hour == (forward ? 0 : 23) ? AddMinutes(stepped, -sign * 60) : stepped;
}

std::optional<SystemTime> SteppedMoment(const Flow& flow, FlowLevel level, bool forward, ZiHourRule rule) noexcept
{
    const int sign = forward ? 1 : -1;
    switch (level) {
        case FlowLevel::Hour:
            return HourStepped(flow.moment, forward, rule != ZiHourRule::NextDay);
        case FlowLevel::Day:
            return AddMinutes(flow.moment, sign * kMinutesPerDay);
        case FlowLevel::Month:
            return MomentOfLunar(NeighbourMonth(flow.lunar, forward), flow.moment, rule);
        case FlowLevel::Year:
        case FlowLevel::MinorLimit:
            return MomentYearsOn(flow, sign, rule);
        case FlowLevel::Decade:
            return MomentYearsOn(flow, sign * kDecadeYears, rule);
    }
    return std::nullopt;
}

}  // namespace

bool ComputeFlow(const ChartState& state, const ChartSettings& settings, const SystemTime& moment, Flow& flow) noexcept
{
    // Flows run through the years the calendar serves whole, on the clock as it stands (no
    // birthplace correction), by the chart's 夜子 rule: under 夜子換日 from 23:00 the flow stands in
    // the next day, with its lunar date and day pillar. The day and hour pillars and the lunar date
    // are all a flow reads; the solar-term month (and with it the year and month pillars) is not
    // needed.
    // At the end of the served years the late 子 hour keeps its own day.
    ZiHourRule rule = settings.ziHourRule;
    if (rule == ZiHourRule::NextDay && moment.hour == 23 && !IsServedYear(AddMinutes(moment, 60).year))
        rule = ZiHourRule::SameDay;
    const ChartCast cast = CastChartMoment(moment, MomentReading{{}, BirthCorrection::None, rule}, flow.terms);
    if (!IsServedYear(moment.year) || cast.status == ChartCastStatus::OutsideTables) {
        flow.valid = false;
        return false;
    }
    const LunarDate& lunar = cast.lunar;
    const FourPillars& pillars = cast.pillars;
    const SolarTermMemory& terms = cast.terms;
    Flow f;
    f.valid = true;
    f.moment = moment;
    f.moment.dayOfWeek = static_cast<uint16_t>(DayOfWeek(DateToDayNumber(moment.year, moment.month, moment.day)));
    f.lunar = lunar;
    f.terms = terms;
    f.age = ToInt16(lunar.year - state.lunarYear + 1);

    // 大限: the decade of the chart that holds the nominal age, with its palace's stem.
    const int decade = DecadeHoldingAge(state.decadeStart, f.age);
    LevelOf(f, FlowLevel::Decade) = PalacePeriod(state, settings, decade);
    if (decade >= 0) {
        f.decadeFirstAge = state.decadeStart[static_cast<std::size_t>(decade)];
        f.decadeLastAge = ToInt16(f.decadeFirstAge + 9);
    }

    // 小限: the minor limit of the age, with its palace's stem.
    LevelOf(f, FlowLevel::MinorLimit) =
        PalacePeriod(state, settings, MinorLimitPalaceOf(state.yearBranch, state.gender, f.age));

    // 流年: the palace of the year's branch, with the year's own stem.
    const int n = lunar.year % 60;
    const int yearPalace = PositionOfBranch(BranchOf(n));
    LevelOf(f, FlowLevel::Year) = PeriodAt(state, settings, yearPalace, StemOf(n), BranchOf(n));

    // 流月: month 1 lies as far from the year's palace as 子斗 lies from 子, each month one palace
    // on; the days of a leap month lie in the month it repeats, except that under 16為下月 its days
    // 16 and later lie in the next month. The month stems start at the year's 寅 stem, month 1 is 寅.
    const LeapMonthRule flowLeapRule = settings.leapMonthRule == LeapMonthRule::SixteenthToNext
                                           ? LeapMonthRule::SixteenthToNext
                                           : LeapMonthRule::PreviousMonth;
    bool leapTwelfth = false;
    f.month = EffectiveMonth(lunar.month, lunar.day, lunar.leap != 0, flowLeapRule, leapTwelfth);
    const int monthPalace = Wrap12(yearPalace + state.ziDou + f.month - 1);
    const int tigerStem = kTigerMonthStem[static_cast<std::size_t>(StemOf(n))];
    LevelOf(f, FlowLevel::Month) = PeriodAt(state, settings, monthPalace, tigerStem + f.month - 1, f.month - 1 + 6);

    // 流日: day d lies d − 1 palaces on from its month's palace, with the day pillar.
    const int dayPalace = Wrap12(monthPalace + lunar.day - 1);
    LevelOf(f, FlowLevel::Day) = PeriodAt(state, settings, dayPalace, pillars.dayStem, pillars.dayBranch);

    // 流時: the double hour h lies h palaces on from its day's palace, with the hour pillar.
    f.hour = pillars.hourPosition;
    LevelOf(f, FlowLevel::Hour) =
        PeriodAt(state, settings, Wrap12(dayPalace + f.hour), pillars.hourStem, pillars.hourBranch);

    flow = f;
    return true;
}

bool StepFlow(const ChartState& state, const ChartSettings& settings, Flow& flow, FlowLevel level,
              bool forward) noexcept
{
    if (!flow.valid) return false;
    const std::optional<SystemTime> moment = SteppedMoment(flow, level, forward, settings.ziHourRule);
    if (!moment) return false;
    Flow next = flow;
    if (!ComputeFlow(state, settings, *moment, next)) return false;
    flow = next;
    return true;
}

bool SelectFlowPeriods(ChartState& state, const Flow& flow) noexcept
{
    if (!flow.valid) return false;
    const int decade = flow.Level(FlowLevel::Decade).palace;
    const int year = flow.Level(FlowLevel::Year).palace;
    state.selectedYear = -1;
    if (!IsPosition(decade)) {
        state.selectedDecade = -1;
        state.periodLevel = 0;
        PlaceYearSeries(state);
        return true;
    }
    state.selectedDecade = ToInt16(decade);
    state.periodLevel = 1;
    ComputeDecadeYears(state);
    const int month = flow.Level(FlowLevel::Month).palace;
    if (IsPosition(year) && IsPosition(month) && state.decadeYear[static_cast<std::size_t>(year)] == flow.lunar.year) {
        state.selectedYear = ToInt16(year);
        state.periodLevel = 2;
        ComputeYearMonths(state);
        state.selectedMonth = ToInt16(month);
        state.periodLevel = 3;
    }
    PlaceYearSeries(state);
    return true;
}

bool FollowPeriodSelection(const ChartState& state, const ChartSettings& settings, Flow& flow) noexcept
{
    if (!flow.valid || state.periodLevel < 1 || !IsPosition(state.selectedDecade)) return false;
    LunarDate date = flow.lunar;
    // The decade: keep the year's place in the decade when the flow has one.
    const int firstAge = state.decadeStart[static_cast<std::size_t>(state.selectedDecade)];
    if (flow.Level(FlowLevel::Decade).palace != state.selectedDecade) {
        const int offset = flow.decadeFirstAge >= 0 ? flow.age - flow.decadeFirstAge : 0;  // [0, 9]
        date.year = ToInt16(state.lunarYear + firstAge - 1 + offset);
    }
    // The flowing year, as the decade lays its years out.
    if (state.periodLevel >= 2 && IsPosition(state.selectedYear)) {
        const int year = state.decadeYear[static_cast<std::size_t>(state.selectedYear)];
        if (year >= 0) date.year = ToInt16(year);
    }
    // The month: month 1 lies at firstMonthPalace; a leap month that counts as it stays.
    if (state.periodLevel >= 3 && IsPosition(state.selectedMonth)) {
        const int month = state.monthOfPalace[static_cast<std::size_t>(state.selectedMonth)] + 1;
        if (date.year != flow.lunar.year || flow.month != month) {
            date.month = ToInt16(month);
            date.leap = 0;
        }
    }
    if (date.year == flow.lunar.year && date.month == flow.lunar.month && date.leap == flow.lunar.leap) return false;
    if (date.leap != 0 && !HasLeapMonth(date.year, date.month)) date.leap = 0;
    const std::optional<SystemTime> moment = MomentOfLunar(date, flow.moment, settings.ziHourRule);
    if (!moment) return false;
    Flow next = flow;
    if (!ComputeFlow(state, settings, *moment, next)) return false;
    flow = next;
    return true;
}

}  // namespace twf
