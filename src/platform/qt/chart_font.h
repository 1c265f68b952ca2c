#pragma once
// The chart's system font, chosen here and nowhere else: AR PL UMing TW (fonts-arphic-uming), a
// crisp Ming-style face whose line height at 12 pixels is exactly 12 pixels (ascent 11, descent 1
// with the Debian package). At the window's scale factor N the font is N × 12 pixels; at scale 1
// it is drawn without antialiasing, as on the handheld's screen. Texts in simplified characters
// take the same face's mainland glyph shapes, AR PL UMing CN, of the same metrics.

#include <QFont>
#include <QString>

#include <cstdint>

namespace twf {

inline constexpr int kChartFontPixels = 12;  // line height at scale 1

// Whose glyph shapes the font draws: Taiwan's standard forms (the default) or the mainland's.
enum class GlyphForms : int16_t { Taiwan = 0, Mainland = 1 };

QString ChartFontFamily(GlyphForms forms = GlyphForms::Taiwan);
// Whether fontconfig knows the chart font; without it Qt substitutes a CJK face of its choice.
bool ChartFontInstalled(GlyphForms forms = GlyphForms::Taiwan);
QFont ChartFont(int scale, GlyphForms forms = GlyphForms::Taiwan);  // scale [1, 4]

}  // namespace twf
