#pragma once
// The placement core: palaces, bureau, stars, transformations, periods, life stages and series.
// None of these allocates.

#include <cstdint>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/message_box.h"

namespace twf {

// Places the whole chart from the calendar fields of `state`; returns the chart to the natal level.
void PlaceChart(ChartState& state, const ChartSettings& settings, MessageBox& messages) noexcept;

// For the selected decade: the age, year, stem and branch of the year at each position.
void ComputeDecadeYears(ChartState& state) noexcept;
// For the selected flowing year: its months, their stems and branches, and its leap month.
void ComputeYearMonths(ChartState& state) noexcept;
// The 將星 and 歲建 series, following the selected flowing year when there is one.
void PlaceYearSeries(ChartState& state) noexcept;

// Puts star `id` (0..70) into position `p` with its natal transformation and appends it to that
// palace's list while the list has room. A minor star (32..70) switched off in showStar is left
// out entirely. The four transformation marks (28..31), other ids and positions out of range are
// ignored.
void PlaceStar(ChartState& state, const ChartSettings& settings, int id, int p) noexcept;
}  // namespace twf
