#pragma once
// Gregorian day arithmetic: leap years, month lengths, day of the year and Julian Day Numbers.

#include <array>
#include <cstdint>

#include "platform/system_time.h"

namespace twf {

// Days before month m (1..12) of a common year; entry 13 is the length of a common year.
inline constexpr std::array<int16_t, 14> CumulativeDaysTable{0,   0,   31,  59,  90,  120, 151,
                                                             181, 212, 243, 273, 304, 334, 365};

bool IsLeapYear(int year) noexcept;
int DaysInMonth(int year, int month) noexcept;                   // [28, 31]; 0 for a month outside 1..12
int DayOfYear(int year, int month, int day) noexcept;            // [1, 366]; 0 for a month outside 1..12
int32_t DateToDayNumber(int year, int month, int day) noexcept;  // Julian Day Number
// Writes only year, month and day of the record.
void DayNumberToDate(int32_t dayNumber, SystemTime& date) noexcept;
// Day of the week of a day number, as the system-time record counts it: 0 Sunday … 6 Saturday.
constexpr int DayOfWeek(int32_t dayNumber) noexcept { return static_cast<int>(((dayNumber + 1) % 7 + 7) % 7); }

}  // namespace twf
