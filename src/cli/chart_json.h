#pragma once
// The chart as one JSON object: every ChartState field under its own name, numbers in the index
// conventions, plus "ok" and "messages". A field filter keeps only the keys asked for.

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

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

private:
    std::bitset<kChartJsonFieldCapacity> keep_;
};

// Writes the object (no trailing newline) to `out`, reusing its storage.
void WriteChartJson(std::string& out, const ChartState& state, bool ok, const RecordingMessageBox& messages,
                    const ChartFieldFilter& filter);

// {"error":"…"} for a line the batch reader could not read.
void WriteErrorJson(std::string& out, std::string_view error);

// The names of every key, in output order.
std::size_t ChartJsonFieldCount();
std::string_view ChartJsonFieldName(std::size_t field);

}  // namespace twf
