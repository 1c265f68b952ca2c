// The reading face as the user meets it, through to the painted frame: switching the window
// between the canvas and the reading chart (Ctrl+R's action, there and back), a click on a
// decade's ages (the chart laid out and painted anew, the canvas and the panel following), and the
// hour step with the reading face shown, with and without the analysis panel. The goal is one
// frame of a 60 Hz screen, 16 ms, for the click and the step.

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

#include <chrono>

#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "view/qt/reading_chart_view.h"
#include "view/qt/reading_face.h"
#include "window_bench.h"

namespace twf::bench {
namespace {

// The program with the reading face shown in a window of that size, the panel shown or not.
std::unique_ptr<CTarnwickfoldApp> StartReading(benchmark::State& state, int side, bool panel)
{
    auto app = StartProgram(state, 1);
    if (!app) return nullptr;
    CMainFrame* frame = app->MainFrame();
    frame->AnalysisPanelAction()->setChecked(panel);
    frame->ReadingChartAction()->setChecked(true);
    frame->resize(side + 40, side + 120);
    PaintPendingFrames();
    if (frame->Face() != ChartFace::Reading) {
        state.SkipWithError("the reading face is not shown");
        return nullptr;
    }
    return app;
}

// A left click at `at`, as the window system delivers it: the press, then the release.
void ClickAt(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The middle of the decade label of palace p as laid out now.
QPoint DecadeLabel(ReadingChartView* chart, int p)
{
    for (const ReadingBox& box : chart->DisplayList().Boxes())
        if (box.role == ReadingRole::DecadeRange && box.palace == p)
            return QPoint(static_cast<int>(box.box.Middle().x), static_cast<int>(box.box.Middle().y));
    return {};
}

void BM_SwitchFaces(benchmark::State& state)
{
    const auto app = StartProgram(state, 2);
    if (!app) return;
    QAction* reading = app->MainFrame()->ReadingChartAction();
    for (auto _ : state) {
        reading->trigger();  // to the reading face and its first paint …
        PaintPendingFrames();
        reading->trigger();  // … and back to the canvas's
        PaintPendingFrames();
    }
    state.SetLabel("items = there and back");
    app->MainFrame()->close();
}
BENCHMARK(BM_SwitchFaces)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A click on the decade at 巳, then on the one at 午, and so on: every click chooses another decade.
void BM_ReadingClickToFrame(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const auto app = StartReading(state, side, state.range(1) != 0);
    if (!app) return;
    ReadingChartView* chart = app->Reading()->Chart();
    PaintCounter paints(chart);
    int palace = 5;
    for (auto _ : state) {
        ClickAt(chart, DecadeLabel(chart, palace));
        PaintPendingFrames();
        palace = palace == 5 ? 6 : 5;
    }
    state.counters["chartPaints"] = benchmark::Counter(paints.paints, benchmark::Counter::kAvgIterations);
    state.counters["side"] = chart->width();
    app->MainFrame()->close();
}
BENCHMARK(BM_ReadingClickToFrame)
    ->ArgNames({"side", "panel"})
    ->ArgsProduct({{1000, 1600}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void BM_ReadingHourStepToFrame(benchmark::State& state)
{
    const auto app = StartReading(state, 1000, state.range(0) != 0);
    if (!app) return;
    CMainFrame* frame = app->MainFrame();
    bool forward = true;
    for (auto _ : state) {
        (forward ? frame->HourStepForwardAction() : frame->HourStepBackAction())->trigger();
        forward = !forward;
        PaintPendingFrames();
    }
    frame->close();
}
BENCHMARK(BM_ReadingHourStepToFrame)->ArgName("panel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace twf::bench
