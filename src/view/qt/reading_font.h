#pragma once
// The reading chart's font: the chart's Ming face (AR PL UMing TW, which has both the traditional
// and the simplified characters, or its mainland glyph forms, AR PL UMing CN, for a chart in
// simplified characters) at any pixel size, antialiased, and what the layout needs to know of it:
// the advance of a text, measured once per character and size and kept (both forms advance alike).

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <array>
#include <memory>

#include "platform/qt/chart_font.h"
#include "view/text_measure.h"

namespace twf {

// The faces the reading chart and the printed sheet draw text from: the Ming face, then DejaVu Serif
// (fonts-dejavu-core) for a character the Ming face lacks, such as the minus sign of "−8分".
QStringList ReadingFontFamilies(GlyphForms forms);

// The font at `pixelSize`; bold is drawn by thickening the strokes.
QFont ReadingFont(int pixelSize, bool bold = false, GlyphForms forms = GlyphForms::Taiwan);

class QtTextMeasure final : public TextMeasure {
public:
    QtTextMeasure();
    ~QtTextMeasure() override;

    float Advance(std::u16string_view text, int pixelSize) const noexcept override;
    // The baseline's distance from the top of a line of `pixelSize`.
    float Ascent(int pixelSize) const noexcept;

    // The one measure of the program's reading charts.
    static const QtTextMeasure& Shared();

private:
    struct Size;
    Size& SizeOf(int pixelSize) const;

    static constexpr int kMaxSize = 512;
    mutable std::array<std::unique_ptr<Size>, kMaxSize + 1> sizes_;
};

}  // namespace twf
