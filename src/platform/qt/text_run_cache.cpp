#include "platform/qt/text_run_cache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/qt/chart_font.h"

namespace twf {

TextRunCache& TextRunCache::ForScale(int scale, GlyphForms forms)
{
    static std::array<std::array<std::unique_ptr<TextRunCache>, 4>, 2> caches;
    const int s = std::clamp(scale, 1, 4);
    const auto f = static_cast<std::size_t>(forms == GlyphForms::Mainland ? 1 : 0);
    auto& cache = caches[f][static_cast<std::size_t>(s - 1)];
    if (!cache) cache.reset(new TextRunCache(s, forms == GlyphForms::Mainland ? forms : GlyphForms::Taiwan));
    return *cache;
}

TextRunCache::TextRunCache(int scale, GlyphForms forms) : scale_(scale), forms_(forms), font_(ChartFont(scale, forms))
{
}

namespace {

// Ink at least this opaque counts when a run is measured; fainter edge pixels are only clipped.
constexpr int kInkAlpha = 128;
// A scaled run may shrink to this share of the scaled font size to fit its box.
constexpr int kSmallestFontPercent = 70;

QRect InkBounds(const QImage& ink, int minAlpha)
{
    int left = ink.width(), top = ink.height(), right = -1, bottom = -1;
    for (int y = 0; y < ink.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        for (int x = 0; x < ink.width(); ++x) {
            if (qAlpha(row[x]) < minAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The text drawn with its origin `margin` columns in and its top at the image's top.
QImage RenderLine(const QString& line, const QFont& font, QRgb colour, int width, int height, int margin,
                  bool antialias)
{
    QImage ink(width, height, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::TextAntialiasing, antialias);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(QPoint(margin, QFontMetrics(font).ascent()), line);
    return ink;
}

// Where the ink of `drawn` (bounds `ink`) goes inside `box`, which it fits: the shift that lays
// most of it over the scale-1 footprint enlarged, so its strokes stand where they stand at scale 1
// and keep off what lies beside them there.
QPoint BestPlace(const QImage& drawn, const QRect& ink, const QRect& box, const QImage& footprint, int scale)
{
    QPoint best(box.x() + (box.width() - ink.width()) / 2 - ink.x(),
                box.y() + (box.height() - ink.height()) / 2 - ink.y());
    long bestScore = 0;
    bool first = true;
    for (int top = box.y(); top + ink.height() <= box.bottom() + 1; ++top)
        for (int left = box.x(); left + ink.width() <= box.right() + 1; ++left) {
            long score = 0;
            for (int y = 0; y < ink.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(ink.y() + y));
                const int fy = (top + y - box.y()) / scale;
                const auto* under = reinterpret_cast<const QRgb*>(footprint.constScanLine(fy));
                for (int x = 0; x < ink.width(); ++x) {
                    const int alpha = qAlpha(row[ink.x() + x]);
                    if (alpha == 0) continue;
                    score += qAlpha(under[(left + x - box.x()) / scale]) ? alpha : -alpha;
                }
            }
            if (first || score > bestScore) {
                best = QPoint(left - ink.x(), top - ink.y());
                bestScore = score;
                first = false;
            }
        }
    return best;
}

}  // namespace

// At scale 1 the run is the text as Qt draws it. At a larger scale the run keeps to the box its
// ink has at scale 1, enlarged: the font is the largest (from N × 12 pixels down) whose ink fits
// that box, the ink is centred in it and whatever still reaches out is cut off. So a scaled chart
// never paints text over a grid line or a neighbour that the scale-1 chart leaves clear, and the
// advance is the scale-1 advance enlarged, so aligned texts line up as they do at scale 1.
const TextRun& TextRunCache::Get(std::u16string_view text, QRgb colour)
{
    if (const auto found = runs_.find(KeyView{colour, text}); found != runs_.end()) return found->second;
    if (runs_.size() >= kMaxRuns) runs_.clear();

    const QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font_);
    TextRun run;
    run.ascent = metrics.ascent();
    // Room on both sides for ink that reaches past the advance.
    const int margin = 2 * scale_;
    run.margin = margin;
    const int height = std::max(metrics.height(), kChartFontPixels * scale_);
    if (scale_ == 1) {
        run.advance = metrics.horizontalAdvance(line);
        run.ink = RenderLine(line, font_, colour, std::max(run.advance, 1) + 2 * margin, height, margin, false);
        return runs_.emplace(Key{colour, std::u16string(text)}, std::move(run)).first->second;
    }

    // The scale-1 box, in this scale's pixels and in the coordinates of this run's image.
    QRect box;
    QImage footprint;  // the scale-1 ink, one pixel per canvas pixel, at the box's top left
    {
        const TextRun& base = ForScale(1, forms_).Get(text, colour);
        run.advance = base.advance * scale_;
        const QRect ink = InkBounds(base.ink, 1);
        if (!ink.isEmpty()) {
            box = QRect((ink.x() - base.margin) * scale_ + margin, ink.y() * scale_, ink.width() * scale_,
                        ink.height() * scale_);
            footprint = base.ink.copy(ink);
        }
    }
    const int width = std::max(run.advance, 1) + 2 * margin;
    run.ink = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    run.ink.fill(Qt::transparent);
    if (!box.isEmpty()) {
        QFont font = font_;
        const int largest = kChartFontPixels * scale_;
        const int smallest = largest * kSmallestFontPercent / 100;
        QImage drawn;
        QRect ink;
        for (int pixels = largest; pixels >= smallest; --pixels) {
            font.setPixelSize(pixels);
            drawn = RenderLine(line, font, colour, width, height, margin, true);
            ink = InkBounds(drawn, kInkAlpha);
            if (ink.isEmpty() || (ink.width() <= box.width() && ink.height() <= box.height())) break;
        }
        if (!ink.isEmpty()) {
            const QPoint shift = BestPlace(drawn, ink, box, footprint, scale_);
            QPainter painter(&run.ink);
            painter.setClipRect(box);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(shift, drawn);
        }
    }
    return runs_.emplace(Key{colour, std::u16string(text)}, std::move(run)).first->second;
}

}  // namespace twf
