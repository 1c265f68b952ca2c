#include "platform/qt/qpainter_surface.h"

#include <QFontMetricsF>
#include <QPen>
#include <QString>

#include <algorithm>

#include "platform/qt/bitmaps.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/qt_colour.h"

namespace twf {
namespace {

int BitmapSlot(BitmapId id) { return id == BitmapId::ZiDouGlyph ? 0 : 1; }

QRectF Canvas(int left, int top, int right, int bottom) { return QRectF(left, top, right - left, bottom - top); }

}  // namespace

QPainterSurface::QPainterSurface(QPainter& painter, BitmapLoader loader)
    : QPainterSurface(painter, GlyphForms::Taiwan, std::move(loader))
{
}

QPainterSurface::QPainterSurface(QPainter& painter, GlyphForms forms, BitmapLoader loader)
    : painter_(painter),
      loader_(loader ? std::move(loader)
                     : BitmapLoader([](BitmapId id) { return LoadBitmapResource(static_cast<int>(id)); })),
      font_(ChartFontFamily(forms))
{
    // The chart font at its 12 pixels, unhinted, so that the painter's transform scales it as a
    // shape: the same advances as the canvas's layout assumes, at any resolution.
    font_.setPixelSize(kChartFontPixels);
    font_.setStyleHint(QFont::Serif);
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setKerning(false);
    painter_.save();
    painter_.setFont(font_);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterSurface::~QPainterSurface() { painter_.restore(); }

void QPainterSurface::FillRect(Rect r, Rgb colour)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    painter_.fillRect(Canvas(r.left, r.top, r.right, r.bottom), ToQColor(colour));
}

void QPainterSurface::FrameRect(Rect r, Rgb colour)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    // One path, so that the corners are not drawn twice and no seam shows between the sides.
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(Canvas(r.left, r.top, r.right, r.bottom));
    if (r.right - r.left > 2 && r.bottom - r.top > 2)
        frame.addRect(Canvas(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    painter_.fillPath(frame, ToQColor(colour));
}

void QPainterSurface::SetPen(Rgb colour) { pen_ = ToQColor(colour); }

void QPainterSurface::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

// A line one canvas pixel wide through the middles of its end pixels; the end point's own pixel is
// left as the raster surface leaves it, save the half of it the line reaches into.
void QPainterSurface::LineTo(int x, int y)
{
    painter_.setPen(QPen(pen_, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(QPointF(penX_ + 0.5, penY_ + 0.5), QPointF(x + 0.5, y + 0.5));
    penX_ = x;
    penY_ = y;
}

void QPainterSurface::SetTextColour(Rgb colour) { textColour_ = ToQColor(colour); }
void QPainterSurface::SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
void QPainterSurface::SetBackgroundColour(Rgb colour) { backgroundColour_ = ToQColor(colour); }

// One line, top-aligned, clipped to the rectangle's columns and at least one full line high, as the
// raster surface draws it; a text that lies inside its rectangle is drawn without a clip.
void QPainterSurface::DrawText(std::u16string_view text, Rect r, TextAlign align)
{
    if (text.empty() || r.right <= r.left || r.bottom <= r.top) return;
    const QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF metrics(font_);
    const double width = metrics.horizontalAdvance(line);
    double x = r.left;
    if (align == TextAlign::Right) x = r.right - width;
    if (align == TextAlign::Centre) x = (r.left + r.right - width) / 2;
    const double bottom = std::max<double>(r.bottom, r.top + kChartFontPixels);
    const QRectF clip(r.left, r.top, r.right - r.left, bottom - r.top);

    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(QRectF(x, r.top, width, kChartFontPixels).intersected(clip), backgroundColour_);
    painter_.setPen(textColour_);
    const QPointF baseline(x, r.top + metrics.ascent());
    const bool inside = x >= r.left && x + width <= r.right && r.top + metrics.height() <= bottom;
    if (inside) {
        painter_.drawText(baseline, line);
        return;
    }
    painter_.save();
    painter_.setClipRect(clip, Qt::IntersectClip);
    painter_.drawText(baseline, line);
    painter_.restore();
}

const QImage* QPainterSurface::Bitmap(BitmapId id)
{
    std::optional<QImage>& slot = bitmaps_[static_cast<std::size_t>(BitmapSlot(id))];
    if (!slot) {
        QImage loaded = loader_(id);
        if (!loaded.isNull() && loaded.format() != QImage::Format_RGB32)
            loaded = loaded.convertToFormat(QImage::Format_RGB32);
        slot = std::move(loaded);
    }
    return slot->isNull() ? nullptr : &*slot;
}

// Each row's runs of one colour become one rectangle; a colour's rectangles one path, so that
// no seam shows between neighbouring pixels.
const QPainterSurface::InkPaths& QPainterSurface::Ink(BitmapId id, const QImage& source, int srcX, int srcY, int w,
                                                      int h)
{
    const auto key = std::make_tuple(static_cast<int>(id), srcX, srcY, w, h);
    if (const auto found = ink_.find(key); found != ink_.end()) return found->second;
    InkPaths paths;
    const QRect part = QRect(srcX, srcY, w, h).intersected(source.rect());
    const QRgb white = qRgb(255, 255, 255);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = part.left(); x <= part.right();) {
            const QRgb colour = row[x] | 0xff000000u;
            int end = x + 1;
            while (end <= part.right() && (row[end] | 0xff000000u) == colour) ++end;
            if (colour != white) {
                auto path =
                    std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return p.first.rgb() == colour; });
                if (path == paths.end()) {
                    paths.emplace_back(QColor::fromRgb(colour), QPainterPath());
                    path = paths.end() - 1;
                    path->second.setFillRule(Qt::WindingFill);
                }
                path->second.addRect(QRectF(x - srcX, y - srcY, end - x, 1));
            }
            x = end;
        }
    }
    return ink_.emplace(key, std::move(paths)).first->second;
}

bool QPainterSurface::CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y)
{
    const QImage* source = Bitmap(bitmap);
    if (!source) return false;
    if (w <= 0 || h <= 0) return true;
    for (const auto& [colour, path] : Ink(bitmap, *source, srcX, srcY, w, h))
        painter_.fillPath(path.translated(x, y), colour);
    return true;
}

}  // namespace twf
