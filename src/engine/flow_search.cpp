// Search across time: walk the periods of the query's level through the range, test the
// conditions on each period's flow, and merge the periods that hold into runs.

#include "engine/flow_search.h"

#include <algorithm>
#include <optional>

#include "calendar/birth_moment.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kNoon = 12;
constexpr int kSecondHalfDay = 16;

SystemTime AtHour(SystemTime t, int hour) noexcept
{
    t.hour = static_cast<uint16_t>(hour);
    t.minute = 0;
    t.second = 0;
    t.milliseconds = 0;
    return t;
}

SystemTime WithoutSeconds(SystemTime t) noexcept
{
    t.second = 0;
    t.milliseconds = 0;
    return t;
}

bool NextDayRule(const ChartSettings& settings) noexcept { return settings.ziHourRule == ZiHourRule::NextDay; }

// A day begins at its midnight; under 夜子換日 at 23:00 of the day before, where its 子 hour begins.
SystemTime DayStart(const SystemTime& date, bool nextDayRule) noexcept
{
    const SystemTime midnight = AtHour(date, 0);
    return nextDayRule ? AddMinutes(midnight, -60) : midnight;
}

// A double hour begins at an odd hour; 子 at 23:00, and under 夜子不換日 the next day's early 子
// at 00:00 is a double hour of its own.
SystemTime HourStart(const SystemTime& moment, bool nextDayRule) noexcept
{
    const int h = moment.hour;
    if (h == 23) return AtHour(moment, 23);
    if (h == 0) return nextDayRule ? AddMinutes(AtHour(moment, 0), -60) : AtHour(moment, 0);
    return AtHour(moment, h % 2 == 1 ? h : h - 1);
}

// Noon of a lunar date, inside its day under either 夜子 rule.
std::optional<SystemTime> NoonOf(int year, int month, int day, bool leap) noexcept
{
    SystemTime t{};
    if (!LunarToGregorian(year, month, day, leap, t)) return std::nullopt;
    return AtHour(t, kNoon);
}

// The lunar month after `date`'s: a leap month follows the month it repeats.
LunarDate MonthAfter(const LunarDate& date) noexcept
{
    LunarDate next = date;
    next.day = 1;
    if (date.leap == 0 && LeapMonthOf(date.year) == date.month) {
        next.leap = 1;
    } else {
        next.leap = 0;
        next.month = static_cast<int16_t>(date.month % 12 + 1);
        if (date.month == 12) next.year = static_cast<int16_t>(date.year + 1);
    }
    return next;
}

// The periods of one level, one after the other. Each period has the flow of a moment in it and
// its start. Years, months and days are stepped from noon of their first day, hours from within
// the hour.
class PeriodWalker {
public:
    PeriodWalker(const ChartState& state, const ChartSettings& settings, FlowLevel step) noexcept
        : state_(state),
          settings_(settings),
          step_(step),
          nextDayRule_(NextDayRule(settings)),
          splitLeap_(settings.leapMonthRule == LeapMonthRule::SixteenthToNext)
    {
    }

    // The period that holds `moment`.
    bool Start(const SystemTime& moment) noexcept
    {
        if (!ComputeFlow(state_, settings_, moment, flow_)) return false;
        const LunarDate& d = flow_.lunar;
        secondHalf_ = step_ == FlowLevel::Month && splitLeap_ && d.leap != 0 && d.day >= kSecondHalfDay;
        std::optional<SystemTime> first;  // noon of the period's first day
        switch (step_) {
            case FlowLevel::Hour:
                start_ = HourStart(flow_.moment, nextDayRule_);
                AlignHour();
                return true;
            case FlowLevel::Day:
                first = NoonOf(d.year, d.month, d.day, d.leap != 0);
                break;
            case FlowLevel::Month:
                first = NoonOf(d.year, d.month, secondHalf_ ? kSecondHalfDay : 1, d.leap != 0);
                break;
            default:
                first = NoonOf(d.year, 1, 1, false);
                break;
        }
        start_ = first ? DayStart(*first, nextDayRule_) : moment;
        // The months are stepped from their first day: the second half of a leap month from the
        // month's own.
        if (secondHalf_) first = NoonOf(d.year, d.month, 1, true);
        head_ = flow_;
        aligned_ = first && ComputeFlow(state_, settings_, *first, head_);
        return true;
    }

    // The period after this one; false past the end of the served years.
    bool Next() noexcept
    {
        if (!aligned_ && step_ != FlowLevel::Hour) return Realign();
        switch (step_) {
            case FlowLevel::Hour:
                if (!StepFlow(state_, settings_, flow_, FlowLevel::Hour, true)) return false;
                start_ = HourStart(flow_.moment, nextDayRule_);
                if (!aligned_) AlignHour();
                return true;
            case FlowLevel::Month:
                // Under 16為下月 the days of a leap month from the 16th count as the next month.
                if (splitLeap_ && head_.lunar.leap != 0 && !secondHalf_) {
                    const std::optional<SystemTime> half =
                        NoonOf(head_.lunar.year, head_.lunar.month, kSecondHalfDay, true);
                    if (!half || !ComputeFlow(state_, settings_, *half, flow_)) return false;
                    secondHalf_ = true;
                    start_ = DayStart(flow_.moment, nextDayRule_);
                    return true;
                }
                secondHalf_ = false;
                return StepHead(FlowLevel::Month);
            case FlowLevel::Day:
                return StepHead(FlowLevel::Day);
            default:
                return StepHead(FlowLevel::Year);
        }
    }

    const Flow& CurrentFlow() const noexcept { return flow_; }
    const SystemTime& PeriodStart() const noexcept { return start_; }

private:
    // Under 夜子換日 the hours are stepped from their starts (23:00, 01:00 …), so that the last
    // day's 子 hour, whose next day lies beyond the tables, is reached; the first served day's
    // 子 hour began the day before, and its steps align from the next hour on.
    void AlignHour() noexcept
    {
        aligned_ = !nextDayRule_ || MomentMinutes(flow_.moment) == MomentMinutes(start_);
        Flow atStart = flow_;
        if (!aligned_ && ComputeFlow(state_, settings_, start_, atStart)) {
            flow_ = atStart;
            aligned_ = true;
        }
    }

    bool StepHead(FlowLevel level) noexcept
    {
        if (!StepFlow(state_, settings_, head_, level, true)) return false;
        flow_ = head_;
        start_ = DayStart(flow_.moment, nextDayRule_);
        return true;
    }

    // The first period's own first day lies before the served years (the lunar year 1900 ends in
    // 1901): the next period is found from its lunar date.
    bool Realign() noexcept
    {
        if (step_ == FlowLevel::Day) return false;  // a day's noon always converts
        const LunarDate& d = flow_.lunar;
        const LunarDate next = step_ == FlowLevel::Month ? MonthAfter(d) : LunarDate{ToNext(d.year), 1, 1, 0};
        const std::optional<SystemTime> noon = NoonOf(next.year, next.month, next.day, next.leap != 0);
        if (!noon || !ComputeFlow(state_, settings_, *noon, head_)) return false;
        flow_ = head_;
        aligned_ = true;
        secondHalf_ = false;
        start_ = DayStart(flow_.moment, nextDayRule_);
        return true;
    }

    static int16_t ToNext(int year) noexcept { return static_cast<int16_t>(year + 1); }

    const ChartState& state_;
    const ChartSettings& settings_;
    FlowLevel step_;
    bool nextDayRule_;
    bool splitLeap_;
    Flow flow_{};  // the period's flow
    Flow head_{};  // the flow that steps: noon of the first day of the period (of the month)
    SystemTime start_{};
    bool aligned_ = false;
    bool secondHalf_ = false;
};

FlowSearchMark MarkOf(const Flow& flow, bool nextDayRule) noexcept
{
    const uint8_t lateRat = !nextDayRule && flow.moment.hour == 23 ? 1 : 0;
    return {flow.lunar, flow.month, flow.hour, flow.age, lateRat};
}

// Minutes a period of each level lasts, about: a year, a month, a day, a double hour (under
// 夜子不換日 a day has thirteen).
int32_t PeriodMinutes(FlowLevel step, bool nextDayRule) noexcept
{
    switch (step) {
        case FlowLevel::Hour:
            return nextDayRule ? 120 : kMinutesPerDay / 13;
        case FlowLevel::Day:
            return kMinutesPerDay;
        case FlowLevel::Month:
            return 42524;  // 29.53 days
        default:
            return 525949;  // 365.24 days
    }
}

// Hands runs to a buffer and counts those beyond it.
class BufferSink final : public FlowSearchSink {
public:
    explicit BufferSink(std::span<FlowSearchRun> runs) noexcept : runs_(runs) {}
    bool Found(const FlowSearchRun& run) noexcept override
    {
        if (stored_ < runs_.size()) runs_[stored_++] = run;
        return true;
    }
    int32_t Stored() const noexcept { return static_cast<int32_t>(stored_); }

private:
    std::span<FlowSearchRun> runs_;
    std::size_t stored_ = 0;
};

}  // namespace

bool FlowSearchSink::Going(int32_t, int32_t) noexcept { return true; }

int64_t MomentMinutes(const SystemTime& t) noexcept
{
    return int64_t{DateToDayNumber(t.year, t.month, t.day)} * kMinutesPerDay + t.hour * 60 + t.minute;
}

SystemTime FirstFlowMoment() noexcept
{
    SystemTime t{};
    t.year = kFirstServedYear;
    t.month = 1;
    t.day = 1;
    return AddMinutes(t, 0);
}

SystemTime EndOfFlowMoments() noexcept
{
    SystemTime t{};
    t.year = kLastServedYear + 1;
    t.month = 1;
    t.day = 1;
    return AddMinutes(t, 0);
}

FlowSearchRange LifeRange(const ChartState& state) noexcept
{
    return {WithoutSeconds(ChartMoment(state)), EndOfFlowMoments()};
}

int32_t ExpectedSearchSteps(FlowLevel step, const FlowSearchRange& range, const ChartSettings& settings) noexcept
{
    const int64_t minutes = std::max<int64_t>(0, MomentMinutes(range.to) - MomentMinutes(range.from));
    return static_cast<int32_t>(minutes / PeriodMinutes(step, NextDayRule(settings)) + 1);
}

FlowSearchOutcome SearchFlows(const ChartState& state, const ChartSettings& settings, const FlowQuery& query,
                              const FlowSearchRange& range, FlowSearchSink& sink) noexcept
{
    FlowSearchOutcome outcome;
    if (query.count <= 0 || query.count > kMaxQueryConditions) {
        outcome.status = FlowSearchStatus::BadQuery;
        return outcome;
    }
    const SystemTime first = FirstFlowMoment(), end = EndOfFlowMoments();
    const SystemTime from = MomentMinutes(range.from) < MomentMinutes(first) ? first : WithoutSeconds(range.from);
    const SystemTime to = MomentMinutes(range.to) > MomentMinutes(end) ? end : WithoutSeconds(range.to);
    const int64_t toMinutes = MomentMinutes(to);
    PeriodWalker walker(state, settings, query.step);
    if (MomentMinutes(from) >= toMinutes || !walker.Start(from)) {
        outcome.status = FlowSearchStatus::EmptyRange;
        return outcome;
    }

    // The fixed conditions hold for the whole chart or not at all; the others are tested on each
    // period.
    const StemTransformations natal = TransformationsOfStem(state, settings, state.yearStem);
    std::array<const FlowCondition*, kMaxQueryConditions> tested{};
    std::size_t testedCount = 0;
    for (int k = 0; k < query.count; ++k) {
        const FlowCondition& c = query.conditions[static_cast<std::size_t>(k)];
        if (!IsFixedCondition(c))
            tested[testedCount++] = &c;
        else if (!ConditionHolds(c, state, natal, walker.CurrentFlow()))
            return outcome;
    }

    const int32_t expected = ExpectedSearchSteps(query.step, {from, to}, settings);
    const bool nextDayRule = NextDayRule(settings);
    const int finest = static_cast<int>(query.step);
    FlowSearchRun run;
    bool open = false;
    while (true) {
        if (++outcome.steps % kFlowSearchReportSteps == 0 && !sink.Going(outcome.steps, expected)) {
            outcome.status = FlowSearchStatus::Stopped;
            return outcome;
        }
        const Flow& flow = walker.CurrentFlow();
        bool holds = true;
        for (std::size_t k = 0; k < testedCount && holds; ++k) holds = ConditionHolds(*tested[k], state, natal, flow);
        if (holds) {
            if (!open) {
                open = true;
                run = FlowSearchRun{};
                const SystemTime& start = walker.PeriodStart();
                run.from = MomentMinutes(start) < MomentMinutes(from) ? from : start;
                // The period's own moment, unless the range ends before it.
                run.at = MomentMinutes(flow.moment) < toMinutes ? flow.moment : run.from;
                run.first = MarkOf(flow, nextDayRule);
                for (int k = 0; k < kFlowLevelCount; ++k)
                    run.palaces[static_cast<std::size_t>(k)] =
                        k <= finest ? flow.levels[static_cast<std::size_t>(k)].palace : int16_t{-1};
            }
            run.last = MarkOf(flow, nextDayRule);
            ++run.periods;
        } else if (open) {
            open = false;
            ++outcome.runs;
            ++outcome.stored;
            if (!sink.Found(run)) {
                outcome.status = FlowSearchStatus::Stopped;
                return outcome;
            }
        }
        const bool more = walker.Next() && MomentMinutes(walker.PeriodStart()) < toMinutes;
        if (open) run.to = more ? walker.PeriodStart() : to;
        if (!more) break;
    }
    if (open) {
        ++outcome.runs;
        ++outcome.stored;
        if (!sink.Found(run)) outcome.status = FlowSearchStatus::Stopped;
    }
    return outcome;
}

FlowSearchOutcome SearchFlows(const ChartState& state, const ChartSettings& settings, const FlowQuery& query,
                              const FlowSearchRange& range, std::span<FlowSearchRun> runs) noexcept
{
    BufferSink sink(runs);
    FlowSearchOutcome outcome = SearchFlows(state, settings, query, range, sink);
    outcome.stored = sink.Stored();
    return outcome;
}

}  // namespace twf
