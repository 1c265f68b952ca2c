#pragma once
// The chart as the window paints it, on a white image of 240×320 pixels times the scale factor
// (the command-line tool's --png, tests), and the chart alone as it is saved and copied.

#include <QImage>

#include "model/chart_settings.h"
#include "model/chart_state.h"

namespace twf {

// A null image when the image cannot be allocated. `scale` is kept in [1, 4].
QImage RenderChartImage(const ChartState& state, const ChartSettings& settings, int scale);

// The part of that image a shared picture shows (kChartPictureRect times the scale).
QImage RenderChartPicture(const ChartState& state, const ChartSettings& settings, int scale);

}  // namespace twf
