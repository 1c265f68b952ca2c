#pragma once
// CTarnwickfoldView: the one view of the program. It is a fixed 240×320 form (times the scale
// factor) with the row of push buttons of template 101 at its top; everything else is painted by
// the chart painter on every paint into an offscreen image, which is then shown in one copy. The
// view holds no chart data: it works on the application's one ChartState and ChartSettings.

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "view/chart_keys.h"

class QPainter;
class QPushButton;

namespace twf {

class CTarnwickfoldView : public QWidget {
    Q_OBJECT

public:
    // Called with the canvas coordinates of a left-button release on the chart.
    using TapHook = std::function<void(int x, int y)>;
    // Paints above the chart on the screen only, in canvas pixels; the frame the chart painter
    // paints, and every picture made from it, stays as it is.
    using OverlayPainter = std::function<void(QPainter& painter)>;

    CTarnwickfoldView(ChartState& state, ChartSettings& settings, const Clock& clock, MessageBox& messages,
                      int scale = 1, QWidget* parent = nullptr);
    ~CTarnwickfoldView() override;

    // The view's initial update: loads the settings and the last input from the registry, fills
    // the day-number table and computes the first chart. What of the settings file could not be
    // read is said in one message. Requests no repaint.
    void OnInitialUpdate();

    ChartState& State() { return state_; }
    ChartSettings& Settings() { return settings_; }
    const Clock& ClockSource() const { return clock_; }
    MessageBox& Messages() { return messages_; }
    // What the recomputes of the chart shown have said already (a zone that cannot be read).
    RecomputeNotices& Notices() { return notices_; }
    // Device pixels per canvas pixel, [1, 4].
    int Scale() const { return scale_; }
    // The device pixel ratio the view is laid out for (at least 1).
    double DevicePixelRatio() const { return devicePixelRatio_; }
    // The factor for what is laid out in logical pixels at this scale: the dialogs.
    int WidgetScale() const;
    // Paints at another factor from now on: the view, its buttons and their font change size at
    // once, and the last frame shown is enlarged block by block until the repaint. Announced
    // through scaleChanged when the factor or the device pixel ratio changed.
    void SetScale(int scale);
    // Lays the view out again for the device pixel ratio of the screen it is on now.
    void RefreshDevicePixelRatio();

    void SetTapHook(TapHook hook) { tapHook_ = std::move(hook); }
    // Called with each of the chart's keys (arrows, Enter, Backspace) pressed on the chart.
    using KeyHook = std::function<void(ChartKey key)>;
    void SetKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }
    // Called with the canvas coordinates of a right-button release on the chart.
    void SetContextHook(TapHook hook) { contextHook_ = std::move(hook); }
    // Drawn over the chart at every paint from now on; an empty one draws nothing.
    void SetOverlay(OverlayPainter overlay) { overlay_ = std::move(overlay); }
    // The form button of that command (template 101), or null.
    QPushButton* Button(int commandId) const;

    // Repaints the whole chart, without erasing: what the painter leaves alone keeps the look of
    // the last frame shown.
    void InvalidateChart();

    // The last frame shown: what the next paint starts from.
    const QImage& Screen() const { return screen_; }
    // Replaces what the screen shows before the next paint (a white screen at the start).
    void FillScreen(const QColor& colour);

public slots:
    // The command of a form button or of a tool button of the frame: announced through
    // commandIssued, where the view's commands are connected.
    void IssueCommand(int commandId);

signals:
    void commandIssued(int commandId);
    void scaleChanged(int scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The offscreen frame of one paint; a null image makes the paint leave the screen as it was.
    virtual QImage CreateOffscreenFrame(QSize size) const;

private:
    void ApplyScale(int scale, double devicePixelRatio);

    ChartState& state_;
    ChartSettings& settings_;
    const Clock& clock_;
    MessageBox& messages_;
    std::u16string settingsMessage_;  // what the settings file lacked at the start, said once
    RecomputeNotices notices_;
    int scale_ = 1;
    double devicePixelRatio_ = 1.0;
    QImage screen_;  // device pixels
    TapHook tapHook_;
    TapHook contextHook_;
    KeyHook keyHook_;
    OverlayPainter overlay_;
    std::array<QPushButton*, 7> buttons_{};
};

}  // namespace twf
