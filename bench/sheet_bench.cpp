// The printed chart sheet: writing it as a two-page PDF (laid out, painted, compressed, the font
// subset embedded) with the reading chart or the canvas, and the print preview opening on it
// offscreen (the dialog made, both pages painted for it, shown, and closed again).

#include <benchmark/benchmark.h>

#ifdef TARNWICKFOLD_BENCH_QT

#include <QApplication>
#include <QByteArray>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "bench_setup.h"
#include "engine/flows.h"
#include "engine/recompute.h"
#include "view/qt/chart_sheet_painter.h"

namespace twf::bench {
namespace {

struct SheetChart {
    ChartSettings settings = BuiltInSettings();
    ChartState chart{};
    Flow flow;
    bool ok = false;

    explicit SheetChart(benchmark::State& state)
    {
        const std::vector<ResolvedBirth> births = ResolvedBirths(state);
        if (births.empty()) return;
        const FixedClock clock(PresentMoment());
        RecordingMessageBox messages;
        chart.personName.assign(u"司馬相如");
        chart.birthTime = births[5].moment;
        ok = Recompute(chart, settings, clock, messages, births[5].moment) &&
             ComputeFlow(chart, settings, PresentMoment(), flow);
        if (!ok) state.SkipWithError("the chart or its flow did not compute");
    }
    SheetSource Source() const { return SheetSource{chart, settings, flow, PresentMoment()}; }
};

void BM_SheetPdf(benchmark::State& state)
{
    const SheetChart sheet(state);
    if (!sheet.ok) return;
    SheetOptions options;
    options.orientation = state.range(0) != 0 ? SheetOrientation::Landscape : SheetOrientation::Portrait;
    options.face = state.range(1) != 0 ? SheetFace::Canvas : SheetFace::Reading;
    std::size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        const QByteArray pdf = SheetPdf(sheet.Source(), options);
        bytes = static_cast<std::size_t>(pdf.size());
        pages = static_cast<int>(pdf.count("/Type /Page\n"));
        benchmark::DoNotOptimize(pdf.constData());
    }
    if (bytes == 0 || pages != 2) state.SkipWithError("no two-page PDF was written");
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel("two pages, A4");
}
BENCHMARK(BM_SheetPdf)
    ->ArgNames({"landscape", "canvas"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SheetLayout(benchmark::State& state)
{
    const SheetChart sheet(state);
    if (!sheet.ok) return;
    for (auto _ : state) benchmark::DoNotOptimize(LayOutSheet(sheet.Source(), SheetOptions{}));
}
BENCHMARK(BM_SheetLayout)->Unit(benchmark::kMicrosecond);

void BM_PrintPreviewOpens(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("the preview needs a QApplication");
        return;
    }
    const SheetChart sheet(state);
    if (!sheet.ok) return;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(SheetPageLayout(SheetOptions{}));
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
            p->setFullPage(true);
            PaintSheet(*p, LayOutSheet(sheet.Source(), PageSizeOf(p->pageLayout()), SheetFace::Reading, true),
                       sheet.Source());
        });
        preview.show();
        QApplication::processEvents();
        if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) {
            if (widget->pageCount() == 0) widget->updatePreview();  // painted on its first show, else now
            pages = widget->pageCount();
        }
        preview.close();
    }
    if (pages != 2) state.SkipWithError(("the preview did not paint both pages: " + std::to_string(pages)).c_str());
}
BENCHMARK(BM_PrintPreviewOpens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twf::bench

#endif
