#include "view/qt/analysis_picture.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "platform/qt/qt_colour.h"
#include "view/analysis_overlay.h"
#include "view/chart_geometry.h"

namespace twf {
namespace {

constexpr double kHeadLength = 6.0;
constexpr double kHeadHalfWidth = 3.0;
constexpr double kLoopRadius = 4.0;

// The middle of a canvas pixel.
QPointF Middle(Point p) { return QPointF(p.x + 0.5, p.y + 0.5); }

void PaintArrow(QPainter& painter, const FlightArrow& arrow)
{
    const QColor colour = ToQColor(FlightColours[static_cast<std::size_t>(arrow.transformation)]);
    painter.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (arrow.self) {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(Middle(arrow.from), kLoopRadius, kLoopRadius);
        return;
    }
    const QPointF from = Middle(arrow.from);
    const QPointF tip = Middle(arrow.to);
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length < 1.0) return;
    const QPointF along(dx / length, dy / length);
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * kHeadLength;
    painter.drawLine(from, base);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip, base + across * kHeadHalfWidth, base - across * kHeadHalfWidth}));
}

void FillMark(QPainter& painter, const Rect& r)
{
    painter.fillRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), ToQColor(kFlowMarkColour));
}

}  // namespace

void PaintAnalysisOverlay(QPainter& painter, const AnalysisOverlay& overlay)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (overlay.flow && overlay.flow->valid) {
        FillMark(painter, DayMarkRect(overlay.flow->Level(FlowLevel::Day).palace));
        FillMark(painter, HourMarkRect(overlay.flow->Level(FlowLevel::Hour).palace));
    }
    if (overlay.flights)
        for (const FlightArrow& arrow : ArrowsOfFlights(*overlay.flights))
            if (arrow.transformation >= 0) PaintArrow(painter, arrow);
    painter.restore();
}

QImage ComposeAnalysisPicture(const QImage& chart, int scale, const AnalysisOverlay& overlay, const QImage& panel)
{
    if (chart.isNull()) return {};
    const int panelWidth = panel.isNull() ? 0 : panel.width();
    QImage picture(chart.width() + panelWidth, std::max(chart.height(), panel.isNull() ? 0 : panel.height()),
                   QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, chart);
    if (!panel.isNull()) painter.drawImage(chart.width(), 0, panel);
    // The chart picture starts at the grid's top margin: canvas row kChartPictureRect.top.
    painter.setClipRect(0, 0, chart.width(), chart.height());
    painter.scale(scale, scale);
    painter.translate(-kChartPictureRect.left, -kChartPictureRect.top);
    PaintAnalysisOverlay(painter, overlay);
    return picture;
}

}  // namespace twf
