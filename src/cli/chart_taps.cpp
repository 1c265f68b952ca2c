#include <charconv>

#include "cli/chart_output.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

// "X,Y" with X in 0..239 and Y in 0..319.
bool ParseTap(std::string_view text, int& x, int& y)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const char* end = text.data() + comma;
    auto rx = std::from_chars(text.data(), end, x);
    if (rx.ec != std::errc{} || rx.ptr != end) return false;
    const char* yEnd = text.data() + text.size();
    auto ry = std::from_chars(end + 1, yEnd, y);
    if (ry.ec != std::errc{} || ry.ptr != yEnd) return false;
    return x >= 0 && x < 240 && y >= 0 && y < 320;
}

}  // namespace

bool ApplyTaps(ChartState& state, const ChartSettings&, const std::vector<std::string>& taps, std::string& problem)
{
    for (const std::string& tap : taps) {
        int x = 0, y = 0;
        if (!ParseTap(tap, x, y)) {
            problem = "expected X,Y inside the 240×320 chart, got \"" + tap + "\"";
            return false;
        }
        HandleTap(state, x, y);
    }
    return true;
}

}  // namespace twf
