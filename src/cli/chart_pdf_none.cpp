#include "cli/chart_output.h"

#ifndef TARNWICKFOLD_WITH_QT
namespace twf {

// Built without Qt: there is no painter to paint the sheet with.
bool WriteChartPdf(const std::string&, const ChartState&, const ChartSettings&, const Flow&, bool, const SheetSearch*,
                   const SheetOptions&, const SystemTime&, std::string& problem)
{
    problem = "this build has no Qt, so it cannot paint";
    return false;
}

}  // namespace twf
#endif
