#include "view/qt/chart_image.h"

#include <algorithm>

#include "model/qt/shown_text.h"
#include "platform/qt/qimage_surface.h"
#include "view/chart_geometry.h"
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
        QImageSurface surface(image, scale, GlyphFormsOf(settings.displayScript));
        PaintChart(surface, state, settings);
    }
    return image;
}

QImage RenderChartPicture(const ChartState& state, const ChartSettings& settings, int scale)
{
    scale = std::clamp(scale, QImageSurface::kMinScale, QImageSurface::kMaxScale);
    const QImage whole = RenderChartImage(state, settings, scale);
    if (whole.isNull()) return whole;
    const Rect r = kChartPictureRect;
    return whole.copy(r.left * scale, r.top * scale, (r.right - r.left) * scale, (r.bottom - r.top) * scale);
}

}  // namespace twf
