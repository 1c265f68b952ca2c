#pragma once
// Drawing what the analysis panel adds over the chart (the flowing day's and hour's marks and one
// palace's flight arrows) with a QPainter in canvas pixels, and the picture that shows the chart
// with them and the panel beside it.

#include <QImage>

class QPainter;
class QWidget;

namespace twf {

struct Flow;
struct PalaceFlights;

// What is drawn over the chart: the marks of a valid flow, the arrows of flights with a palace.
struct AnalysisOverlay {
    const Flow* flow = nullptr;
    const PalaceFlights* flights = nullptr;
};

// Draws on a painter whose units are canvas pixels, without antialiasing, so each colour stays
// exact.
void PaintAnalysisOverlay(QPainter& painter, const AnalysisOverlay& overlay);

// The chart picture (RenderChartPicture at `scale`) with the overlay drawn on it and `panel`
// beside it on the right, on white; the panel's image may be null.
QImage ComposeAnalysisPicture(const QImage& chart, int scale, const AnalysisOverlay& overlay, const QImage& panel);

}  // namespace twf
