#pragma once
// The fixed set of births the benchmarks run over: both ends of the calendar tables by either
// calendar, every hour of one day, leap months and late 子 hours (23:00 to 23:59), both genders and
// every board mode. Kept as command-line requests so the batch benchmark can print them as lines.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/birth_request.h"
#include "platform/system_time.h"

namespace twf::bench {

inline std::vector<BirthRequest> BenchBirths()
{
    // year, month, day, hour, minute, lunar, leap, gender, board
    std::vector<BirthRequest> births = {
        {1901, 1, 1, 0, 0, false, false, 0, 0},      // first Gregorian day, lunar year 1900
        {1901, 1, 1, 0, 0, true, false, 1, 1},       // first lunar day
        {2099, 12, 31, 23, 59, false, false, 1, 2},  // last Gregorian day, late 子
        {2099, 12, 30, 23, 30, true, false, 0, 0},   // last day of lunar 2099 (in Gregorian 2100)
        {2036, 6, 15, 12, 0, true, true, 1, 1},      // leap 6th month of 2036
        {2000, 2, 29, 12, 0, false, false, 0, 1},
        {1984, 2, 4, 23, 30, false, false, 1, 0},  // late 子 just after 立春
        {1984, 2, 4, 22, 59, false, false, 0, 2},
        {1984, 10, 15, 6, 0, true, true, 1, 0},     // leap 10th month
        {2020, 4, 15, 8, 0, true, true, 0, 1},      // leap 4th month
        {2023, 2, 1, 23, 10, true, true, 1, 2},     // leap 2nd month, late 子
        {2033, 11, 1, 23, 45, true, true, 0, 0},    // leap 11th month, late 子
        {1995, 8, 15, 12, 0, true, true, 1, 1},     // leap 8th month
        {2017, 6, 16, 1, 0, true, true, 0, 2},      // leap 6th month
        {1966, 3, 29, 23, 0, true, true, 1, 0},     // leap 3rd month, first minute of late 子
        {1951, 12, 30, 23, 59, true, false, 0, 1},  // last day of a lunar year, late 子
        {2012, 12, 21, 0, 0, false, false, 1, 2},
    };
    // Every hour of one day, on the hour and in its second half.
    for (int hour = 0; hour < 24; ++hour) {
        births.push_back({1975, 6, 15, hour, 0, false, false, static_cast<int16_t>(hour % 2), 0});
        births.push_back({1975, 6, 15, hour, 59, false, false, static_cast<int16_t>(1 - hour % 2), 0});
    }
    return births;
}

// The --batch line of a request.
inline std::string BatchLine(const BirthRequest& r)
{
    char line[80];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %s%s%s board=%d", r.year, r.month, r.day, r.hour,
                  r.minute, r.gender == 0 ? "male" : "female", r.lunar ? " lunar" : "", r.leap ? " leap" : "",
                  r.boardMode);
    return line;
}

}  // namespace twf::bench
