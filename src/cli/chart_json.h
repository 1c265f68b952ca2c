#pragma once
// The chart as one JSON object: "ok", "messages", then every ChartState field under its own name,
// numbers in the index conventions. A field filter keeps only the keys asked for.

#include <bitset>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "model/chart_state.h"
#include "platform/message_box.h"

namespace twf {

inline constexpr std::size_t kChartJsonFieldCapacity = 96;

class ChartFieldFilter {
public:
    // All keys.
    ChartFieldFilter() { keep_.set(); }
    // "a,b,c"; fails naming the first unknown key.
    bool Parse(std::string_view list, std::string& unknown);
    bool Keeps(std::size_t field) const { return keep_.test(field); }
    // Whether the key of that name is kept; false for a name that is no key.
    bool Keeps(std::string_view name) const;

private:
    std::bitset<kChartJsonFieldCapacity> keep_;
};

// What a chart's object carries beyond ChartState, after its keys: "flyingTransformations", the
// flights of the twelve palaces, and "flow", a flow of the chart; each is written when it is given
// (and kept by the filter).
struct ChartJsonExtras {
    const ChartFlights* flights = nullptr;
    const Flow* flow = nullptr;
    // Also "enteredTime", "place", "correction", "correctionMinutes" and "daylightSaving" (after
    // "birthTime"), for a chart whose command line chose a birthplace or a correction.
    bool birthMoment = false;
};

// Composes JSON texts in a buffer of its own, reused from one text to the next. The buffer starts
// larger than any chart's text and grows before a piece that would not fit, so nothing is ever
// cut; once it holds a chart, writing another allocates nothing. A text stays valid until the
// next write.
class ChartJsonWriter {
public:
    ChartJsonWriter();

    // The chart's object, without a trailing newline.
    std::string_view Chart(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                           const ChartFieldFilter& filter, const ChartJsonExtras& extras = {});
    // {"error":"…"} for a line the batch reader could not read.
    std::string_view Error(std::string_view error);

    // The same objects, each with a newline, after the text already there: the lines of a batch.
    void AppendChartLine(const ChartState& state, bool ok, const RecordingMessageBox& messages,
                         const ChartFieldFilter& filter, const ChartJsonExtras& extras = {});
    void AppendErrorLine(std::string_view error);
    // Empties the text, keeping the buffer.
    void Clear() { size_ = 0; }

    std::string_view Text() const { return {buffer_.data(), size_}; }

private:
    void PutChart(const ChartState& state, bool ok, const RecordingMessageBox& messages, const ChartFieldFilter& filter,
                  const ChartJsonExtras& extras);
    void PutError(std::string_view error);
    void PutNewline();

    std::string buffer_;
    std::size_t size_ = 0;
};

// The names of every key, in output order.
std::size_t ChartJsonFieldCount();
std::string_view ChartJsonFieldName(std::size_t field);

// The ChartState member behind each key after "ok" and "messages", in output order, so that a
// test can check that every member has exactly one key.
// `maxSize` is the bound the writer reserves room for: the most characters the key's value takes.
struct ChartJsonMember {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t maxSize = 0;
};
std::span<const ChartJsonMember> ChartJsonMembers();
// The bound of "flyingTransformations"'s value.
std::size_t ChartJsonFlightsMaxSize();

}  // namespace twf
