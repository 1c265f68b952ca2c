// One full paint of the chart on the QImage surface, as the view does it for every frame: a new
// surface on the frame's image, the whole chart, the surface ended.

#include <benchmark/benchmark.h>

#ifdef TARNWICKFOLD_BENCH_QT

#include <QImage>

#include <string>

#include "bench_setup.h"
#include "engine/recompute.h"
#include "platform/qt/qimage_surface.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"

namespace twf::bench {
namespace {

// Arguments: scale factor, and the period level shown (0 natal, 3 a month with a palace
// highlighted, which also fills the centre with that palace's stars); in either script.
void PaintChartIn(benchmark::State& state, DisplayScript script)
{
    const int scale = static_cast<int>(state.range(0));
    const bool month = state.range(1) != 0;
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    ChartSettings settings = BuiltInSettings();
    settings.displayScript = script;
    const FixedClock clock(PresentMoment());
    RecordingMessageBox messages;
    ChartState chart;
    const std::u16string name = u"司馬相如";
    chart.personName.assign(name);
    chart.compoundSurname = 1;
    Recompute(chart, settings, clock, messages, births[5].moment);
    if (month && !(WalkToMonth(chart) && TapAt(chart, Upper(chart.lifePalace)))) {
        state.SkipWithError("the taps did not reach the month level");
        return;
    }
    QImage image(kChartWidth * scale, kChartHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    const GlyphForms forms = script == DisplayScript::Simplified ? GlyphForms::Mainland : GlyphForms::Taiwan;
    for (auto _ : state) {
        QImageSurface surface(image, scale, forms);
        PaintChart(surface, chart, settings);
    }
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
void BM_PaintChart(benchmark::State& state) { PaintChartIn(state, DisplayScript::Traditional); }
BENCHMARK(BM_PaintChart)
    ->ArgNames({"scale", "month"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);
// The same under 简体: every text converted on its way to the surface, in the mainland forms.
void BM_PaintChartSimplified(benchmark::State& state) { PaintChartIn(state, DisplayScript::Simplified); }
BENCHMARK(BM_PaintChartSimplified)
    ->ArgNames({"scale", "month"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond);

// The same paint on one surface kept across frames, so the bitmaps are loaded once and what is
// left is the drawing itself.
void BM_PaintChartKeptSurface(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::vector<ResolvedBirth> births = ResolvedBirths(state);
    if (births.empty()) return;
    const ChartSettings settings = BuiltInSettings();
    const FixedClock clock(PresentMoment());
    RecordingMessageBox messages;
    ChartState chart;
    Recompute(chart, settings, clock, messages, births[5].moment);
    QImage image(kChartWidth * scale, kChartHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImageSurface surface(image, scale);
    for (auto _ : state) PaintChart(surface, chart, settings);
    benchmark::DoNotOptimize(image.constBits());
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = frames");
}
BENCHMARK(BM_PaintChartKeptSurface)->ArgName("scale")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twf::bench

#endif
