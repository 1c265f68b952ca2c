// The reading chart: its layout (the display list from the chart state, with the real font's
// widths once measured), and the display list painted with QPainter on a QImage, at the sizes a
// window, a PNG and a printed page use.

#include <benchmark/benchmark.h>

#ifdef TARNWICKFOLD_BENCH_QT

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

#include "bench_setup.h"
#include "engine/flows.h"
#include "view/qt/reading_font.h"
#include "view/qt/reading_painter.h"
#include "view/reading_layout.h"

namespace twf::bench {
namespace {

// The fifth birth's chart with its name, at the natal level (0) or at a month with the present
// moment's flow beside it (1): the fullest the chart gets.
bool ReadingChart(benchmark::State& state, bool month, ChartState& chart, ChartSettings& settings, Flow& flow)
{
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return false;
    settings = BuiltInSettings();
    const FixedClock clock(PresentMoment());
    RecordingMessageBox messages;
    chart.personName.assign(std::u16string_view(u"司馬相如"));
    Recompute(chart, settings, clock, messages, births[5].moment);
    if (!month) return true;
    if (!ComputeFlow(chart, settings, clock.Now(), flow) || !SelectFlowPeriods(chart, flow) || chart.periodLevel != 3) {
        state.SkipWithError("the flow did not reach the month level");
        return false;
    }
    return true;
}

// Arguments: the side in pixels, and the level shown.
void BM_ReadingLayout(benchmark::State& state)
{
    const float side = static_cast<float>(state.range(0));
    ChartState chart;
    ChartSettings settings;
    Flow flow;
    if (!ReadingChart(state, state.range(1) != 0, chart, settings, flow)) return;
    auto list = std::make_unique<ReadingDisplayList>();
    const ReadingOptions options{false, flow.valid ? &flow : nullptr, -1};
    LayOutReadingChart(chart, settings, options, {0, 0, side, side}, QtTextMeasure::Shared(), *list);  // measures
    for (auto _ : state) {
        LayOutReadingChart(chart, settings, options, {0, 0, side, side}, QtTextMeasure::Shared(), *list);
        benchmark::DoNotOptimize(list->Texts().data());
    }
    state.counters["texts"] = static_cast<double>(list->Texts().size());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = layouts");
}
BENCHMARK(BM_ReadingLayout)
    ->ArgNames({"side", "month"})
    ->Args({640, 0})
    ->Args({1600, 0})
    ->Args({1600, 1})
    ->Args({4000, 1})
    ->Unit(benchmark::kMicrosecond);

// The laid-out list painted on a white image of that side, antialiased, as the window paints it.
void BM_ReadingPaint(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    ChartState chart;
    ChartSettings settings;
    Flow flow;
    if (!ReadingChart(state, state.range(1) != 0, chart, settings, flow)) return;
    auto list = std::make_unique<ReadingDisplayList>();
    const ReadingOptions options{false, flow.valid ? &flow : nullptr, -1};
    LayOutReadingChart(chart, settings, options, {0, 0, static_cast<float>(side), static_cast<float>(side)},
                       QtTextMeasure::Shared(), *list);
    QImage image(side, side, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReadingChart(painter, *list);
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_ReadingPaint)
    ->ArgNames({"side", "month"})
    ->Args({640, 0})
    ->Args({1600, 0})
    ->Args({1600, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twf::bench

#endif
