#pragma once
// tarnwickfold-chart: the engine (and the painter) from the command line. Exit status 0 on
// success, 2 for a usage error (a one-line message naming the bad option), 3 when the birth
// moment cannot be converted, 4 when a file cannot be written or a record file or store is refused.

#include <iosfwd>

namespace twf {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitConversion = 3;

int RunChartCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace twf
