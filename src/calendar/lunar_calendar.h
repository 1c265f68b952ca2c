#pragma once
// Conversion between the Gregorian and the Chinese lunisolar calendar (China Standard Time) from
// fixed tables covering 1900 to 2036, and the four sexagenary pillars of a moment.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/system_time.h"

namespace twf {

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

// Fills JanuaryFirstDayNumbers; called once at start before the first conversion (repeating it
// is harmless).
void FillJanuaryFirstDayNumbers() noexcept;

// The sexagenary day number of 1 January of each year 1900..2035 (entry 0 = 14, 甲戌), filled by
// FillJanuaryFirstDayNumbers.
const std::array<int16_t, 136>& JanuaryFirstDayNumbers() noexcept;

// Converts a Gregorian moment of 1900..2035 to its lunar date and four pillars. A moment outside
// those years, or with a field out of its range (month, day within the month, hour, minute), gives
// converted = false and writes nothing. Otherwise `lunar` and the day and hour pillars are written;
// ok tells whether the sectional-term search found the moment's solar-term month, which then goes
// into `memory`. The year and month pillars are those of `memory` after the call.
LunarConversion GregorianToLunar(const SystemTime& moment, LunarDate& lunar, FourPillars& pillars,
                                 SolarTermMemory& memory) noexcept;

// The slot of row `year` of LunarMonthTable that holds lunar month `month` (leap or not).
std::optional<int> FindYearRowMonth(int year, int month, bool leap) noexcept;

// Lunar → Gregorian; writes only year, month and day of `result` on success (hour and minute are
// passed through by the caller).
bool LunarToGregorian(int year, int month, int day, bool leap, SystemTime& result) noexcept;

// Length (29 or 30) of lunar month `month` (leap or not) of lunar year `year`, if it exists.
std::optional<int> LunarMonthLength(int year, int month, bool leap) noexcept;

}  // namespace twf
