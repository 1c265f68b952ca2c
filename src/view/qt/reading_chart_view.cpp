#include "view/qt/reading_chart_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/qt/chart_key_event.h"
#include "view/qt/reading_font.h"
#include "view/qt/reading_painter.h"

namespace twf {
namespace {

constexpr int kPreferredSide = 960;

}  // namespace

ReadingChartView::ReadingChartView(const ChartState& state, const ChartSettings& settings, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings), list_(std::make_unique<ReadingDisplayList>())
{
    setObjectName(QStringLiteral("readingChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers the whole widget
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kReadingMinimumSide, kReadingMinimumSide);
}

ReadingChartView::~ReadingChartView() = default;

void ReadingChartView::SetFlowSource(std::function<const Flow*()> source)
{
    flowSource_ = std::move(source);
    Refresh();
}

void ReadingChartView::SetFlightsPalace(int palace)
{
    const int chosen = palace >= 0 && palace < kPalaceCount ? palace : -1;
    if (chosen == flightsPalace_) return;
    flightsPalace_ = chosen;
    Refresh();
}

void ReadingChartView::SetBrightnessSymbols(bool symbols)
{
    if (symbols == symbols_) return;
    symbols_ = symbols;
    Refresh();
}

ReadingOptions ReadingChartView::Options() const
{
    ReadingOptions options;
    options.brightnessSymbols = symbols_;
    options.flow = flowSource_ ? flowSource_() : nullptr;
    options.flightsPalace = flightsPalace_;
    return options;
}

void ReadingChartView::Refresh()
{
    dirty_ = true;
    update();
}

QSize ReadingChartView::sizeHint() const { return {kPreferredSide, kPreferredSide}; }

QSize ReadingChartView::minimumSizeHint() const { return {kReadingMinimumSide, kReadingMinimumSide}; }

void ReadingChartView::LayOut()
{
    LayOutReadingChart(state_, settings_, Options(), {0, 0, static_cast<float>(width()), static_cast<float>(height())},
                       QtTextMeasure::Shared(), *list_);
    dirty_ = false;
}

void ReadingChartView::resizeEvent(QResizeEvent* event)
{
    dirty_ = true;
    QWidget::resizeEvent(event);
}

// Laid out in logical pixels; the painter draws them at the screen's device pixel ratio.
void ReadingChartView::paintEvent(QPaintEvent*)
{
    if (dirty_) LayOut();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintReadingChart(painter, *list_);
}

void ReadingChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dirty_) LayOut();
    const QPointF at = event->position();
    const ReadingHit hit = HitReadingChart(*list_, static_cast<float>(at.x()), static_cast<float>(at.y()));
    if (event->button() == Qt::LeftButton) {
        emit clicked(hit);
    } else if (event->button() == Qt::RightButton && hit.target != ReadingTarget::Centre && hit.palace >= 0) {
        emit palaceContext(hit.palace);
    }
    QWidget::mouseReleaseEvent(event);
}

void ReadingChartView::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<ChartKey> key = ChartKeyOf(*event)) {
        emit keyPressed(*key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace twf
