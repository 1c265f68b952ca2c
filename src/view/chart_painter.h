#pragma once
// Paints the whole chart from the chart state and the settings onto a surface. It only reads;
// it never computes astrology.

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/surface.h"

namespace twf {

void PaintChart(Surface& surface, const ChartState& state, const ChartSettings& settings);

}  // namespace twf
