#pragma once
// The keyboard on either face of the chart: the arrow keys move the highlighted palace over the
// ring as the palaces lie on the screen (an arrow towards the centre crosses it to the palace on the
// far side; the first arrow highlights the life palace), Enter steps the highlighted palace down a
// period level as a tap on its stem and branch would (its decade, then its year, then its month),
// and Backspace steps one level back, and at the natal level clears the highlight. Like a tap it
// changes only the selection and says whether the chart must be repainted.

#include "model/chart_state.h"
#include "view/tap_handler.h"

namespace twf {

enum class ChartKey : int16_t { Left, Right, Up, Down, Enter, Back };

// The palace an arrow leads to from `palace` (-1: the life palace's cell is the start).
int PalaceAfterArrow(int palace, ChartKey arrow) noexcept;  // [0, 11]

// Returns true when something changed. Allocates nothing.
bool HandleChartKey(ChartState& state, ChartKey key, const PeriodOperations& engine = kEnginePeriodOperations) noexcept;

}  // namespace twf
