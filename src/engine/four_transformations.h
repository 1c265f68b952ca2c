#pragma once
// The marks a listed star carries: its natal transformation (四化) and its brightness (廟旺).

#include <cstdint>

#include "model/chart_settings.h"

namespace twf {

// The transformation (StarId 28 化祿 … 31 化忌) that `stem` gives star `id`, or -1: the first
// column of that stem's row of fourTransformations that holds the star.
int16_t TransformationOf(const ChartSettings& settings, int id, int stem) noexcept;

// Brightness level 0..8 of star `id` (0..70) at position `p` in the table in force, or -1.
int16_t BrightnessOf(const ChartSettings& settings, int id, int p) noexcept;

}  // namespace twf
