#pragma once
// What the command-line tool does to a computed chart besides printing it: taps at view
// coordinates, the painted chart as a PNG file, and the printed sheet as a PDF file.

#include <string>
#include <vector>

#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/system_time.h"
#include "view/chart_sheet_content.h"
#include "view/sheet_options.h"

namespace twf {

// Applies "X,Y" taps in order, as the view would; fails naming the first unreadable one.
bool ApplyTaps(ChartState& state, const ChartSettings& settings, const std::vector<std::string>& taps,
               std::string& problem);

// Paints the chart at the integer scale and writes it as PNG: the whole canvas, or with `crop` the
// chart alone as the program saves it; fails with a reason. The file is replaced whole or not at
// all (see WriteWholeFile).
bool WriteChartPng(const std::string& path, const ChartState& state, const ChartSettings& settings, int scale,
                   bool crop, std::string& problem);

// Paints the reading chart `size` pixels square and writes it as PNG, as WriteChartPng; a valid
// `flow` adds its day's and hour's 四化 and its moment.
bool WriteReadingPng(const std::string& path, const ChartState& state, const ChartSettings& settings, int size,
                     const Flow* flow, std::string& problem);

// Writes the chart's printed sheet (the chart, its heading and footer, and page two with the flows
// of `flow`, whose day and hour the chart shows too with `flowOnChart`, and the search's query and
// runs when there is one) as a PDF file of the
// options' paper and face, printed on `printed`; fails with a reason. The file is replaced whole or
// not at all (see WriteWholeFile).
bool WriteChartPdf(const std::string& path, const ChartState& state, const ChartSettings& settings, const Flow& flow,
                   bool flowOnChart, const SheetSearch* search, const SheetOptions& options, const SystemTime& printed,
                   std::string& problem);

}  // namespace twf
