#pragma once
// One line of --batch input to its line of JSON output: read the birth, resolve it to a
// Gregorian moment, recompute the chart and write it (or {"error":"…"} for a line that cannot
// be read), each object followed by its newline. Allocates nothing once the writer's buffer has
// held the lines.

#include <optional>
#include <string_view>

#include "cli/chart_json.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/message_box.h"

namespace twf {

// What every line of one batch shares; read by every thread, written by none.
struct BatchSettings {
    const ChartSettings* settings = nullptr;
    PresentMoment present;                 // the --now moment, converted once for the whole batch
    ChartState start;                      // each line's chart starts from it: the batch's birthplace and correction
    ChartFieldFilter filter;               // the keys asked for
    bool flights = true;                   // "flyingTransformations" is kept: only then are the flights computed
    std::optional<SystemTime> flowMoment;  // --flow, for the lines without a flow= word
    bool birthMomentKeys = false;          // the birth moment's keys, after "birthTime"
};

// One thread's own working state.
struct BatchLineWork {
    ChartState state;
    RecordingMessageBox messages;
    Flow flow;
    ChartFlights flights;
};

enum class BatchLineResult {
    Unreadable,    // {"error":"…"}: the line is not a birth, its date does not exist, or its flow cannot be had
    NotConverted,  // the chart's object with "ok":false: the calendar cannot convert the birth moment
    Charted,       // the chart's object with "ok":true
};

// Starts a thread's work on the batch's start state.
void StartBatchWork(const BatchSettings& batch, BatchLineWork& work) noexcept;

// Appends the line's object and a newline to `json`. The object carries the flights (when kept)
// and, for a line with a flow= word or else for the batch's flow moment, the flow of that moment;
// a flow moment the calendar cannot convert makes the line an error. A chart whose birth does not
// convert is written as it stands on the batch's start state, so that no line's output depends on
// the lines before it.
BatchLineResult ChartBatchLine(std::string_view line, const BatchSettings& batch, BatchLineWork& work,
                               ChartJsonWriter& json) noexcept;

}  // namespace twf
