#include "view/qt/chart_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cmath>

#include "calendar/lunar_calendar.h"
#include "model/recompute.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qimage_surface.h"
#include "settings/settings_store.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"

namespace twf {
namespace {

QString Css(Rgb c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

// Flat faces in the button's own colours; a pressed button shows them swapped.
QString ButtonStyle(const FormButton& b)
{
    return QStringLiteral("QPushButton { color: %1; background-color: %2; border: 1px solid rgb(0, 0, 0);"
                          " padding: 0px; margin: 0px; }"
                          "QPushButton:pressed { color: %2; background-color: %1; }")
        .arg(Css(b.text), Css(b.background));
}

}  // namespace

CTarnwickfoldView::CTarnwickfoldView(ChartState& state, ChartSettings& settings, const Clock& clock,
                                     MessageBox& messages, int scale, QWidget* parent)
    : QWidget(parent),
      state_(state),
      settings_(settings),
      clock_(clock),
      messages_(messages),
      scale_(std::clamp(scale, QImageSurface::kMinScale, QImageSurface::kMaxScale))
{
    const QSize size(kChartWidth * scale_, kChartHeight * scale_);
    setFixedSize(size);
    // Every paint covers the whole view; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    screen_ = QImage(size, QImage::Format_RGB32);
    screen_.fill(Qt::white);

    const QFont font = ChartFont(scale_);
    for (std::size_t i = 0; i < kFormButtons.size(); ++i) {
        const FormButton& b = kFormButtons[i];
        auto* button = new QPushButton(
            QString::fromUtf16(b.caption.data(), static_cast<qsizetype>(b.caption.size())), this);
        button->setObjectName(QStringLiteral("button%1").arg(b.id));
        button->setProperty("controlId", b.id);
        button->setGeometry(DluRect(b.x, b.y, b.width, b.height, scale_));
        button->setFont(font);
        button->setStyleSheet(ButtonStyle(b));
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { IssueCommand(id); });
        buttons_[i] = button;
    }
}

CTarnwickfoldView::~CTarnwickfoldView() = default;

void CTarnwickfoldView::OnInitialUpdate()
{
    LoadSettings(settings_, state_, clock_);
    FillJanuaryFirstDayNumbers();
    const SystemTime birth = state_.birthTime;
    Recompute(state_, settings_, clock_, messages_, birth);
}

QPushButton* CTarnwickfoldView::Button(int commandId) const
{
    for (std::size_t i = 0; i < kFormButtons.size(); ++i)
        if (kFormButtons[i].id == commandId) return buttons_[i];
    return nullptr;
}

void CTarnwickfoldView::InvalidateChart() { update(); }

void CTarnwickfoldView::FillScreen(const QColor& colour) { screen_.fill(colour); }

void CTarnwickfoldView::IssueCommand(int commandId) { emit commandIssued(commandId); }

QImage CTarnwickfoldView::CreateOffscreenFrame(QSize size) const { return QImage(size, QImage::Format_RGB32); }

// The offscreen frame starts as a copy of the screen, so whatever the painter does not touch
// keeps its look; the painter draws the whole chart on it, and one copy shows it.
void CTarnwickfoldView::paintEvent(QPaintEvent* event)
{
    QImage frame = CreateOffscreenFrame(screen_.size());
    if (!frame.isNull() && frame.size() == screen_.size() && frame.format() == QImage::Format_RGB32) {
        {
            QPainter copy(&frame);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(0, 0, screen_);
        }
        {
            QImageSurface surface(frame, scale_);
            PaintChart(surface, state_, settings_);
        }
        screen_ = std::move(frame);
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(event->rect(), screen_, event->rect());
}

void CTarnwickfoldView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && tapHook_) {
        const QPointF at = event->position();
        const int x = static_cast<int>(std::floor(at.x())) / scale_;
        const int y = static_cast<int>(std::floor(at.y())) / scale_;
        tapHook_(x, y);
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace twf
