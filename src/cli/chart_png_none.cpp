#include "cli/chart_output.h"

#ifndef TARNWICKFOLD_WITH_QT
namespace twf {

// Built without Qt: there is no painter surface to paint on.
bool WriteChartPng(const std::string&, const ChartState&, const ChartSettings&, int, bool, std::string& problem)
{
    problem = "this build has no Qt, so it cannot paint";
    return false;
}

bool WriteReadingPng(const std::string&, const ChartState&, const ChartSettings&, int, const Flow*,
                     std::string& problem)
{
    problem = "this build has no Qt, so it cannot paint";
    return false;
}

}  // namespace twf
#endif
