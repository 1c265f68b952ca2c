#pragma once
// The reading chart on screen: a widget that lays the chart out for its own size (any size from
// 640 × 640 logical pixels up) and paints the display list with QPainter, sharp at the screen's
// device pixel ratio. It holds no chart data: it reads the application's ChartState and
// ChartSettings, and says what the user did (a click on a label or a palace, a key, a right-click
// on a palace); the commands change the chart and ask it to refresh.

#include <QWidget>

#include <functional>
#include <memory>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "view/chart_keys.h"
#include "view/reading_clicks.h"
#include "view/reading_layout.h"

namespace twf {

struct Flow;

class ReadingChartView : public QWidget {
    Q_OBJECT

public:
    ReadingChartView(const ChartState& state, const ChartSettings& settings, QWidget* parent = nullptr);
    ~ReadingChartView() override;

    // The analysis panel's flow while the panel is shown (its day's and hour's 四化, its moment),
    // asked at every layout; none without a source or when it gives none.
    void SetFlowSource(std::function<const Flow*()> source);
    // The palace whose flights are drawn as arrows, -1 for none.
    void SetFlightsPalace(int palace);
    int FlightsPalace() const { return flightsPalace_; }
    void ClearFlights() { SetFlightsPalace(-1); }
    // Brightness as the settings' symbols instead of its words.
    void SetBrightnessSymbols(bool symbols);
    bool BrightnessSymbols() const { return symbols_; }

    // The options the chart is laid out with now.
    ReadingOptions Options() const;
    // Lays the chart out again and repaints (after the chart or the flow changed).
    void Refresh();
    // The list of the last layout, in the widget's logical pixels.
    const ReadingDisplayList& DisplayList() const { return *list_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A left click on the chart, and what lay under it.
    void clicked(const ReadingHit& hit);
    // One of the chart's keys.
    void keyPressed(ChartKey key);
    // A right click on a palace.
    void palaceContext(int palace);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    const ChartState& state_;
    const ChartSettings& settings_;
    std::unique_ptr<ReadingDisplayList> list_;
    std::function<const Flow*()> flowSource_;
    int flightsPalace_ = -1;
    bool symbols_ = false;
    bool dirty_ = true;
};

}  // namespace twf
