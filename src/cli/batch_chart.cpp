#include "cli/batch_chart.h"

#include "cli/birth_request.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/recompute.h"

namespace twf {

BatchLineResult ChartBatchLine(std::string_view line, ChartState& state, const ChartSettings& settings,
                               const Clock& clock, RecordingMessageBox& messages, const ChartFieldFilter& filter,
                               ChartJsonWriter& json, const SystemTime* flowMoment, bool birthMomentKeys)
{
    std::string_view error;
    const std::optional<BirthRequest> request = ParseBatchLine(line, error);
    if (!request) {
        json.Error(error);
        return BatchLineResult::Unreadable;
    }
    SystemTime birth;
    if (const ResolveOutcome outcome = ResolveBirth(*request, birth); outcome != ResolveOutcome::Ok) {
        json.Error(outcome == ResolveOutcome::NoSuchDate ? "no such Gregorian date" : "no such lunar date");
        return BatchLineResult::Unreadable;
    }
    messages.Clear();
    state.birthTime = birth;
    state.gender = request->gender;
    state.boardMode = request->boardMode;
    state.personName.clear();
    state.compoundSurname = 0;
    const bool ok = Recompute(state, settings, clock, messages, state.birthTime);
    if (request->hasFlow) flowMoment = &request->flow;
    Flow flow;
    if (ok && flowMoment != nullptr && !ComputeFlow(state, settings, *flowMoment, flow)) {
        json.Error("the calendar cannot convert the flow moment");
        return BatchLineResult::Unreadable;
    }
    ChartFlights flights;
    ComputeFlights(state, settings, flights);
    json.Chart(state, ok, messages, filter, {&flights, flowMoment != nullptr ? &flow : nullptr, birthMomentKeys});
    return ok ? BatchLineResult::Charted : BatchLineResult::NotConverted;
}

}  // namespace twf
