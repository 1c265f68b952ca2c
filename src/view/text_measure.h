#pragma once
// How wide a text is in the reading chart's font, which the layout needs to place its runs. The
// window side measures with the real font (view/qt/qt_text_measure.h); UniformTextMeasure stands
// in where there is no font: every wide character (CJK, full-width forms) one em, every other one
// half an em, as the chart's Ming face draws them.

#include <string_view>

namespace twf {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of `text` on one line at `pixelSize` pixels, in pixels.
    virtual float Advance(std::u16string_view text, int pixelSize) const noexcept = 0;
};

// Whether a character is drawn one em wide: CJK ideographs and symbols, full-width forms.
bool IsWideCharacter(char16_t c) noexcept;

class UniformTextMeasure final : public TextMeasure {
public:
    float Advance(std::u16string_view text, int pixelSize) const noexcept override;
};

}  // namespace twf
