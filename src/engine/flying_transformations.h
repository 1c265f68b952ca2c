#pragma once
// 宮干四化: the four transformations that a stem sends out (化祿 化權 化科 化忌, by the
// four-transformation table of the settings) and the palaces they land in; for every palace the
// flights of its own stem, with 自化 and the palace its 化忌 strikes. Plain values, nothing
// allocated.

#include <array>
#include <cstdint>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"

namespace twf {

// One entry for each of the four transformations, in table order: entry k stands for the mark
// star::HuaLu + k (化祿 化權 化科 化忌).
using FourStars = std::array<int16_t, kTransformationCount>;
inline constexpr std::size_t kJiEntry = star::HuaJi - star::HuaLu;
inline constexpr FourStars kNoFourStars{-1, -1, -1, -1};

// What one stem transforms: the star of each transformation and the palace it stands in.
struct StemTransformations {
    FourStars stars = kNoFourStars;    // StarId 0..26, -1
    FourStars targets = kNoFourStars;  // [-1, 11]: -1 when the star is not on the chart
};

// The flights of one palace: its stem's four transformations, 自化 and 忌沖.
struct PalaceFlights {
    int16_t palace = -1;                            // [-1, 11]
    int16_t stem = -1;                              // stem index (庚 first), -1
    FourStars stars = kNoFourStars;                 // StarId, -1
    FourStars targets = kNoFourStars;               // [-1, 11]
    std::array<bool, kTransformationCount> self{};  // 自化: the star stands in the palace itself
    int16_t strikes = -1;                           // 忌沖: the palace opposite the 化忌 target, -1
};

using ChartFlights = std::array<PalaceFlights, kPalaceCount>;

// The four stars that `stem` (0..9, 庚 first) transforms and where they stand on the chart; a stem
// outside 0..9 transforms nothing.
StemTransformations TransformationsOfStem(const ChartState& state, const ChartSettings& settings, int stem) noexcept;

// The flights of palace `p` (0..11) by its stem `palaceStem[p]`; a position outside 0..11 gives
// no flights.
PalaceFlights FlightsOfPalace(const ChartState& state, const ChartSettings& settings, int p) noexcept;

// The flights of all twelve palaces, by position.
void ComputeFlights(const ChartState& state, const ChartSettings& settings, ChartFlights& flights) noexcept;

// The palace across the chart from `p`; -1 for -1.
constexpr int16_t OppositePalace(int p) noexcept
{
    return p < 0 || p >= kPalaceCount ? int16_t{-1} : static_cast<int16_t>((p + 6) % kPalaceCount);
}

}  // namespace twf
