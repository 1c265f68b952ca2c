#pragma once
// The chart as readable Traditional Chinese text for a terminal.

#include <string>

#include "model/chart_settings.h"
#include "model/chart_state.h"

namespace twf {

// `ok` says whether the birth moment converted; without it only the input is shown.
std::string FormatChartText(const ChartState& state, const ChartSettings& settings, bool ok);

}  // namespace twf
