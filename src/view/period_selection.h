#pragma once
// The steps of the period selection (natal → decade → year → month and back), one rule for the
// canvas's taps, the keyboard and the reading chart's clicks. Each step changes only the selection
// fields of the chart state and runs the engine operation its new level needs; the caller then
// places the year series once (as a tap does) and repaints. Each returns whether it changed
// anything.

#include "model/chart_state.h"
#include "view/tap_handler.h"

namespace twf {

// The decade at palace p (level 1), from any level; the year is cleared.
bool ChooseDecade(ChartState& state, int p, const PeriodOperations& engine) noexcept;
// The year of the chosen decade that lies at p (level 2); nothing without a decade or where p holds
// none of its years.
bool ChooseYear(ChartState& state, int p, const PeriodOperations& engine) noexcept;
// The month of the chosen year that lies at p (level 3); nothing without a year.
bool ChooseMonth(ChartState& state, int p) noexcept;
// One level down at p, as a tap on its stem-and-branch column: the decade at the natal level, then
// the year (where p holds one), then the month.
bool StepPeriodDown(ChartState& state, int p, const PeriodOperations& engine) noexcept;
// One level back: the month's level to the year's, the year's to the decade's (the year cleared),
// the decade's to the natal chart (decade and year cleared); nothing at the natal level.
bool StepPeriodBack(ChartState& state) noexcept;
// Straight back to the natal chart, the highlight cleared too; nothing at the natal level.
bool ReturnToNatal(ChartState& state) noexcept;

}  // namespace twf
