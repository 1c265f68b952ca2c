#include "cli/batch_chart.h"

#include "cli/birth_request.h"
#include "engine/recompute.h"

namespace twf {

bool ChartBatchLine(std::string_view line, ChartState& state, const ChartSettings& settings, const Clock& clock,
                    RecordingMessageBox& messages, const ChartFieldFilter& filter, ChartJsonWriter& json)
{
    std::string_view error;
    const std::optional<BirthRequest> request = ParseBatchLine(line, error);
    if (!request) {
        json.Error(error);
        return false;
    }
    SystemTime birth;
    if (const ResolveOutcome outcome = ResolveBirth(*request, birth); outcome != ResolveOutcome::Ok) {
        json.Error(outcome == ResolveOutcome::NoSuchDate ? "no such Gregorian date" : "no such lunar date");
        return false;
    }
    messages.Clear();
    state.birthTime = birth;
    state.gender = request->gender;
    state.boardMode = request->boardMode;
    state.personName.clear();
    state.compoundSurname = 0;
    const bool ok = Recompute(state, settings, clock, messages, state.birthTime);
    json.Chart(state, ok, messages, filter);
    return true;
}

}  // namespace twf
