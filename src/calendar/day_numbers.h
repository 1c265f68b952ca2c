#pragma once
// Gregorian day arithmetic: leap years, month lengths, day of the year and Julian Day Numbers.

#include <array>
#include <cstdint>

#include "platform/system_time.h"

namespace twf {

// Days before month m (1..12) of a common year; entry 13 is the length of a common year.
inline constexpr std::array<int16_t, 14> CumulativeDaysTable{0,   0,   31,  59,  90,  120, 151,
                                                             181, 212, 243, 273, 304, 334, 365};

constexpr bool IsCalendarMonth(int month) noexcept { return month >= 1 && month <= 12; }

// Gregorian rule: every fourth year, but of the centuries only every fourth.
constexpr bool IsLeapYear(int year) noexcept { return year % 4 == 0 && (year % 100 != 0 || (year / 100) % 4 == 0); }

// [28, 31]; 0 for a month outside 1..12.
constexpr int DaysInMonth(int year, int month) noexcept
{
    if (!IsCalendarMonth(month)) return 0;
    const int common = CumulativeDaysTable[month + 1] - CumulativeDaysTable[month];  // [28, 31]
    return common + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// [1, 366] for a day of the month; 0 for a month outside 1..12.
constexpr int DayOfYear(int year, int month, int day) noexcept
{
    if (!IsCalendarMonth(month)) return 0;
    return CumulativeDaysTable[month] + day + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

int32_t DateToDayNumber(int year, int month, int day) noexcept;  // Julian Day Number
// Writes only year, month and day of the record.
void DayNumberToDate(int32_t dayNumber, SystemTime& date) noexcept;
// Day of the week of a day number, as the system-time record counts it: 0 Sunday … 6 Saturday.
constexpr int DayOfWeek(int32_t dayNumber) noexcept { return static_cast<int>(((dayNumber + 1) % 7 + 7) % 7); }

}  // namespace twf
