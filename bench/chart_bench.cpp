// The recompute cycle, the tap walk through the periods and the batch path of the command-line
// tool, each over the fixed set of births.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_setup.h"
#include "calendar/birth_moment.h"
#include "cli/batch_chart.h"
#include "cli/birth_request.h"
#include "cli/chart_json.h"
#include "engine/recompute.h"

namespace twf::bench {
namespace {

// One Recompute of `chart` per iteration, cycling through the births: their moments and genders,
// and their board modes where `withBoardMode`.
void RecomputeCycle(benchmark::State& state, const std::vector<ResolvedBirth>& births, ChartState& chart,
                    bool withBoardMode)
{
    const ChartSettings settings = BuiltInSettings();
    const FixedClock clock(PresentMoment());
    RecordingMessageBox messages;
    std::size_t next = 0;
    int failures = 0;
    for (auto _ : state) {
        const ResolvedBirth& b = births[next];
        next = next + 1 == births.size() ? 0 : next + 1;
        chart.gender = b.gender;
        if (withBoardMode) chart.boardMode = b.boardMode;
        messages.Clear();
        failures += Recompute(chart, settings, clock, messages, b.moment) ? 0 : 1;
        benchmark::DoNotOptimize(chart);
    }
    if (failures != 0) state.SkipWithError("a birth of the set did not convert");
    state.SetItemsProcessed(state.iterations());
}

// One Recompute per iteration: the present moment's conversion, the birth's conversion and the
// whole placement, cycling through the births.
void BM_Recompute(benchmark::State& state)
{
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    ChartState chart;
    RecomputeCycle(state, births, chart, true);
}
BENCHMARK(BM_Recompute);

// The same with a birthplace and true solar time: the zone lookup and the equation of time on top.
void BM_RecomputeTrueSolarTime(benchmark::State& state)
{
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    ChartState chart;
    chart.birthPlace.name.assign(u"臺北");
    chart.birthPlace.longitude = 121.56;
    chart.birthPlace.latitude = 25.04;
    chart.birthPlace.timeZone.assign("Asia/Taipei");
    chart.birthCorrection = BirthCorrection::TrueSolarTime;
    if (!IsKnownTimeZone(chart.birthPlace.timeZone.view())) {
        state.SkipWithError("the time-zone database has no Asia/Taipei");
        return;
    }
    RecomputeCycle(state, births, chart, false);
}
BENCHMARK(BM_RecomputeTrueSolarTime);

// One walk: natal → decade → a year in it → a month of that year, then back to natal through the
// centre; six taps, each running its period operations and the year series.
void BM_TapWalk(benchmark::State& state)
{
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    std::vector<ChartState> charts = CastCharts(births, BuiltInSettings(), false);
    std::size_t next = 0;
    int incomplete = 0;
    for (auto _ : state) {
        ChartState& chart = charts[next];
        next = next + 1 == charts.size() ? 0 : next + 1;
        const bool reached = WalkToMonth(chart);
        incomplete += reached ? 0 : 1;
        for (int back = 0; back < 3; ++back) TapAt(chart, kCentre);
        incomplete += chart.periodLevel == 0 ? 0 : 1;
        benchmark::DoNotOptimize(chart);
    }
    if (incomplete != 0) state.SkipWithError("a walk did not reach the month level and come back");
    state.SetItemsProcessed(6 * state.iterations());
    state.SetLabel("items = taps");
}
BENCHMARK(BM_TapWalk);

// The --batch path of one line, from its text to the JSON text with every field (ParseBatchLine,
// ResolveBirth, Recompute at the batch's present moment, the flights, the JSON line), as each of
// the batch's threads does it, without the output.
void BM_BatchCharts(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (const BirthRequest& r : BenchBirths()) lines.push_back(BatchLine(r));
    const ChartSettings settings = BuiltInSettings();
    BatchSettings batch;
    batch.settings = &settings;
    batch.present = ConvertPresentMoment(PresentMoment());
    BatchLineWork work;
    StartBatchWork(batch, work);
    ChartJsonWriter json;
    std::size_t next = 0, bytes = 0;
    int failures = 0;
    for (auto _ : state) {
        const std::string& line = lines[next];
        next = next + 1 == lines.size() ? 0 : next + 1;
        json.Clear();
        if (ChartBatchLine(line, batch, work, json) != BatchLineResult::Charted) ++failures;
        bytes += json.Text().size();
        benchmark::DoNotOptimize(json.Text().data());
    }
    if (failures != 0) state.SkipWithError("a line of the set was not read");
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel("items = charts");
}
BENCHMARK(BM_BatchCharts);

// The JSON text alone, with every field, of charts computed beforehand.
void BM_ChartJson(benchmark::State& state)
{
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    const std::vector<ChartState> charts = CastCharts(births, BuiltInSettings(), true);
    RecordingMessageBox messages;
    const ChartFieldFilter filter;
    ChartJsonWriter json;
    std::size_t next = 0, bytes = 0;
    for (auto _ : state) {
        const std::string_view text = json.Chart(charts[next], true, messages, filter);
        next = next + 1 == charts.size() ? 0 : next + 1;
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel("items = charts");
}
BENCHMARK(BM_ChartJson);

}  // namespace
}  // namespace twf::bench
