#include "view/text_measure.h"

namespace twf {

bool IsWideCharacter(char16_t c) noexcept
{
    // From the CJK radicals up to the Hangul syllables, the compatibility ideographs, the vertical and
    // compatibility forms, the full-width forms, and the box and geometric shapes the marks use.
    return (c >= 0x2E80 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE6F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x25A0 && c <= 0x25FF) ||
           (c >= 0x2500 && c <= 0x257F);
}

float UniformTextMeasure::Advance(std::u16string_view text, int pixelSize) const noexcept
{
    float width = 0;
    // A supplementary ideograph is two surrogate halves of half an em each.
    for (char16_t c : text) width += IsWideCharacter(c) ? 1.0f : 0.5f;
    return width * static_cast<float>(pixelSize);
}

}  // namespace twf
