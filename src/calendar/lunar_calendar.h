#pragma once
// Conversion between the Gregorian and the Chinese lunisolar calendar (China Standard Time) from
// fixed tables covering 1900 to 2036, and the four sexagenary pillars of a moment.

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

// Fills JanuaryFirstDayNumbers; called once at start before the first conversion (repeating it
// is harmless).
void FillJanuaryFirstDayNumbers() noexcept;

LunarConversion GregorianToLunar(const SystemTime& moment, LunarDate& lunar, FourPillars& pillars,
                                 SolarTermMemory& memory) noexcept;

// The slot of row `year` of LunarMonthTable that holds lunar month `month` (leap or not).
std::optional<int> FindYearRowMonth(int year, int month, bool leap) noexcept;

// Lunar → Gregorian; writes only year, month and day of `result` on success (hour and minute are
// passed through by the caller).
bool LunarToGregorian(int year, int month, int day, bool leap, SystemTime& result) noexcept;

}  // namespace twf
