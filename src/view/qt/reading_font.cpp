#include "view/qt/reading_font.h"

#include <QChar>
#include <QString>

#include <algorithm>

#include "platform/qt/chart_font.h"

namespace twf {

QStringList ReadingFontFamilies(GlyphForms forms) { return {ChartFontFamily(forms), QStringLiteral("DejaVu Serif")}; }

QFont ReadingFont(int pixelSize, bool bold, GlyphForms forms)
{
    QFont font;
    font.setFamilies(ReadingFontFamilies(forms));
    font.setPixelSize(std::max(1, pixelSize));
    font.setStyleHint(QFont::Serif);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setKerning(false);
    font.setBold(bold);
    return font;
}

// One pixel size: its metrics and the advances of the characters met so far, in a small open table.
struct QtTextMeasure::Size {
    explicit Size(int pixelSize) : metrics(ReadingFont(pixelSize)) {}

    static constexpr std::size_t kSlots = 2048;  // a power of two, far more than a chart's characters
    QFontMetricsF metrics;
    std::array<char16_t, kSlots> keys{};  // 0: empty
    std::array<float, kSlots> advances{};
    std::size_t used = 0;

    float AdvanceOf(char16_t c)
    {
        std::size_t slot = (static_cast<std::size_t>(c) * 2654435761u) & (kSlots - 1);
        while (keys[slot] != 0 && keys[slot] != c) slot = (slot + 1) & (kSlots - 1);
        if (keys[slot] == c) return advances[slot];
        const float advance = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
        if (used < kSlots / 2) {  // past half full, measure without keeping
            keys[slot] = c;
            advances[slot] = advance;
            ++used;
        }
        return advance;
    }
};

QtTextMeasure::QtTextMeasure() = default;
QtTextMeasure::~QtTextMeasure() = default;

QtTextMeasure::Size& QtTextMeasure::SizeOf(int pixelSize) const
{
    const int size = std::clamp(pixelSize, 1, kMaxSize);
    auto& slot = sizes_[static_cast<std::size_t>(size)];
    if (!slot) slot = std::make_unique<Size>(size);
    return *slot;
}

float QtTextMeasure::Advance(std::u16string_view text, int pixelSize) const noexcept
{
    Size& size = SizeOf(pixelSize);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A character beyond the Basic Multilingual Plane is measured whole, each time.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            width += static_cast<float>(size.metrics.horizontalAdvance(QString::fromUtf16(text.data() + i, 2)));
            ++i;
            continue;
        }
        if (c == 0) continue;
        width += size.AdvanceOf(c);
    }
    return width;
}

float QtTextMeasure::Ascent(int pixelSize) const noexcept
{
    return static_cast<float>(SizeOf(pixelSize).metrics.ascent());
}

const QtTextMeasure& QtTextMeasure::Shared()
{
    static const QtTextMeasure measure;
    return measure;
}

}  // namespace twf
