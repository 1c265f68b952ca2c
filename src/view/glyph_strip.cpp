#include "view/glyph_strip.h"

namespace twf {

bool DrawGlyphDigits(Surface& surface, std::u16string_view text, int x, int y, DigitSet set, bool skipNonDigits)
{
    const int setX = set == DigitSet::Blue ? GlyphStrip::blueDigitsX : GlyphStrip::blackDigitsX;
    for (std::size_t j = 0; j < text.size(); ++j) {
        const char16_t c = text[j];
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && skipNonDigits) continue;
        const int glyph = digit ? c - u'0' : GlyphStrip::dashGlyph;
        if (!surface.CopyBitmapAnd(BitmapId::GlyphStrip, setX + GlyphStrip::digitWidth * glyph, 0,
                                   GlyphStrip::digitWidth, GlyphStrip::digitHeight,
                                   x + GlyphStrip::digitWidth * static_cast<int>(j), y))
            return false;
    }
    return true;
}

}  // namespace twf
