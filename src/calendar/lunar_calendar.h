#pragma once
// Conversion between the Gregorian and the Chinese lunisolar calendar (China Standard Time) from
// fixed tables, and the four sexagenary pillars of a moment.

#include <array>
#include <cstdint>
#include <optional>

#include "calendar/calendar_tables.h"
#include "calendar/day_numbers.h"
#include "platform/system_time.h"

namespace twf {

// The years the calendar serves whole: every moment of such a Gregorian year converts, and every
// date of the lunar year of that number converts both ways. The first table year begins before
// its 立春 and the last term year ends at its 驚蟄, so both stand outside.
inline constexpr int kFirstServedYear = kCalendarFirstYear + 1;    // 1901
inline constexpr int kLastServedYear = kCalendarLastTermYear - 1;  // 2099

constexpr bool IsServedYear(int year) noexcept { return year >= kFirstServedYear && year <= kLastServedYear; }

struct LunarDate {
    int16_t year = 0;   // the Gregorian year in which that lunar year's month 1 begins
    int16_t month = 0;  // [1, 12]
    int16_t day = 0;    // [1, 30]
    uint8_t leap = 0;   // 1 for a leap month
};

struct FourPillars {
    int16_t yearStem = 0, yearBranch = 0;
    int16_t monthStem = 0, monthBranch = 0;
    int16_t dayStem = 0, dayBranch = 0;
    int16_t hourStem = 0, hourBranch = 0;  // branch in 申-first table order
    int16_t hourPosition = 0;              // [0, 11], 子 first
};

// The solar-term year and month of the last successful term search, kept between calls.
struct SolarTermMemory {
    int16_t year = 0;
    int16_t month = 0;
};

// The outcome of GregorianToLunar: `converted` says the lunar half (and the day and hour pillars)
// were produced; `ok` is the success flag of the whole operation (the term search).
struct LunarConversion {
    bool converted = false;
    bool ok = false;
};

// A MonthCode decoded: month number, length and leap flag.
struct MonthInfo {
    int16_t month = 0;   // [1, 12]
    int16_t length = 0;  // 29 or 30
    uint8_t leap = 0;    // 1 for a leap month
};

// Tests the code against the bounds 12, 32 and 52 in that order; above 52 is a 30-day leap month.
constexpr MonthInfo DecodeMonthCode(int code) noexcept
{
    if (code <= 12) return {static_cast<int16_t>(code), 29, 0};
    if (code <= 32) return {static_cast<int16_t>(code - 20), 30, 0};
    if (code <= 52) return {static_cast<int16_t>(code - 40), 29, 1};
    return {static_cast<int16_t>(code - 60), 30, 1};
}

// The sexagenary day number of 1 January of each solar-term year of the tables (entry 0 = 14,
// 甲戌, for 1900): each year's 1 January moves on by the length of the year before.
inline constexpr std::array<int16_t, kTermYears> JanuaryFirstDayNumbers = [] {
    std::array<int16_t, kTermYears> numbers{};
    int n = 14;
    for (int e = 0; e < kTermYears; ++e) {
        if (e > 0) n = (n + 365 + (IsLeapYear(kCalendarFirstYear + e - 1) ? 1 : 0)) % 60;
        numbers[static_cast<std::size_t>(e)] = static_cast<int16_t>(n);  // [0, 59]
    }
    return numbers;
}();

// Converts a Gregorian moment of kCalendarFirstYear..kCalendarLastTermYear to its lunar date and
// four pillars. A moment outside those years, or with a field out of its range (month, day within the month, hour,
// minute), gives converted = false and writes nothing. Otherwise `lunar` and the day and hour pillars are written; ok
// tells whether the sectional-term search found the moment's solar-term month, which then goes into `memory`. The year
// and month pillars are those of `memory` after the call.
LunarConversion GregorianToLunar(const SystemTime& moment, LunarDate& lunar, FourPillars& pillars,
                                 SolarTermMemory& memory) noexcept;

// The lunar year of a moment alone, as GregorianToLunar gives it (with the same flags): for the
// present moment, of which a chart takes no more.
LunarConversion LunarYearOf(const SystemTime& moment, int16_t& year) noexcept;

// The slot of row `year` of LunarMonthTable that holds lunar month `month` (leap or not).
std::optional<int> FindYearRowMonth(int year, int month, bool leap) noexcept;

// Lunar → Gregorian; writes only year, month and day of `result` on success (hour and minute are
// passed through by the caller).
bool LunarToGregorian(int year, int month, int day, bool leap, SystemTime& result) noexcept;

// Length (29 or 30) of lunar month `month` (leap or not) of lunar year `year`, if it exists.
std::optional<int> LunarMonthLength(int year, int month, bool leap) noexcept;

// Whether the lunar date exists in the tables: its month (leap or not) is a month of lunar year
// `year`, the day lies within that month's length, and its Gregorian date is one that
// GregorianToLunar converts.
bool LunarDateExists(int year, int month, int day, bool leap) noexcept;

// The leap month of lunar year `year`, [1, 12]; 0 when it has none or its row is not in the table.
int LeapMonthOf(int year) noexcept;

}  // namespace twf
