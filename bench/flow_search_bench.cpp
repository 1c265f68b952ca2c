// Search across time: a query of years over a hundred years (goal: at most 1 ms), of days over a
// hundred years (about 36,500 steps, at most 20 ms) and of double hours over ten years (about
// 43,800 steps, at most 30 ms), each under both 夜子 rules; and reading a query.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "bench_setup.h"
#include "engine/flow_query.h"
#include "engine/flow_search.h"

namespace twf::bench {
namespace {

SystemTime At(int year, int month, int day)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    return t;
}

SystemTime At(int year, int month, int day, int hour, int minute)
{
    SystemTime t = At(year, month, day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    return t;
}

// One whole search per iteration on the chart of 1984-02-04 23:19, male, from 1990 on; range(0) is
// the 夜子 rule.
void Search(benchmark::State& state, std::u16string_view text, int years)
{
    ChartSettings settings = BuiltInSettings();
    settings.ziHourRule = static_cast<ZiHourRule>(state.range(0));
    const std::vector<ChartState> charts = CastCharts({ResolvedBirth{At(1984, 2, 4, 23, 19), 0, 0}}, settings, false);
    FlowQuery query;
    if (!ParseFlowQuery(text, query).Ok()) {
        state.SkipWithError("the query was refused");
        return;
    }
    std::array<FlowSearchRun, 4096> runs{};
    const FlowSearchRange range{At(1990, 1, 1), At(1990 + years, 1, 1)};
    FlowSearchOutcome outcome;
    for (auto _ : state) {
        outcome = SearchFlows(charts[0], settings, query, range, runs);
        benchmark::DoNotOptimize(outcome);
    }
    if (outcome.status != FlowSearchStatus::Done) state.SkipWithError("the search did not finish");
    state.counters["steps"] = outcome.steps;
    state.counters["runs"] = outcome.runs;
    state.SetItemsProcessed(state.iterations() * outcome.steps);
}

// 雙忌 in 財帛; the day's 命 on the natal 命 in the years of the 忌 in 財帛; the hour's 命 on 田宅 on
// the days whose 忌 stands in 遷移.
void BM_SearchYears100(benchmark::State& state) { Search(state, u"流年忌入財帛，大限忌入財帛", 100); }
void BM_SearchDays100(benchmark::State& state) { Search(state, u"流日命在命，流年忌入財帛", 100); }
void BM_SearchHours10(benchmark::State& state) { Search(state, u"流時命在田宅，流日忌入遷移", 10); }
BENCHMARK(BM_SearchYears100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchDays100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchHours10)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading a query of four conditions, one of them in simplified characters.
void BM_ParseQuery(benchmark::State& state)
{
    constexpr std::u16string_view text = u"流年忌入夫妻，大限忌入年夫妻，流月祿入命宮，流日忌沖财帛";
    FlowQuery query;
    for (auto _ : state) {
        const QueryParse parse = ParseFlowQuery(text, query);
        benchmark::DoNotOptimize(parse);
        benchmark::DoNotOptimize(query);
    }
}
BENCHMARK(BM_ParseQuery);

}  // namespace
}  // namespace twf::bench
