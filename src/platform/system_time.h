#pragma once
// The moment as the handheld's system-time record: eight unsigned 16-bit fields. The calendar
// reads only year, month, day, hour and minute.

#include <cstdint>

namespace twf {

struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;         // [1, 12]
    uint16_t dayOfWeek = 0;     // [0, 6], 0 = Sunday
    uint16_t day = 0;           // [1, 31]
    uint16_t hour = 0;          // [0, 23]
    uint16_t minute = 0;        // [0, 59]
    uint16_t second = 0;        // [0, 59]
    uint16_t milliseconds = 0;  // [0, 999]

    friend constexpr bool operator==(const SystemTime&, const SystemTime&) = default;
};

}  // namespace twf
