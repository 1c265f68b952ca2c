#include "cli/chart_output.h"

namespace twf {

bool ApplyTaps(ChartState&, const ChartSettings&, const std::vector<std::string>& taps, std::string& problem)
{
    if (taps.empty()) return true;
    problem = "taps are not available in this build yet";
    return false;
}

}  // namespace twf
