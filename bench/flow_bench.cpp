// The flow of a moment and the flights of one palace, over the fixed set of births.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_setup.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/recompute.h"

namespace twf::bench {
namespace {

std::vector<ChartState> Charts(benchmark::State& state, const ChartSettings& settings)
{
    return CastCharts(ResolvedBirths(state), settings, false);
}

// One ComputeFlow per iteration: the moment's conversion and all six levels with their flights,
// cycling through the births and moving the moment on by 37 hours each time.
void BM_Flow(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const std::vector<ChartState> charts = Charts(state, settings);
    if (charts.empty()) return;
    SystemTime moment = PresentMoment();
    Flow flow;
    std::size_t next = 0;
    int failures = 0;
    for (auto _ : state) {
        const ChartState& chart = charts[next];
        next = next + 1 == charts.size() ? 0 : next + 1;
        failures += ComputeFlow(chart, settings, moment, flow) ? 0 : 1;
        moment.hour = static_cast<uint16_t>((moment.hour + 13) % 24);
        moment.day = static_cast<uint16_t>(moment.day % 28 + 1);
        benchmark::DoNotOptimize(flow);
    }
    if (failures != 0) state.SkipWithError("a moment did not convert");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Flow);

// One StepFlow by a double hour per iteration, forward, over the lunar months and years.
void BM_FlowStepHour(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const std::vector<ChartState> charts = Charts(state, settings);
    if (charts.empty()) return;
    Flow flow;
    if (!ComputeFlow(charts[0], settings, PresentMoment(), flow)) {
        state.SkipWithError("the present moment did not convert");
        return;
    }
    const Flow start = flow;
    for (auto _ : state) {
        if (!StepFlow(charts[0], settings, flow, FlowLevel::Hour, true)) flow = start;
        benchmark::DoNotOptimize(flow);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlowStepHour);

// The flights of one palace per iteration, cycling through the births and the palaces.
void BM_PalaceFlights(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const std::vector<ChartState> charts = Charts(state, settings);
    if (charts.empty()) return;
    std::size_t next = 0;
    int palace = 0;
    for (auto _ : state) {
        const PalaceFlights flights = FlightsOfPalace(charts[next], settings, palace);
        benchmark::DoNotOptimize(flights);
        palace = palace == kPalaceCount - 1 ? 0 : palace + 1;
        if (palace == 0) next = next + 1 == charts.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PalaceFlights);

}  // namespace
}  // namespace twf::bench
