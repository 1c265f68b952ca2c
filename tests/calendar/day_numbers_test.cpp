/*
 * Checks the Gregorian day arithmetic in layers. Fixed tables pin the small rules and tie day
 * numbers to known Julian values, then a walk over four centuries shows that the numbering has no
 * gap or repeat and converts back. The remaining tests hold the conversion to changing nothing but
 * the date and derive weekdays from the same numbers.
 */
#include "calendar/day_numbers.h"

#include <gtest/gtest.h>

#include "support/moments.h"

namespace twf {
namespace {

// The small rules are constants of the program, usable where a constant is needed.
static_assert(IsLeapYear(2000) && !IsLeapYear(1900));
static_assert(DaysInMonth(2100, 2) == 28 && DaysInMonth(2000, 2) == 29);
static_assert(DayOfYear(2000, 12, 31) == 366);

TEST(LeapYear, FollowsTheGregorianCenturyRule)
{
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{1900, false}, {2000, true},  {2100, false}, {2400, true},
                          {1996, true},  {1999, false}, {2004, true},  {2034, false}};
    for (const Case& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(DaysInMonth, GivesMonthLengthsAndZeroOutsideTheYear)
{
    struct Case {
        int year, month, days;
    };
    // February 2100 has 28 days because 2100 divides by 100 but not by 400. Months 0, 13, -1 and
    // 1000 must give 0 and not read past a table.
    const Case cases[] = {{1900, 2, 28}, {2000, 2, 29}, {2003, 4, 30}, {2003, 1, 31}, {2003, 12, 31}, {2004, 2, 29},
                          {2100, 2, 28}, {2003, 0, 0},  {2003, 13, 0}, {2003, -1, 0}, {2003, 1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(DaysInMonth, TwelveMonthsMakeTheYear)
{
    for (int year : {1900, 1999, 2000, 2004}) {
        int total = 0;
        for (int m = 1; m <= 12; ++m) total += DaysInMonth(year, m);
        EXPECT_EQ(total, IsLeapYear(year) ? 366 : 365) << year;
    }
}

TEST(DayOfYear, CountsFromFirstJanuaryAndRejectsBadMonths)
{
    struct Case {
        int year, month, day, n;
    };
    // 1 March 2000 is 31 + 29 + 1 = 61, but 60 in 1999 and in 1900, which has no leap day. A bad
    // month gives 0, which no real date yields.
    const Case cases[] = {{2000, 3, 1, 61}, {1999, 3, 1, 60},  {2000, 12, 31, 366}, {1999, 12, 31, 365},
                          {2000, 1, 1, 1},  {2000, 2, 29, 60}, {1900, 3, 1, 60},    {2000, 0, 5, 0},
                          {2000, 13, 1, 0}, {2000, -3, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.n) << c.year << "-" << c.month << "-" << c.day;
}

TEST(DayNumber, MatchesKnownJulianDayNumbers)
{
    struct Case {
        int year, month, day;
        int32_t jdn;
    };
    const Case cases[] = {{2000, 1, 1, 2451545},   {1999, 12, 31, 2451544}, {2000, 3, 1, 2451605},
                          {1858, 11, 17, 2400001}, {1900, 1, 1, 2415021},   {2004, 2, 29, 2453065}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateToDayNumber(c.year, c.month, c.day), c.jdn) << c.year << "-" << c.month << "-" << c.day;
        // The starting date differs from every case, so a field left unwritten shows up in the
        // comparison.
        SystemTime t = test::Moment(1, 1, 1);
        DayNumberToDate(c.jdn, t);
        EXPECT_EQ(t, test::Moment(c.year, c.month, c.day)) << c.jdn;
    }
}

// Every day of 1800..2199 follows the one before, and the two directions agree.
TEST(DayNumber, RoundTripsConsecutiveDays)
{
    // The count starts from the function under test, so this walk proves only the steps; the known
    // Julian Day Numbers fix the origin.
    int32_t expected = DateToDayNumber(1800, 1, 1);
    for (int year = 1800; year < 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // A wrong month length would also break the run, since this bound decides which dates
            // are visited.
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                const int32_t n = DateToDayNumber(year, month, day);
                ASSERT_EQ(n, expected) << year << "-" << month << "-" << day;
                SystemTime t;
                DayNumberToDate(n, t);
                ASSERT_EQ(t, test::Moment(year, month, day)) << n;
                ++expected;
            }
        }
    }
}

TEST(DayNumber, WritesOnlyTheDateFields)
{
    SystemTime t{1, 2, 3, 4, 5, 6, 7, 8};
    DayNumberToDate(2451545, t);
    // Year, month and the fourth field, the day, change; the third field keeps its 3 and the last
    // four keep 5 to 8.
    const SystemTime expected{2000, 1, 3, 1, 5, 6, 7, 8};
    EXPECT_EQ(t, expected);
}

TEST(DayNumber, StepsAcrossYearEndAndLeapDay)
{
    SystemTime t = test::Moment(2034, 12, 31, 23, 10);
    // The day number is computed before the call, so t can be both source and target. Its 23:10
    // must survive the step into 2035.
    DayNumberToDate(DateToDayNumber(t.year, t.month, t.day) + 1, t);
    EXPECT_EQ(t, test::Moment(2035, 1, 1, 23, 10));
    t = test::Moment(2004, 3, 1, 0, 5);
    DayNumberToDate(DateToDayNumber(t.year, t.month, t.day) - 1, t);
    EXPECT_EQ(t, test::Moment(2004, 2, 29, 0, 5));
}

}  // namespace
}  // namespace twf

namespace twf {
namespace {

TEST(DayOfWeek, CountsFromSunday)
{
    struct Case {
        int year, month, day, weekday;
    };
    // Sunday is 0, so Saturday 1 January 2000 gives 6 and Monday 1 January 1900 gives 1.
    const Case cases[] = {{2000, 1, 1, 6}, {1984, 2, 4, 6}, {2026, 12, 18, 5},
                          {1900, 1, 1, 1}, {2035, 1, 1, 1}, {2020, 5, 5, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(DayOfWeek(DateToDayNumber(c.year, c.month, c.day)), c.weekday)
            << c.year << "-" << c.month << "-" << c.day;
}

}  // namespace
}  // namespace twf
