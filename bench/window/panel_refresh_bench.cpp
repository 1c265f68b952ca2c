// A change to the chart as the user makes it, through to the painted frame: one hour step (the
// tool's action, as Alt+→ triggers it), then the event loop's layout and paint of everything it
// changed. With the analysis panel shown (panel 1) the panel follows the chart in the same frame;
// without it (panel 0) only the chart repaints. The goal is one frame of a 60 Hz screen, 16 ms.

#include <QAction>

#include <chrono>

#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "view/qt/chart_view.h"
#include "window_bench.h"

namespace twf::bench {
namespace {

void BM_HourStepToFrame(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const bool panel = state.range(1) != 0;
    const auto app = StartProgram(state, scale);
    if (!app) return;
    CMainFrame* frame = app->MainFrame();
    frame->AnalysisPanelAction()->setChecked(panel);  // as F9 leaves it, whatever the profile kept
    PaintPendingFrames();
    if (app->Analysis()->isVisible() != panel) return state.SkipWithError("the panel is not as asked");
    PaintCounter paints(app->View());
    bool forward = true;
    double commandSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        (forward ? frame->HourStepForwardAction() : frame->HourStepBackAction())->trigger();
        commandSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        forward = !forward;
        PaintPendingFrames();
    }
    // The part of the time spent before the event loop takes over: the command, the recompute and
    // the panel's new texts.
    state.counters["commandMs"] = benchmark::Counter(commandSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["chartPaints"] =
        benchmark::Counter(paints.paints, benchmark::Counter::kAvgIterations);  // 1 when every step painted
    frame->close();
}
BENCHMARK(BM_HourStepToFrame)
    ->ArgNames({"scale", "panel"})
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace
}  // namespace twf::bench
