#pragma once
// tarnwickfold-chart --search QUERY [--from YYYY-MM-DD] [--to YYYY-MM-DD]: the periods of the
// chart's life in which the query holds, as text (a heading, one line per run, the count) or, with
// --json, one JSON object per run and line: "from", "to" ("YYYY-MM-DD HH:MM", the run up to but not
// including "to"), "lunar" (the run's lunar label), "age" (at its start) and "levels" (the palace
// position of each level down to the one searched, by the flow's key names).

#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/flow_query.h"
#include "engine/flow_search.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/display_script.h"

namespace twf {

struct SearchOptions {
    std::string query, from, to;
};

// Adds --search, --from and --to.
void AddSearchOptions(CLI::App& app, SearchOptions& options);

// A checked search: the query read and the range's ends, the days given (from the start of
// --from to the end of --to).
struct SearchRequest {
    std::u16string text;  // the query as given
    FlowQuery query;
    std::optional<SystemTime> from, to;
};

// Nothing without --search or with a search that can be run; else the one-line usage message,
// which for a query names its word: "--search: 第5字「太陽」：…", in `script` as the window's 搜尋
// line says it.
std::optional<std::string> CheckSearchOptions(const CLI::App& app, const SearchOptions& options, DisplayScript script,
                                              std::optional<SearchRequest>& request);

// The request's range: by default from the birth to the end of the served years.
FlowSearchRange SearchRangeOf(const SearchRequest& request, const ChartState& state);

// Searches the chart over the request's range (by default from the birth to the end of the served
// years) and writes the runs to `out` as they are found.
void WriteSearch(const SearchRequest& request, const ChartState& state, const ChartSettings& settings, bool json,
                 std::ostream& out);

}  // namespace twf
