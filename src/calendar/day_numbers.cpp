#include "calendar/day_numbers.h"

namespace twf {

// January and February count as months 13 and 14 of the year before, so that the leap day ends
// the counting year.
int32_t DateToDayNumber(int year, int month, int day) noexcept
{
    int32_t y = year;
    int32_t m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    return day + (153 * m - 457) / 5 + 365 * y + y / 4 - y / 100 + y / 400 + 1721119;
}

// The Fliegel–Van Flandern inversion; 64-bit steps keep the products in range.
void DayNumberToDate(int32_t dayNumber, SystemTime& date) noexcept
{
    int64_t l = int64_t{dayNumber} + 68569;
    const int64_t n = (4 * l) / 146097;
    l -= (146097 * n + 3) / 4;
    const int64_t i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    const int64_t j = (80 * l) / 2447;
    const int64_t day = l - (2447 * j) / 80;  // [1, 31]
    l = j / 11;
    const int64_t month = j + 2 - 12 * l;  // [1, 12]
    const int64_t year = 100 * (n - 49) + i + l;
    date.year = static_cast<uint16_t>(year);
    date.month = static_cast<uint16_t>(month);
    date.day = static_cast<uint16_t>(day);
}

}  // namespace twf
