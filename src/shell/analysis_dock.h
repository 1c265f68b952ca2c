#pragma once
// The dock on the right of the main frame that holds the analysis panel. 顯示 → 分析面板 (F9)
// shows and hides it; while hidden the panel draws nothing over the chart. Its width is kept in
// logical pixels at factor 1 and follows the display factor; the panel scrolls within it and within
// the chart's height.

#include <QDockWidget>
#include <QImage>
#include <QString>

class QScrollArea;

namespace twf {

class AnalysisPanel;
class CTarnwickfoldView;

inline constexpr int kDefaultPanelWidth = 520;  // beside the factor-1 chart on an 800-pixel screen
inline constexpr int kMinimumPanelWidth = 300;
inline constexpr int kMaximumPanelWidth = 1200;
inline constexpr int kEdgeWidth = 5;

class AnalysisDock : public QDockWidget {
    Q_OBJECT

public:
    AnalysisDock(CTarnwickfoldView& view, QWidget* parent = nullptr);

    AnalysisPanel* Panel() const { return panel_; }
    // Shows or hides the panel and makes it draw over the chart or not.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    // The panel's width in logical pixels at factor 1, as the profile keeps it; the panel's right
    // edge drags it between kMinimumPanelWidth and kMaximumPanelWidth.
    int PanelWidth() const;
    void SetPanelWidth(int width);
    // After a change of the view's factor or of the face shown: the panel's font and width.
    void FitToView();

    // The chart changed by a command or a tap (AnalysisPanel::FollowChart).
    void FollowChart();
    // The settings changed (AnalysisPanel::FollowSettings).
    void FollowSettings();
    // Escape: no flights drawn.
    void ClearFlights();
    // 複製文字: the chart as text with the panel's flow and flights.
    QString CopyText() const;
    // The chart picture at `scale` with the panel's marks and arrows over it and, while shown, the
    // panel's content beside it, painted at the same factor.
    QImage AddToPicture(const QImage& chart, int scale) const;

private:
    class Edge;

    int Scale() const;
    int ChartWidth() const;
    void KeepChartWidth(int chartWidth);

    CTarnwickfoldView& view_;
    Edge* edge_ = nullptr;
    AnalysisPanel* panel_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    bool shown_ = false;
    int width_ = kDefaultPanelWidth;
};

}  // namespace twf
