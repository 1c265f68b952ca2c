#include "platform/qt/qimage_surface.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdlib>

#include "platform/qt/bitmaps.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/qt_colour.h"
#include "platform/qt/text_run_cache.h"

namespace twf {
namespace {

int BitmapSlot(BitmapId id) { return id == BitmapId::ZiDouGlyph ? 0 : 1; }

}  // namespace

QImageSurface::QImageSurface(QImage& image, int scale, BitmapLoader loader)
    : QImageSurface(image, scale, GlyphForms::Taiwan, std::move(loader))
{
}

QImageSurface::QImageSurface(QImage& image, int scale, GlyphForms forms, BitmapLoader loader)
    : image_(image),
      scale_(std::clamp(scale, kMinScale, kMaxScale)),
      forms_(forms),
      loader_(loader ? std::move(loader)
                     : BitmapLoader([](BitmapId id) { return LoadBitmapResource(static_cast<int>(id)); }))
{
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, scale_ > 1);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QImageSurface::~QImageSurface()
{
    if (painter_.isActive()) painter_.end();
}

void QImageSurface::FillCanvas(int left, int top, int right, int bottom, const QColor& colour)
{
    if (right <= left || bottom <= top || !painter_.isActive()) return;
    painter_.fillRect(QRect(left * scale_, top * scale_, (right - left) * scale_, (bottom - top) * scale_), colour);
}

void QImageSurface::FillRect(Rect r, Rgb colour) { FillCanvas(r.left, r.top, r.right, r.bottom, ToQColor(colour)); }

void QImageSurface::FrameRect(Rect r, Rgb colour)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    const QColor c = ToQColor(colour);
    FillCanvas(r.left, r.top, r.right, r.top + 1, c);        // top row
    FillCanvas(r.left, r.bottom - 1, r.right, r.bottom, c);  // bottom row
    FillCanvas(r.left, r.top, r.left + 1, r.bottom, c);      // left column
    FillCanvas(r.right - 1, r.top, r.right, r.bottom, c);    // right column
}

void QImageSurface::SetPen(Rgb colour) { pen_ = ToQColor(colour); }

void QImageSurface::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

// Bresenham's line from the current point towards (x, y): every pixel but the end point, each a
// scale × scale block, so a scaled line looks like the 1-pixel line enlarged.
void QImageSurface::LineTo(int x, int y)
{
    const int dx = std::abs(x - penX_), sx = penX_ < x ? 1 : -1;
    const int dy = -std::abs(y - penY_), sy = penY_ < y ? 1 : -1;
    int err = dx + dy;
    int px = penX_, py = penY_;
    while (px != x || py != y) {
        FillCanvas(px, py, px + 1, py + 1, pen_);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
    penX_ = x;
    penY_ = y;
}

void QImageSurface::SetTextColour(Rgb colour) { textColour_ = ToQColor(colour); }
void QImageSurface::SetBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
void QImageSurface::SetBackgroundColour(Rgb colour) { backgroundColour_ = ToQColor(colour); }

// One line, top-aligned, clipped to the rectangle's columns. Vertically the clip reaches at least
// one full line below the top, so a rectangle lower than the font never loses the glyphs' bottom
// row. An opaque background fills the text's cell of the 12-pixel line, as on the handheld, even
// where the scaled font reports a taller line.
void QImageSurface::DrawText(std::u16string_view text, Rect r, TextAlign align)
{
    if (text.empty() || r.right <= r.left || r.bottom <= r.top || !painter_.isActive()) return;
    const TextRun& run = TextRunCache::ForScale(scale_, forms_).Get(text, textColour_.rgb());
    const int cellHeight = kChartFontPixels * scale_;
    const int lineHeight = std::max(run.ink.height(), cellHeight);
    const int width = run.advance;

    const int left = r.left * scale_, right = r.right * scale_, top = r.top * scale_;
    const int bottom = std::max(r.bottom * scale_, top + lineHeight);
    int x = left;
    if (align == TextAlign::Right) x = right - width;
    if (align == TextAlign::Centre) x = (left + right - width) / 2;

    const QRect clip(left, top, right - left, bottom - top);
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(QRect(x, top, width, cellHeight).intersected(clip), backgroundColour_);
    const QPoint origin(x - run.margin, top);
    const QRect target = QRect(origin, run.ink.size()).intersected(clip);
    if (!target.isEmpty()) painter_.drawImage(target.topLeft(), run.ink, target.translated(-origin));
}

const QImage* QImageSurface::Bitmap(BitmapId id)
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

bool QImageSurface::CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y)
{
    const QImage* source = Bitmap(bitmap);
    if (!source) return false;
    if (w <= 0 || h <= 0 || !painter_.isActive()) return true;
    // Antialiasing and smooth scaling stay off for the surface's whole life; only the raster
    // operation changes, and it is put back without saving the whole painter state.
    painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter_.drawImage(QRect(x * scale_, y * scale_, w * scale_, h * scale_), *source, QRect(srcX, srcY, w, h));
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

}  // namespace twf
