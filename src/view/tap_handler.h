#pragma once
// A tap (mouse release) on the chart at view coordinates: highlights palaces, steps natal →
// decade → year → month and back, returns to the natal chart from a name corner, and toggles
// ages and calendar years on the digit strips. It changes only the selection fields of the chart
// state and says whether the view needs a repaint.

#include "model/chart_state.h"

namespace twf {

// The engine's period operations a tap may run; tests put counting ones in their place.
struct PeriodOperations {
    void (*computeDecadeYears)(ChartState&) noexcept;
    void (*computeYearMonths)(ChartState&) noexcept;
    void (*placeYearSeries)(ChartState&) noexcept;
};

extern const PeriodOperations kEnginePeriodOperations;

// Returns true when something changed (and the whole view must be repainted). Allocates nothing.
bool HandleTap(ChartState& state, int x, int y, const PeriodOperations& engine = kEnginePeriodOperations) noexcept;

}  // namespace twf
