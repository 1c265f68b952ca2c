#pragma once
// The analysis panel as a picture, for a saved or copied image of the chart with the panel beside
// it: the panel's content painted from the rules' texts (運限 and 命盤設定 on the left, 飛化 and
// 三方四正 on the right) in the chart's font at the picture's factor, never a grab of the screen
// with its buttons, fields and scroll bars.

#include <QImage>

namespace twf {

struct ChartSettings;
struct ChartState;
struct Flow;

// The panel for this chart, flow and chosen palace (-1 for none, else its row is marked in the
// 飛化 table) at `scale` [1, 4]; white ground. A flow that is not valid shows "—" in its rows.
QImage PaintAnalysisPanelPicture(const ChartState& state, const ChartSettings& settings, const Flow& flow,
                                 int chosenPalace, int scale);

}  // namespace twf
