#pragma once
// Dialog-unit rectangles of the handheld's templates, converted to pixels with a horizontal base
// of 7 and a vertical base of 14 (x px = dlu × 7 / 4, y px = dlu × 14 / 8), times the window's
// integer scale factor.

#include <QRect>

namespace twf {

constexpr int DluToPixelsX(int dlu) { return dlu * 7 / 4; }
constexpr int DluToPixelsY(int dlu) { return dlu * 14 / 8; }

inline QRect DluRect(int x, int y, int width, int height, int scale = 1)
{
    return QRect(DluToPixelsX(x) * scale, DluToPixelsY(y) * scale, DluToPixelsX(width) * scale,
                 DluToPixelsY(height) * scale);
}

}  // namespace twf
