#include "cli/batch_chart.h"

#include "cli/birth_request.h"

namespace twf {
namespace {

// Sets the line's input and recomputes at the batch's present moment.
bool Cast(const BatchSettings& batch, BatchLineWork& work, const BirthRequest& request, const SystemTime& birth)
{
    ChartState& state = work.state;
    work.messages.Clear();
    state.birthTime = birth;
    state.gender = request.gender;
    state.boardMode = request.boardMode;
    state.personName.clear();
    state.compoundSurname = 0;
    return Recompute(state, *batch.settings, batch.present, work.messages, state.birthTime);
}

}  // namespace

void StartBatchWork(const BatchSettings& batch, BatchLineWork& work) noexcept { work.state = batch.start; }

BatchLineResult ChartBatchLine(std::string_view line, const BatchSettings& batch, BatchLineWork& work,
                               ChartJsonWriter& json) noexcept
{
    std::string_view error;
    const std::optional<BirthRequest> request = ParseBatchLine(line, error);
    if (!request) {
        json.AppendErrorLine(error);
        return BatchLineResult::Unreadable;
    }
    SystemTime birth;
    if (const ResolveOutcome outcome = ResolveBirth(*request, birth); outcome != ResolveOutcome::Ok) {
        json.AppendErrorLine(outcome == ResolveOutcome::NoSuchDate ? "no such Gregorian date" : "no such lunar date");
        return BatchLineResult::Unreadable;
    }
    bool ok = Cast(batch, work, *request, birth);
    if (!ok) {
        // What a failed conversion leaves depends on the chart before it: start from the batch's
        // own start state instead, so the line reads the same on any thread and after any line.
        work.state = batch.start;
        ok = Cast(batch, work, *request, birth);
    }
    work.flow.valid = false;
    const SystemTime* flowMoment = request->hasFlow ? &request->flow : batch.flowMoment ? &*batch.flowMoment : nullptr;
    if (ok && flowMoment != nullptr && !ComputeFlow(work.state, *batch.settings, *flowMoment, work.flow)) {
        json.AppendErrorLine("the calendar cannot convert the flow moment");
        return BatchLineResult::Unreadable;
    }
    if (batch.flights) ComputeFlights(work.state, *batch.settings, work.flights);
    json.AppendChartLine(
        work.state, ok, work.messages, batch.filter,
        {batch.flights ? &work.flights : nullptr, flowMoment != nullptr ? &work.flow : nullptr, batch.birthMomentKeys});
    return ok ? BatchLineResult::Charted : BatchLineResult::NotConverted;
}

}  // namespace twf
