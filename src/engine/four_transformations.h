#pragma once
// The marks a listed star carries: its natal transformation (四化) and its brightness (廟旺).

#include <cstdint>

#include "model/chart_settings.h"
#include "model/vocabulary.h"

namespace twf {

// The transformation (StarId 28 化祿 … 31 化忌) that `stem` gives star `id`, or -1: the first
// column of that stem's row of fourTransformations that holds the star.
// Inline: every star placement asks it.
inline int16_t TransformationOf(const ChartSettings& settings, int id, int stem) noexcept
{
    if (stem < 0 || stem >= kStemCount) return -1;
    const auto& row = settings.fourTransformations[static_cast<std::size_t>(stem)];
    // 化祿, 化權, 化科, 化忌 in column order; the first column naming the star wins.
    return row[0] == id   ? star::HuaLu
           : row[1] == id ? star::HuaQuan
           : row[2] == id ? star::HuaKe
           : row[3] == id ? star::HuaJi
                          : int16_t{-1};
}

// Brightness level 0..8 of star `id` (0..70) at position `p` in the table in force, or -1.
int16_t BrightnessOf(const ChartSettings& settings, int id, int p) noexcept;

}  // namespace twf
