#include "calendar/lunar_calendar.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/calendar_tables.h"
#include "calendar/day_numbers.h"
#include "pillar_names.h"
#include "support/moments.h"

namespace twf {
namespace {

struct Converted {
    LunarConversion result;
    LunarDate lunar;
    FourPillars pillars;
};

Converted Convert(const SystemTime& t)
{
    Converted c;
    SolarTermMemory memory;
    c.result = GregorianToLunar(t, c.lunar, c.pillars, memory);
    return c;
}

::testing::AssertionResult IsLunar(const LunarDate& d, int year, int month, int day, bool leap)
{
    if (d.year == year && d.month == month && d.day == day && (d.leap == 1) == leap)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << d.year << "-" << (d.leap ? "leap " : "") << d.month << "-"
                                         << d.day;
}

TEST(GregorianToLunar, TellingDates)
{
    struct Case {
        int y, m, d;
        int ly, lm, ld;
        bool leap;
    };
    const Case cases[] = {
        {2000, 1, 1, 1999, 11, 25, false},   // 1 January in slot 0, day 25
        {2004, 1, 22, 2004, 1, 1, false},    // lunar new year
        {2004, 1, 21, 2003, 12, 30, false},  // its eve, the last day of the previous lunar year
        {2033, 12, 25, 2033, 11, 4, true},
        {2033, 12, 22, 2033, 11, 1, true},
        {2033, 11, 22, 2033, 11, 1, false},
        {2034, 1, 1, 2033, 11, 11, true},  // row 2034 begins inside the leap 11th month
        {1900, 1, 1, 1899, 12, 1, false},
        {1900, 1, 31, 1900, 1, 1, false},
        {1900, 9, 24, 1900, 8, 1, true},    // 1900 has a 29-day leap 8th month
        {1985, 1, 21, 1984, 12, 1, false},  // the 12th month in slot 14 of row 1984
        {1984, 12, 31, 1984, 11, 10, false},
        {2035, 12, 31, 2035, 12, 3, false},
        {2036, 7, 23, 2036, 6, 1, true},  // 2036 has a 30-day leap 6th month
        {2036, 8, 21, 2036, 6, 30, true},
        {2099, 12, 31, 2099, 11, 20, false},
        {2100, 2, 9, 2100, 1, 1, false},
        {2100, 12, 31, 2100, 12, 1, false},
        // Reckoned at Beijing mean time, as the almanacs of those years were, these months begin a
        // day before the new moon's day at UTC+8.
        {1914, 11, 17, 1914, 10, 1, false},
        {1914, 12, 10, 1914, 10, 24, false},
        {1914, 11, 16, 1914, 9, 29, false},
        {1916, 2, 3, 1916, 1, 1, false},
        {1916, 2, 2, 1915, 12, 29, false},
        {1920, 11, 10, 1920, 10, 1, false},
        {1920, 11, 9, 1920, 9, 29, false},
    };
    for (const Case& c : cases) {
        const Converted out = Convert(test::Moment(c.y, c.m, c.d, 12));
        EXPECT_TRUE(out.result.converted) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_TRUE(IsLunar(out.lunar, c.ly, c.lm, c.ld, c.leap)) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(LunarToGregorian, TellingDates)
{
    struct Case {
        int ly, lm, ld;
        bool leap;
        int y, m, d;
    };
    const Case cases[] = {
        {2004, 1, 1, false, 2004, 1, 22},  {2033, 11, 1, true, 2033, 12, 22},  {2033, 11, 1, false, 2033, 11, 22},
        {1984, 12, 1, false, 1985, 1, 21}, {1919, 12, 1, false, 1920, 1, 21},  {1938, 12, 1, false, 1939, 1, 20},
        {1984, 10, 1, true, 1984, 11, 23}, {2004, 2, 1, true, 2004, 3, 21},    {1900, 1, 1, false, 1900, 1, 31},
        {2036, 12, 1, false, 2037, 1, 16}, {2000, 12, 29, false, 2001, 1, 23},  // the lunar new year's eve of 2001
        {2036, 6, 1, true, 2036, 7, 23},   {2052, 8, 1, true, 2052, 9, 23},    {2099, 2, 1, true, 2099, 3, 22},
        {2099, 12, 30, false, 2100, 2, 8},  // the last day the years served reach
        {2100, 1, 1, false, 2100, 2, 9},
    };
    for (const Case& c : cases) {
        SystemTime t = test::Moment(1, 1, 1, 7, 45);
        ASSERT_TRUE(LunarToGregorian(c.ly, c.lm, c.ld, c.leap, t)) << c.ly << "-" << c.lm << "-" << c.ld;
        EXPECT_EQ(t, test::Moment(c.y, c.m, c.d, 7, 45)) << c.ly << "-" << c.lm << "-" << c.ld;
    }
}

TEST(FindYearRowMonth, FindsTheMonthOfTheLunarYearInItsRow)
{
    struct Case {
        int year, month;
        bool leap;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {1900, 8, false, 8},
        {1900, 8, true, 9},
        {1900, 12, false, 13},
        {1900, 1, false, 1},
        {1984, 10, true, 12},
        {1984, 11, false, 13},
        {1984, 12, false, 14},
        {1919, 12, false, 14},
        {1938, 12, false, 14},
        {2033, 11, true, 12},
        {2033, 12, false, 13},
        {2034, 12, false, 13},           // not slot 1, which is the 12th month of lunar 2033
        {2034, 11, true, std::nullopt},  // the leap 11th month in slot 0 belongs to 2033
        {2004, 3, true, std::nullopt},
        {2004, 2, true, 3},
        {2000, 1, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindYearRowMonth(c.year, c.month, c.leap), c.slot) << c.year << " " << c.month << " " << c.leap;
}

TEST(LunarMonthLength, ReadsTheLengthOfTheMonthFound)
{
    EXPECT_EQ(LunarMonthLength(1900, 8, true), 29);
    EXPECT_EQ(LunarMonthLength(1900, 12, false), 30);
    EXPECT_EQ(LunarMonthLength(1984, 10, true), 29);
    EXPECT_EQ(LunarMonthLength(2000, 1, false), 30);
    EXPECT_EQ(LunarMonthLength(2000, 2, false), 30);
    EXPECT_EQ(LunarMonthLength(2000, 3, false), 29);
    EXPECT_EQ(LunarMonthLength(2004, 3, true), std::nullopt);
    EXPECT_EQ(LunarMonthLength(1899, 1, false), std::nullopt);
}

TEST(LunarDateExists, NeedsTheMonthTheDayWithinItAndAConvertibleGregorianDate)
{
    struct Case {
        int year, month, day;
        bool leap, exists;
    };
    const Case cases[] = {
        {2000, 1, 30, false, true},   // a 30-day month 1
        {2000, 3, 29, false, true},   // the last day of a 29-day month
        {2000, 3, 30, false, false},  // one past it
        {1984, 10, 29, true, true},
        {1984, 10, 30, true, false},
        {2004, 2, 1, true, true},
        {2004, 3, 1, true, false},  // 2004 has a leap 2nd month, not a 3rd
        {2000, 1, 0, false, false},
        {2000, 1, -1, false, false},
        {2000, 13, 1, false, false},
        {1900, 1, 1, false, true},
        {1899, 12, 1, false, false},
        {kCalendarLastTermYear, 11, 1, false, true},
        // Day 29 of the last term year's month 12 lies in the next Gregorian year, which the
        // conversion does not read; so does month 1 of the row after it.
        {kCalendarLastTermYear, 12, 29, false, false},
        {kCalendarLastTermYear + 1, 1, 1, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LunarDateExists(c.year, c.month, c.day, c.leap), c.exists)
            << c.year << " " << (c.leap ? "leap " : "") << c.month << " " << c.day;
}

TEST(LeapMonthOf, GivesTheLeapMonthOfTheLunarYear)
{
    struct Case {
        int year, leap;
    };
    const Case cases[] = {
        {1900, 8},
        {1984, 10},
        {2004, 2},
        {2020, 4},
        {2023, 2},
        {2033, 11},
        {2022, 0},
        {2000, 0},
        {2034, 0},  // its row opens in the leap 11th month of 2033, which is not 2034's
        {kCalendarFirstYear - 1, 0},
        {kCalendarFirstYear + kLunarMonthRows, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeapMonthOf(c.year), c.leap) << c.year;
}

TEST(LunarToGregorian, FailsForMissingMonthsAndOutOfRangeInput)
{
    struct Case {
        int year, month, day;
        bool leap;
    };
    const Case cases[] = {
        {2004, 3, 1, true},  {2000, 1, 1, true},   {1899, 12, 1, false}, {2102, 1, 1, false},
        {-1, 1, 1, false},   {2000, 0, 1, false},  {2000, 13, 1, false}, {2000, -2, 1, false},
        {2000, 1, 0, false}, {2000, 1, 31, false}, {2000, 1, -5, false}, {32767, 1, 1, false},
    };
    for (const Case& c : cases) {
        SystemTime t = test::Moment(1111, 11, 11, 11, 11);
        EXPECT_FALSE(LunarToGregorian(c.year, c.month, c.day, c.leap, t)) << c.year << " " << c.month << " " << c.day;
        EXPECT_EQ(t, test::Moment(1111, 11, 11, 11, 11));
    }
}

TEST(FindYearRowMonth, OutOfRangeInputIsNotFound)
{
    for (int year : {1899, 2102, 0, -1900, 32767}) EXPECT_EQ(FindYearRowMonth(year, 1, false), std::nullopt) << year;
    for (int month : {0, 13, -1, 100}) {
        EXPECT_EQ(FindYearRowMonth(2000, month, false), std::nullopt) << month;
        EXPECT_EQ(FindYearRowMonth(2000, month, true), std::nullopt) << month;
    }
}

// A lunar day of 30 in a 29-day month is not refused here (the date entry checks it); it gives the
// first day of the next month.
TEST(LunarToGregorian, DayBeyondTheMonthRunsIntoTheNext)
{
    SystemTime t;
    ASSERT_TRUE(LunarToGregorian(2000, 3, 30, false, t));
    SystemTime next;
    ASSERT_TRUE(LunarToGregorian(2000, 4, 1, false, next));
    EXPECT_EQ(t, next);
}

TEST(GregorianToLunar, RejectsMomentsOutsideTheTablesAndDamagedFields)
{
    const SystemTime cases[] = {
        test::Moment(1899, 12, 31, 12),
        test::Moment(2101, 1, 1, 0),
        test::Moment(0, 1, 1),
        test::Moment(65535, 1, 1),
        test::Moment(2000, 0, 1),
        test::Moment(2000, 13, 1),
        test::Moment(2000, 1, 0),
        test::Moment(2000, 1, 32),
        test::Moment(2001, 2, 29),
        test::Moment(1900, 2, 29),
        test::Moment(2000, 4, 31),
        test::Moment(2000, 1, 1, 24),
        test::Moment(2000, 1, 1, 12, 60),
        test::Moment(65535, 65535, 65535, 65535, 65535),
    };
    for (const SystemTime& t : cases) {
        LunarDate lunar{7, 7, 7, 7};
        FourPillars pillars{1, 2, 3, 4, 5, 6, 7, 8, 9};
        SolarTermMemory memory{1234, 5};
        const LunarConversion result = GregorianToLunar(t, lunar, pillars, memory);
        EXPECT_FALSE(result.converted) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute;
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(lunar.year, 7);
        EXPECT_EQ(lunar.day, 7);
        EXPECT_EQ(pillars.yearStem, 1);
        EXPECT_EQ(pillars.hourPosition, 9);
        EXPECT_EQ(memory.year, 1234);
        EXPECT_EQ(memory.month, 5);
    }
}

// Every day of 1900..2100: the lunar date runs on one day at a time within months of 29 or 30 days,
// the lunar year turns at month 1 day 1, the day pillar follows the Julian Day Number, and the lunar
// date converts back to the same Gregorian date.
TEST(GregorianToLunar, EveryDayRoundTripsAndRunsOn)
{
    LunarDate previous;
    bool havePrevious = false;
    int days = 0;
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                const SystemTime t = test::Moment(year, month, day, 12);
                const Converted out = Convert(t);
                ASSERT_TRUE(out.result.converted) << year << "-" << month << "-" << day;
                const LunarDate& d = out.lunar;
                ++days;
                if (havePrevious) {
                    const bool sameMonth =
                        d.year == previous.year && d.month == previous.month && d.leap == previous.leap;
                    if (sameMonth) {
                        ASSERT_EQ(d.day, previous.day + 1) << year << "-" << month << "-" << day;
                    } else {
                        ASSERT_EQ(d.day, 1) << year << "-" << month << "-" << day;
                        ASSERT_TRUE(previous.day == 29 || previous.day == 30) << year << "-" << month << "-" << day;
                        const bool newYear = d.month == 1 && !d.leap;
                        ASSERT_EQ(d.year, previous.year + (newYear ? 1 : 0)) << year << "-" << month << "-" << day;
                        if (previous.year >= 1900) {
                            ASSERT_EQ(LunarMonthLength(previous.year, previous.month, previous.leap == 1),
                                      previous.day);
                        }
                    }
                }
                previous = d;
                havePrevious = true;

                const int n = test::SexagenaryDay(DateToDayNumber(year, month, day));
                ASSERT_EQ(test::DayPillar(out.pillars), (test::Pillar{n % 10, n % 12}))
                    << year << "-" << month << "-" << day;

                if (d.year < 1900) continue;  // no row for lunar 1899
                ASSERT_TRUE(LunarDateExists(d.year, d.month, d.day, d.leap == 1)) << year << "-" << month << "-" << day;
                SystemTime back;
                ASSERT_TRUE(LunarToGregorian(d.year, d.month, d.day, d.leap == 1, back))
                    << year << "-" << month << "-" << day;
                ASSERT_EQ(back, test::Moment(year, month, day)) << year << "-" << month << "-" << day;
            }
        }
    }
    EXPECT_EQ(days, DateToDayNumber(2101, 1, 1) - DateToDayNumber(1900, 1, 1));
}

// The minute before a moment, across days.
SystemTime MinuteBefore(const SystemTime& t)
{
    if (t.minute > 0) return test::Moment(t.year, t.month, t.day, t.hour, t.minute - 1);
    if (t.hour > 0) return test::Moment(t.year, t.month, t.day, t.hour - 1, 59);
    SystemTime day;
    DayNumberToDate(DateToDayNumber(t.year, t.month, t.day) - 1, day);
    return test::Moment(day.year, day.month, day.day, 23, 59);
}

// At the minute each sectional term begins the moment stands in it, at the minute before in the
// term before: the term found within the moment's month agrees with the table at every term from
// 1900 to the 立春 of the last term year (the last a moment can be found in).
TEST(GregorianToLunar, EverySectionalTermBeginsAtItsMinute)
{
    for (int r = 1; r <= (kTermYears - 1) * 12; ++r) {
        const int32_t entry = SectionalTermTable[static_cast<std::size_t>(r)];
        const int year = kCalendarFirstYear + r / 12 + (r % 12 == 11 ? 1 : 0);
        const SystemTime at = test::Moment(year, entry / 1000000, entry / 10000 % 100, entry / 100 % 100, entry % 100);
        const SystemTime before = MinuteBefore(at);
        for (const auto& [t, term] : {std::pair{at, r}, std::pair{before, r - 1}}) {
            LunarDate lunar;
            FourPillars pillars{};
            SolarTermMemory memory;
            const LunarConversion result = GregorianToLunar(t, lunar, pillars, memory);
            ASSERT_TRUE(result.ok) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute;
            EXPECT_EQ(memory.year, kCalendarFirstYear + term / 12) << "term " << r;
            EXPECT_EQ(memory.month, term % 12 + 1) << "term " << r;
        }
    }
}

// The present moment's conversion gives the lunar year and the flags of the whole conversion, on
// every day at either end of it and outside the tables.
TEST(LunarYearOf, AgreesWithTheWholeConversion)
{
    std::vector<SystemTime> moments = {test::Moment(1899, 12, 31, 23, 59), test::Moment(1900, 1, 1),
                                       test::Moment(2101, 1, 1), test::Moment(2000, 2, 30),
                                       test::Moment(2000, 1, 1, 24)};
    for (int year = 1900; year <= 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                moments.push_back(test::Moment(year, month, day));
                moments.push_back(test::Moment(year, month, day, 23, 59));
            }
    for (const SystemTime& t : moments) {
        const Converted whole = Convert(t);
        int16_t year = -1;
        const LunarConversion result = LunarYearOf(t, year);
        ASSERT_EQ(result.converted, whole.result.converted) << t.year << "-" << t.month << "-" << t.day;
        ASSERT_EQ(result.ok, whole.result.ok) << t.year << "-" << t.month << "-" << t.day;
        if (result.converted) {
            ASSERT_EQ(year, whole.lunar.year) << t.year << "-" << t.month << "-" << t.day;
        }
    }
}

}  // namespace
}  // namespace twf
