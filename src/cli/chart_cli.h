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

// The program's own standard input and output as files: the batch then reads and writes them
// directly instead of through the streams (which must hold nothing yet).
struct StandardFiles {
    int in = 0;
    int out = 1;
};
int RunChartCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                const StandardFiles& files);

}  // namespace twf
