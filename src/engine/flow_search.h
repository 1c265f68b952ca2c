#pragma once
// Search across time: the periods of a range of moments in which every condition of a query
// holds. The search steps at the query's finest level (FlowQuery::step) through ComputeFlow and
// StepFlow: lunar years; lunar months, a leap month a month of its own (under 16為下月 its days
// from the 16th, which count as the next month, a period of their own); days; double hours, under
// the 夜子 rule in force. Consecutive periods that hold merge into one run. Nothing is allocated:
// runs go into a caller's buffer or to a sink.

#include <array>
#include <cstdint>
#include <span>

#include "engine/flow_query.h"
#include "engine/flows.h"

namespace twf {

// Moments from `from` up to, not including, `to` (minutes; seconds are not read).
struct FlowSearchRange {
    SystemTime from{};
    SystemTime to{};
};

// The first moment the flows serve and the moment after the last (1 January after the last
// served year, 00:00).
SystemTime FirstFlowMoment() noexcept;
SystemTime EndOfFlowMoments() noexcept;

// From the moment the chart is cast for to the end of the served years.
FlowSearchRange LifeRange(const ChartState& state) noexcept;

// Where one period of a run stands: its lunar date and what its label shows.
struct FlowSearchMark {
    LunarDate lunar{};    // the period's lunar date (the day of a day or hour, the month of a month …)
    int16_t month = 0;    // [1, 12]: the month it counts as (a leap month's days from the 16th under 16為下月)
    int16_t hour = 0;     // [0, 11]: the double hour of an hour
    int16_t age = 0;      // nominal age
    uint8_t lateRat = 0;  // 1 for the day's late 子 hour, 23:00–24:00 under 夜子不換日
};

// Consecutive periods in which the query holds.
struct FlowSearchRun {
    SystemTime from{};  // the first period's start, or the range's start within it
    SystemTime to{};    // the end of the last period, or the range's end within it
    SystemTime at{};    // a moment of the first period within the range, to show its flow at
    FlowSearchMark first{}, last{};
    std::array<int16_t, kFlowLevelCount> palaces{};  // [-1, 11]: each level's palace in the first period
    int32_t periods = 0;                             // how many periods the run merges
};

enum class FlowSearchStatus : int16_t {
    Done,        // the whole range was searched
    Stopped,     // the sink asked to stop; the runs so far were handed over
    EmptyRange,  // nothing of the range lies in the served years
    BadQuery,    // a query without conditions
};

struct FlowSearchOutcome {
    FlowSearchStatus status = FlowSearchStatus::Done;
    int32_t runs = 0;    // runs found, those beyond a buffer's capacity too
    int32_t stored = 0;  // runs written into the buffer (all that were handed to a sink)
    int32_t steps = 0;   // periods tested
};

// Receives the runs as they close, and hears how far the search has come.
class FlowSearchSink {
public:
    // A run, complete; false stops the search.
    virtual bool Found(const FlowSearchRun& run) noexcept = 0;
    // Every kFlowSearchReportSteps periods: done of about `expected`; false stops the search.
    virtual bool Going(int32_t done, int32_t expected) noexcept;

protected:
    ~FlowSearchSink() = default;
};
inline constexpr int32_t kFlowSearchReportSteps = 1024;

// About how many periods a search of the range takes, for progress: [1, …].
int32_t ExpectedSearchSteps(FlowLevel step, const FlowSearchRange& range, const ChartSettings& settings) noexcept;

// The range is cut to the served years. A query whose fixed conditions (生年 …) fail finds
// nothing; one of fixed conditions alone that hold finds the whole range as one run.
FlowSearchOutcome SearchFlows(const ChartState& state, const ChartSettings& settings, const FlowQuery& query,
                              const FlowSearchRange& range, FlowSearchSink& sink) noexcept;
// The runs into `runs`, the first runs.size() of them; the outcome counts the others.
FlowSearchOutcome SearchFlows(const ChartState& state, const ChartSettings& settings, const FlowQuery& query,
                              const FlowSearchRange& range, std::span<FlowSearchRun> runs) noexcept;

// Minutes from a fixed origin, to order and subtract moments (seconds not read).
int64_t MomentMinutes(const SystemTime& t) noexcept;

}  // namespace twf
