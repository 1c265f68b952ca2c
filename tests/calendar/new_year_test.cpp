// An independent cross-check of the generated tables against published Chinese calendar facts:
// lunar new year's days and leap months.

#include <gtest/gtest.h>

#include "calendar/lunar_calendar.h"
#include "support/moments.h"

namespace twf {
namespace {

// Month 1 day 1 of each lunar year is converted to its Gregorian date, so an error in where a
// year's first month starts shows up directly.
TEST(PublishedCalendar, LunarNewYearsDays)
{
    struct Case {
        int year, month, day;
    };
    // The gaps between neighbouring years also reflect leap months: 22 January 2004 to 9 February
    // 2005 is 384 days, thirteen months, while 9 February 2005 to 29 January 2006 is 354 days,
    // twelve months.
    const Case cases[] = {
        {1901, 2, 19},
        {1910, 2, 10},
        {1911, 1, 30},
        {1912, 2, 18},
        {1915, 2, 14},
        {1920, 2, 20},
        {1925, 1, 24},
        {1930, 1, 30},
        {1935, 2, 4},
        {1940, 2, 8},
        {1945, 2, 13},
        {1949, 1, 29},
        {1950, 2, 17},
        {1955, 1, 24},
        {1960, 1, 28},
        {1965, 2, 2},
        {1970, 2, 6},
        {1975, 2, 11},
        {1976, 1, 31},
        {1980, 2, 16},
        {1984, 2, 2},
        {1985, 2, 20},
        {1986, 2, 9},
        {1987, 1, 29},
        {1988, 2, 17},
        {1989, 2, 6},
        {1990, 1, 27},
        {1991, 2, 15},
        {1992, 2, 4},
        {1993, 1, 23},
        {1994, 2, 10},
        {1995, 1, 31},
        {1996, 2, 19},
        {1997, 2, 7},
        {1998, 1, 28},
        {1999, 2, 16},
        {2000, 2, 5},
        {2001, 1, 24},
        {2002, 2, 12},
        {2003, 2, 1},
        {2004, 1, 22},
        {2005, 2, 9},
        {2006, 1, 29},
        {2007, 2, 18},
        {2008, 2, 7},
        {2009, 1, 26},
        {2010, 2, 14},
        {2011, 2, 3},
        {2012, 1, 23},
        {2013, 2, 10},
        {2014, 1, 31},
        {2015, 2, 19},
        {2016, 2, 8},
        {2017, 1, 28},
        {2018, 2, 16},
        {2019, 2, 5},
        {2020, 1, 25},
        {2021, 2, 12},
        {2022, 2, 1},
        {2023, 1, 22},
        {2024, 2, 10},
        {2025, 1, 29},
        {2026, 2, 17},
        {2027, 2, 6},
        {2028, 1, 26},
        {2029, 2, 13},
        {2030, 2, 3},
        {2031, 1, 23},
        {2032, 2, 11},
        {2033, 1, 31},
        {2034, 2, 19},
        {2035, 2, 8},
        {2036, 1, 28},
        {2037, 2, 15},
        {2038, 2, 4},
        {2039, 1, 24},
        {2040, 2, 12},
        {2041, 2, 1},
        {2042, 1, 22},
        {2043, 2, 10},
        {2044, 1, 30},
        {2045, 2, 17},
        {2046, 2, 6},
        {2047, 1, 26},
        {2048, 2, 14},
        {2049, 2, 2},
        {2050, 1, 23},
        {2100, 2, 9},
        // Reckoned at Beijing mean time, as the calendars of the 1910s were.
        {1916, 2, 3},
    };
    for (const Case& c : cases) {
        SystemTime t;
        // A failed conversion leaves t as it was, so the test stops here before comparing a date
        // that was never written.
        ASSERT_TRUE(LunarToGregorian(c.year, 1, 1, false, t)) << c.year;
        // The whole moment is compared, so the time of day in a default SystemTime must equal the
        // one Moment fills in when given only a date.
        EXPECT_EQ(t, test::Moment(c.year, c.month, c.day)) << c.year;
    }
}

// Only the presence of a leap month is checked here, not the slot it occupies in the year's row.
TEST(PublishedCalendar, LeapMonths)
{
    struct Case {
        int year, leapMonth;
    };
    const Case cases[] = {
        {1900, 8}, {1903, 5},  {1906, 4}, {1984, 10}, {1987, 6}, {1990, 5}, {1993, 3}, {1995, 8}, {1998, 5}, {2001, 4},
        {2004, 2}, {2006, 7},  {2009, 5}, {2012, 4},  {2014, 9}, {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},
        {2031, 3}, {2033, 11}, {2036, 6}, {2039, 5},  {2042, 2}, {2044, 7}, {2047, 5}, {2050, 3}, {2052, 8}, {2055, 6},
        {2058, 4}, {2061, 3},  {2063, 7}, {2066, 5},  {2069, 4}, {2071, 8}, {2074, 6}, {2077, 4}, {2080, 3}, {2082, 7},
        {2085, 5}, {2088, 4},  {2090, 8}, {2093, 6},  {2096, 4}, {2099, 2},
    };
    for (const Case& c : cases) {
        // All twelve months are tried, so the listed one must be found and the other eleven must
        // not. For 1984 the lookup succeeds for month 10 and gives no value for 9 or 11.
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(FindYearRowMonth(c.year, month, true).has_value(), month == c.leapMonth)
                << c.year << " " << month;
    }
    // Each of these years has no leap month but adjoins one that does, such as 2003 and 2005
    // around 2004, so a lookup that read the row of a neighbouring year would be caught.
    for (int year : {1999, 2000, 2002, 2003, 2005, 2024}) {
        for (int month = 1; month <= 12; ++month)
            EXPECT_FALSE(FindYearRowMonth(year, month, true).has_value()) << year << " " << month;
    }
}

}  // namespace
}  // namespace twf
