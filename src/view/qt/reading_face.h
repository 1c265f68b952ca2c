#pragma once
// The reading face of the window: the form's commands as a row of buttons (設定 紀錄 五行 天地人 現在
// 輸入, and ? for the help), then the reading chart filling the rest. The buttons issue their
// commands through the canvas view, so the one set of command rules serves both faces.

#include <QWidget>

#include <array>

class QPushButton;

namespace twf {

class CTarnwickfoldView;
class ReadingChartView;

class ReadingFace : public QWidget {
    Q_OBJECT

public:
    ReadingFace(CTarnwickfoldView& canvas, QWidget* parent = nullptr);

    ReadingChartView* Chart() const { return chart_; }
    // The button of a form command (kCommand…), or null.
    QPushButton* Button(int commandId) const;

private:
    ReadingChartView* chart_ = nullptr;
    std::array<QPushButton*, 7> buttons_{};
};

}  // namespace twf
