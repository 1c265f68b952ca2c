#pragma once
// Draws the reading chart's display list with a QPainter: on the window, a QImage, a printer or a
// PDF page alike. The list's pixels are the painter's units: a caller that wants the chart elsewhere
// or at another size transforms the painter first (or lays the chart out for that area).

#include <QImage>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "view/reading_display_list.h"
#include "view/reading_layout.h"

class QPainter;

namespace twf {

void PaintReadingChart(QPainter& painter, const ReadingDisplayList& list);

// The chart laid out and painted on a white image of `width` × `height` logical pixels at
// `devicePixelRatio` (the image is that many times larger); a null image when it cannot be made.
QImage RenderReadingChart(const ChartState& state, const ChartSettings& settings, const ReadingOptions& options,
                          int width, int height, double devicePixelRatio = 1.0);

// `chart` with `panel` beside it on the right, on white; the chart alone when the panel is null.
QImage WithPanelBeside(const QImage& chart, const QImage& panel);

}  // namespace twf
