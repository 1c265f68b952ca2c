#include "platform/qt/text_run_cache.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/qt/chart_font.h"

namespace twf {

TextRunCache& TextRunCache::ForScale(int scale)
{
    static std::array<std::unique_ptr<TextRunCache>, 4> caches;
    const int s = std::clamp(scale, 1, 4);
    auto& cache = caches[static_cast<std::size_t>(s - 1)];
    if (!cache) cache.reset(new TextRunCache(s));
    return *cache;
}

TextRunCache::TextRunCache(int scale) : scale_(scale), font_(ChartFont(scale)) {}

const TextRun& TextRunCache::Get(std::u16string_view text, QRgb colour)
{
    if (const auto found = runs_.find(KeyView{colour, text}); found != runs_.end()) return found->second;
    if (runs_.size() >= kMaxRuns) runs_.clear();

    const QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font_);
    TextRun run;
    run.advance = metrics.horizontalAdvance(line);
    run.ascent = metrics.ascent();
    // Room on both sides for ink that reaches past the advance.
    const int margin = 2 * scale_;
    run.margin = margin;
    const int height = std::max(metrics.height(), kChartFontPixels * scale_);
    run.ink = QImage(std::max(run.advance, 1) + 2 * margin, height, QImage::Format_ARGB32_Premultiplied);
    run.ink.fill(Qt::transparent);
    {
        QPainter painter(&run.ink);
        painter.setRenderHint(QPainter::TextAntialiasing, scale_ > 1);
        painter.setFont(font_);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(QPoint(margin, run.ascent), line);
    }
    return runs_.emplace(Key{colour, std::u16string(text)}, std::move(run)).first->second;
}

}  // namespace twf
