#pragma once
// The analysis panel beside the chart: 運限 (the six running periods of a moment, each stepped
// with ◀ ▶, 今 for the present and a field for any moment), 飛化 (the twelve palaces' flights;
// choosing a row, or right-clicking a palace on the chart, draws that palace's flights as arrows
// over the chart, choosing it again or Escape clears them), 三方四正 and 命盤設定. Its texts come
// from the analysis panel's rules; the panel only shows them. Choosing a flow puts the chart's own
// period selection on it; a change on the chart brings the panel along.

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

#include "view/qt/analysis_picture.h"

class QBoxLayout;
class QDateTimeEdit;
class QLayout;
class QLabel;
class QPushButton;

namespace twf {

class CTarnwickfoldView;
class FlightTableView;
class FlowSearchSection;
class PanelText;
struct SystemTime;
enum class FlowLevel : int16_t;
inline constexpr int kPanelFlowLevels = 6;  // the levels of a flow

class AnalysisPanel : public QWidget {
    Q_OBJECT

public:
    // The panel works on the view's chart and settings and reads its clock; it draws over the view
    // while it is active.
    explicit AnalysisPanel(CTarnwickfoldView& view, QWidget* parent = nullptr);
    ~AnalysisPanel() override;

    const Flow& CurrentFlow() const { return *flow_; }
    // The palace whose flights are drawn, -1 for none.
    int ChosenPalace() const { return chosen_; }

    // The flow of `moment`, with the chart's period selection put on it. False, and nothing
    // changes, when the moment does not convert.
    bool SetMoment(const SystemTime& moment);
    // One step of `level` (see StepFlow), with the chart following. False at the calendar's ends.
    bool Step(FlowLevel level, bool forward);
    // 今: the present moment of the view's clock.
    bool TakePresent();
    // Draws the palace's flights, or clears them when they are the ones drawn; -1 clears.
    void ChooseFlights(int palace);
    // Draws the palace's flights (-1: none), whichever were drawn before.
    void ShowFlights(int palace);
    void ClearFlights() { ChooseFlights(-1); }

    // The chart changed by a command or a tap: the flow is computed again for its moment on the new
    // chart and moves to the chart's period selection where that differs. A hidden panel shows
    // the new texts once it is active again.
    void FollowChart();
    // The settings changed and the chart was cast again: as FollowChart, and where the chart
    // showed the flow's periods before, it shows the new flow's periods again.
    void FollowSettings();

    // While active the panel draws its marks and arrows over the chart; inactive (hidden) it draws
    // nothing and leaves the chart as it is.
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    // The panel's font at the view's widget factor.
    void SetWidgetScale(int widgetScale);
    // Lays the panel out for `width` pixels: the two columns side by side when both fit, else the
    // right one (飛化, 三方四正) below the left one, so that nothing needs scrolling sideways.
    void FitWidth(int width);

    // 搜尋: the search across time, whose chosen run puts the flow on it.
    FlowSearchSection& SearchSection() const { return *search_; }

    // What is drawn over the chart now (nothing while inactive).
    AnalysisOverlay Overlay() const;
    // The chart as text with the panel's flow, and the last search's query and runs: what 複製文字
    // copies.
    QString CopyText() const;
    // The panel's content as a picture at `scale`, for the chart's picture with the panel beside it.
    QImage Picture(int scale) const;

signals:
    // The marks or the arrows over the chart changed.
    void overlayChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A change of display script: the rows are written again in it.
    void changeEvent(QEvent* event) override;

private:
    void Refresh();
    void OnContext(int x, int y);
    // The texts take their own sizes again, after a change of font.
    void ReleaseSteadySizes();

    CTarnwickfoldView& view_;
    std::unique_ptr<Flow> flow_;
    std::unique_ptr<PalaceFlights> flights_;
    int chosen_ = -1;
    bool active_ = false;
    bool stale_ = false;        // the chart changed while the panel was hidden
    bool chartOnFlow_ = false;  // the chart's period selection is the flow's
    QDateTimeEdit* moment_ = nullptr;
    QPushButton* now_ = nullptr;
    std::array<QPushButton*, 2 * kPanelFlowLevels> steps_{};  // ◀ ▶ of each level
    std::array<PanelText*, kPanelFlowLevels> values_{};
    std::array<PanelText*, kPanelFlowLevels> palaces_{};
    std::array<PanelText*, kPanelFlowLevels> stars_{};
    FlightTableView* flightTable_ = nullptr;
    QBoxLayout* columns_ = nullptr;
    QLayout* left_ = nullptr;
    QLayout* right_ = nullptr;
    PanelText* trines_ = nullptr;
    PanelText* settingsLine_ = nullptr;
    FlowSearchSection* search_ = nullptr;
};

}  // namespace twf
