#pragma once
// A click on the reading chart, in the reading chart's own terms: a palace's decade ages choose
// that decade, a year label the flowing year, a month label the month (each clicked again steps
// back to the level above it), a click elsewhere in a palace highlights it or clears its highlight,
// and a click on the centre clears the highlight or else steps one level back, as on the canvas.
// The changes go through the period selection's steps (view/period_selection.h), so both faces
// follow one rule; like a tap, a click says whether the chart must be repainted.

#include "model/chart_state.h"
#include "view/reading_display_list.h"
#include "view/tap_handler.h"

namespace twf {

enum class ReadingTarget : int16_t { None, Palace, DecadeRange, YearLabel, MonthLabel, Centre };

struct ReadingHit {
    ReadingTarget target = ReadingTarget::None;
    int16_t palace = -1;  // [-1, 11]
};

// What lies under (x, y) in a laid-out list (its own pixels).
ReadingHit HitReadingChart(const ReadingDisplayList& list, float x, float y) noexcept;

// Returns true when something changed. Allocates nothing.
bool HandleReadingClick(ChartState& state, const ReadingHit& hit,
                        const PeriodOperations& engine = kEnginePeriodOperations) noexcept;

}  // namespace twf
