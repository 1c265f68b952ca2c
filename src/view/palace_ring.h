#pragma once
// The twelve palaces on a 4×4 grid around the centre's 2×2 square, as every chart face lays them
// out: the top row reads 巳 午 未 申, the bottom row 寅 丑 子 亥, the left column 辰 above 卯 and the
// right column 酉 above 戌, so the ring runs clockwise from 子 in branch order.

#include <array>
#include <cstdint>

namespace twf {

struct RingCell {
    int8_t column = 0, row = 0;  // [0, 3]
};

// The cell of each palace by position (子 first).
inline constexpr std::array<RingCell, 12> kRingCells{{
    {2, 3},
    {1, 3},
    {0, 3},
    {0, 2},
    {0, 1},
    {0, 0},
    {1, 0},
    {2, 0},
    {3, 0},
    {3, 1},
    {3, 2},
    {3, 3},
}};

// The palace in a cell of the grid; -1 for the centre and outside the grid.
constexpr int PalaceInCell(int column, int row) noexcept
{
    for (int p = 0; p < 12; ++p)
        if (kRingCells[static_cast<std::size_t>(p)].column == column &&
            kRingCells[static_cast<std::size_t>(p)].row == row)
            return p;
    return -1;
}

}  // namespace twf
