#pragma once
// The chart as readable Traditional Chinese text for a terminal.

#include <string>

#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"

namespace twf {

// `ok` says whether the birth moment converted; without it only the input is shown. The palaces
// are followed by their flights (宮干四化) and, for a valid `flow`, one line per level of it.
std::string FormatChartText(const ChartState& state, const ChartSettings& settings, bool ok,
                            const Flow* flow = nullptr);

}  // namespace twf
