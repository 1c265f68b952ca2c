#include "platform/qt/chart_text_measure.h"

#include <QFontMetricsF>
#include <QString>

#include "platform/qt/chart_font.h"

namespace twf {
namespace {

// The size texts are measured at; a large one, so that the advances carry no rounding.
constexpr int kMeasurePixels = 1000;
// Past this many texts the kept advances start again.
constexpr std::size_t kMaxKept = 4096;

}  // namespace

QFont PrintFont(int pixels)
{
    QFont font(ChartFontFamily());
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setStyleHint(QFont::Serif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

ChartTextMeasure::ChartTextMeasure() : font_(PrintFont(kMeasurePixels)) {}

double ChartTextMeasure::Advance(std::u16string_view text, double size) const
{
    const std::u16string key(text);
    auto found = advances_.find(key);
    if (found == advances_.end()) {
        if (advances_.size() >= kMaxKept) advances_.clear();
        const QString line = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        found = advances_.emplace(key, QFontMetricsF(font_).horizontalAdvance(line)).first;
    }
    return found->second * size / kMeasurePixels;
}

}  // namespace twf
