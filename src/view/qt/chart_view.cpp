#include "view/qt/chart_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cmath>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "model/palette.h"
#include "model/qt/shown_text.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/focus_style.h"
#include "platform/qt/qimage_surface.h"
#include "platform/qt/qt_colour.h"
#include "settings/settings_store.h"
#include "view/chart_painter.h"
#include "view/display_scale.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_key_event.h"

namespace twf {
namespace {

// Flat faces in the button's own colours; a pressed button shows them swapped, a focused one a
// frame in the focus colour.
QString ButtonStyle(const FormButton& b)
{
    return QStringLiteral(
               "QPushButton { color: %1; background-color: %2; border: 1px solid %3;"
               " padding: 0px; margin: 0px; }"
               "QPushButton:pressed { color: %2; background-color: %1; }")
               .arg(CssColour(b.text), CssColour(b.background), CssColour(Palette::black)) +
           FocusFrameRule(QStringLiteral("QPushButton"));
}

// Sizes in device pixels shown as logical pixels of this ratio; whole at ratio 1 and 2.
QRect ToLogical(const QRect& device, double ratio)
{
    const auto logical = [ratio](int v) { return static_cast<int>(std::lround(v / ratio)); };
    return QRect(logical(device.x()), logical(device.y()), logical(device.width()), logical(device.height()));
}

}  // namespace

CTarnwickfoldView::CTarnwickfoldView(ChartState& state, ChartSettings& settings, const Clock& clock,
                                     MessageBox& messages, int scale, QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings), clock_(clock), messages_(messages)
{
    // Every paint covers the whole view; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (std::size_t i = 0; i < kFormButtons.size(); ++i) {
        const FormButton& b = kFormButtons[i];
        auto* button = new QPushButton(this);
        SetShownText(button, "text", b.caption);
        button->setObjectName(QStringLiteral("button%1").arg(b.id));
        button->setProperty("controlId", b.id);
        button->setStyleSheet(ButtonStyle(b));
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { IssueCommand(id); });
        buttons_[i] = button;
    }
    screen_ = QImage(kChartWidth, kChartHeight, QImage::Format_RGB32);
    screen_.fill(Qt::white);
    ApplyScale(scale, UsableDevicePixelRatio(devicePixelRatioF()));
}

void CTarnwickfoldView::ApplyScale(int scale, double devicePixelRatio)
{
    scale_ = ClampDisplayScale(scale);
    devicePixelRatio_ = devicePixelRatio;
    const PixelSize logical = ViewSizeAt(scale_, devicePixelRatio_);
    setFixedSize(logical.width, logical.height);

    const QSize device(kChartWidth * scale_, kChartHeight * scale_);
    if (screen_.size() != device) {
        // Until the next paint the last frame stands in, each of its canvas pixels a block.
        QImage enlarged = screen_.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!enlarged.isNull()) screen_ = enlarged.convertToFormat(QImage::Format_RGB32);
    }

    QFont font = ShownChartFont(scale_);
    if (devicePixelRatio_ != 1.0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(kChartFontPixels * scale_ / devicePixelRatio_))));
    for (std::size_t i = 0; i < kFormButtons.size(); ++i) {
        const FormButton& b = kFormButtons[i];
        buttons_[i]->setGeometry(ToLogical(DluRect(b.x, b.y, b.width, b.height, scale_), devicePixelRatio_));
        buttons_[i]->setFont(font);
    }
}

int CTarnwickfoldView::WidgetScale() const { return WidgetScaleAt(scale_, devicePixelRatio_); }

void CTarnwickfoldView::SetScale(int scale)
{
    const int before = scale_;
    const double ratioBefore = devicePixelRatio_;
    ApplyScale(scale, UsableDevicePixelRatio(devicePixelRatioF()));
    if (scale_ == before && devicePixelRatio_ == ratioBefore) return;
    InvalidateChart();
    emit scaleChanged(scale_);
}

void CTarnwickfoldView::RefreshDevicePixelRatio() { SetScale(scale_); }

CTarnwickfoldView::~CTarnwickfoldView() = default;

void CTarnwickfoldView::OnInitialUpdate()
{
    settingsMessage_ = SettingsLoadMessage(LoadSettings(settings_, state_, clock_));
    SetShownScript(settings_.displayScript);
    if (!settingsMessage_.empty()) messages_.Show(settingsMessage_);
    const SystemTime birth = state_.birthTime;
    Recompute(state_, settings_, clock_, messages_, birth, notices_);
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
            QImageSurface surface(frame, scale_, GlyphFormsOf(settings_.displayScript));
            PaintChart(surface, state_, settings_);
        }
        screen_ = std::move(frame);
    }
    // The frame is in device pixels: shown at the view's ratio it lands 1:1 on the screen.
    QImage shown = screen_;
    shown.setDevicePixelRatio(devicePixelRatio_);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(0, 0), shown);
    if (overlay_) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.scale(scale_ / devicePixelRatio_, scale_ / devicePixelRatio_);
        overlay_(painter);
    }
}

// A change of display script: the buttons take the font of its glyph forms and the chart repaints.
void CTarnwickfoldView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    ApplyScale(scale_, devicePixelRatio_);
    InvalidateChart();
}

void CTarnwickfoldView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && tapHook_) {
        const QPointF at = event->position();
        const PixelPoint canvas = CanvasPointAt(at.x(), at.y(), scale_, devicePixelRatio_);
        tapHook_(canvas.x, canvas.y);
    } else if (event->button() == Qt::RightButton && contextHook_) {
        const QPointF at = event->position();
        const PixelPoint canvas = CanvasPointAt(at.x(), at.y(), scale_, devicePixelRatio_);
        contextHook_(canvas.x, canvas.y);
    }
    QWidget::mouseReleaseEvent(event);
}

// The chart's keys go to the key hook; the rest (Tab among the buttons, the frame's shortcuts) as
// a widget takes them.
void CTarnwickfoldView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<ChartKey> key = ChartKeyOf(*event);
    if (key && keyHook_) {
        keyHook_(*key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace twf
