#pragma once
// The regions of the two bitmap resources the chart copies from, and the routine that writes small
// numbers with the digit glyphs.

#include <string_view>

#include "platform/surface.h"

namespace twf {

// GlyphStrip (resource 171), 526×8: twelve month labels, two digit sets, one highlight block.
struct GlyphStrip {
    static constexpr int width = 526;
    static constexpr int height = 8;
    static constexpr int monthLabelX = 0;  // label m (0 = 正月 … 11 = 十二月) at 32·m
    static constexpr int monthLabelWidth = 32;
    static constexpr int monthLabelHeight = 8;
    static constexpr int blueDigitsX = 383;   // glyph d at 383 + 5·d
    static constexpr int blackDigitsX = 439;  // glyph d at 439 + 5·d
    static constexpr int digitWidth = 5;
    static constexpr int digitHeight = 7;
    static constexpr int dashGlyph = 10;    // "-" and any other non-digit
    static constexpr int highlightX = 494;  // 32×8 of pure green
};

// ZiDouGlyph (resource 169), 8×8: 斗 in orange.
struct ZiDouGlyph {
    static constexpr int size = 8;
};

enum class DigitSet : int16_t { Blue, Black };

// Copies one glyph per character of `text` to (x + 5·j, y): the digit for "0".."9", the dash
// glyph for anything else, or nothing for a non-digit when `skipNonDigits`. Stops at the first
// copy that fails and returns false then (the bitmap could not be loaded).
bool DrawGlyphDigits(Surface& surface, std::u16string_view text, int x, int y, DigitSet set,
                     bool skipNonDigits = false);

}  // namespace twf
