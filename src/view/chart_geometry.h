#pragma once
// Pixel geometry of the chart shared by the painter and the tap handling: the cell origins of the
// twelve palaces and the items of a cell as offsets from its origin.

#include <array>
#include <cstdint>

#include "platform/surface.h"

namespace twf {

struct Point {
    int16_t x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Origin of each palace cell by position (子 first); every item of a cell is offset from it.
extern const std::array<Point, 12> cellOrigin;
// The seven star places of a cell: the top row right to left, then the second row right to left.
extern const std::array<Point, 7> starSlot;
// The six outlines that together draw the grid lines.
extern const std::array<Rect, 6> gridOutlines;

// Offsets of the other items of a cell.
struct CellItems {
    static constexpr Point stem{45, 33};
    static constexpr Point branch{45, 45};
    static constexpr Point palaceName{0, 45};
    static constexpr Point ziDouMark{47, 26};
    static constexpr Point monthLabel{12, 50};
    static constexpr int digitStripX = 11;  // plus ((7 - n) * 5) / 2 for n glyphs
    static constexpr int digitStripY = 51;
    static constexpr int digitStripGlyphs = 7;
    static constexpr int markDy = 12;  // the mark under a star
    static constexpr int boxTop = 14;  // box behind a transformation mark, from the star's place
    static constexpr int boxSize = 11;
    static constexpr int markedSlots = 6;  // slots 0..5 carry a mark; slot 6 a name only
    static constexpr Rect monthFrame{-2, -1, 58, 61};
};

// The chart as a picture to share: the grid with the one-pixel margin the painter leaves round it
// (row 21, the columns 0 and 238, row 267), without the button strip above and the blank foot below.
inline constexpr Rect kChartPictureRect{0, 21, 239, 268};

// The inner square that holds the centre panel.
inline constexpr Rect kCentreSquare{60, 83, 179, 206};

}  // namespace twf
