#pragma once
// The chart's system font, chosen here and nowhere else: AR PL UMing TW (fonts-arphic-uming), a
// crisp Ming-style face whose line height at 12 pixels is exactly 12 pixels (ascent 11, descent 1
// with the Debian package). At the window's scale factor N the font is N × 12 pixels; at scale 1
// it is drawn without antialiasing, as on the handheld's screen.

#include <QFont>
#include <QString>

namespace twf {

inline constexpr int kChartFontPixels = 12;  // line height at scale 1

QString ChartFontFamily();
// Whether fontconfig knows the chart font; without it Qt substitutes a CJK face of its choice.
bool ChartFontInstalled();
QFont ChartFont(int scale);  // scale [1, 4]

}  // namespace twf
