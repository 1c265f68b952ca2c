// Cell origins, star places and grid outlines of the palace grid.

#include "view/chart_geometry.h"

namespace twf {

// By position: 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥. The ring runs clockwise from the bottom
// row: 寅 丑 子 亥 at the bottom, 巳 午 未 申 at the top.
const std::array<Point, 12> cellOrigin{{
    {121, 206},
    {62, 206},
    {3, 206},
    {3, 145},
    {3, 84},
    {3, 23},
    {62, 23},
    {121, 23},
    {180, 23},
    {180, 84},
    {180, 145},
    {180, 206},
}};

const std::array<Point, 7> starSlot{{
    {43, -1},
    {30, -1},
    {17, -1},
    {4, -1},
    {30, 24},
    {17, 24},
    {4, 24},
}};

// Outlined in this order with a 1-pixel border inside each: the lines x = 1, 60, 178, 237 and
// y = 22, 83, 205, 266 in full, x = 119 through the top and bottom rows, y = 144 through the left
// and right columns.
const std::array<Rect, 6> gridOutlines{{
    {1, 83, 238, 206},
    {60, 22, 179, 267},
    {1, 144, 61, 267},
    {178, 22, 238, 145},
    {1, 22, 120, 84},
    {119, 205, 238, 267},
}};

}  // namespace twf
