#pragma once
// One line of --batch input to its line of JSON output: read the birth, resolve it to a
// Gregorian moment, recompute the chart and write it (or {"error":"…"} for a line that cannot
// be read) with `json`, whose Text() then holds the line's object. Allocates nothing once `json`
// holds a chart.

#include <string_view>

#include "cli/chart_json.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"

namespace twf {

enum class BatchLineResult {
    Unreadable,    // {"error":"…"}: the line is not a birth, its date does not exist, or its flow cannot be had
    NotConverted,  // the chart's object with "ok":false: the calendar cannot convert the birth moment
    Charted,       // the chart's object with "ok":true
};

// The object carries the chart's flights and, for a line with a flow= word or else for a given
// `flowMoment`, the flow of that moment; a flow moment the calendar cannot convert makes the line
// an error. The birthplace and correction of `state` apply to every line; `birthMomentKeys` adds
// their keys to the object.
BatchLineResult ChartBatchLine(std::string_view line, ChartState& state, const ChartSettings& settings,
                               const Clock& clock, RecordingMessageBox& messages, const ChartFieldFilter& filter,
                               ChartJsonWriter& json, const SystemTime* flowMoment = nullptr,
                               bool birthMomentKeys = false);

}  // namespace twf
