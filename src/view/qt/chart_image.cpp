#include "view/qt/chart_image.h"

#include <algorithm>

#include "platform/qt/qimage_surface.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"

namespace twf {

QImage RenderChartImage(const ChartState& state, const ChartSettings& settings, int scale)
{
    scale = std::clamp(scale, QImageSurface::kMinScale, QImageSurface::kMaxScale);
    QImage image(kChartWidth * scale, kChartHeight * scale, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::white);
    {
        QImageSurface surface(image, scale);
        PaintChart(surface, state, settings);
    }
    return image;
}

}  // namespace twf
