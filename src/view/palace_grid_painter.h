#pragma once
// The palace grid and the contents of the twelve cells: grid lines, digit strips and month labels,
// the 子斗 mark, stems, branches and palace names, the stars with their marks, and the frame of
// the selected month. Each function is one step of the chart painter.

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/surface.h"
#include "view/chart_palette.h"
#include "view/composed_text.h"

namespace twf {

// The natal strip text of position p: "6-15", or with calendar years "1995-".
ComposedText<16> DecadeText(const ChartState& state, int p);

void DrawPalaceGrid(Surface& surface, const ChartSettings& settings, const ChartBrushes& brushes);
// Digits at the natal and decade levels, month labels at the year and month levels.
void DrawCellStrips(Surface& surface, const ChartState& state, const ChartSettings& settings);
void DrawZiDouMark(Surface& surface, const ChartState& state);
// Stem, branch and palace name of every cell; the body palace's name is drawn inverse.
void DrawCellLabels(Surface& surface, const ChartState& state, const ChartSettings& settings);
// Up to seven stars per cell, the first six with their marks.
void DrawCellStars(Surface& surface, const ChartState& state, const ChartSettings& settings);
// At the month level, the red frame around the selected month's cell.
void DrawSelectedMonthFrame(Surface& surface, const ChartState& state, const ChartBrushes& brushes);

}  // namespace twf
