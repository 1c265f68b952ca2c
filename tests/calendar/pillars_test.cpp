// The sectional-term search and the four pillars of GregorianToLunar.

#include <gtest/gtest.h>

#include "calendar/calendar_tables.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "pillar_names.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::NamedPillar;

struct Converted {
    LunarConversion result;
    LunarDate lunar;
    FourPillars pillars;
    SolarTermMemory memory;
};

Converted Convert(const SystemTime& t, SolarTermMemory memory = {})
{
    Converted c;
    c.memory = memory;
    c.result = GregorianToLunar(t, c.lunar, c.pillars, c.memory);
    return c;
}

// The moment of sectional-term entry r, shifted by `minutes`.
SystemTime TermMoment(int r, int minutes = 0)
{
    const int32_t entry = SectionalTermTable[r];
    const int month = entry / 1000000;
    const int year = 1900 + r / 12 + (month == 1 ? 1 : 0);
    int64_t total = int64_t{DateToDayNumber(year, month, entry / 10000 % 100)} * 1440 + entry / 100 % 100 * 60 +
                    entry % 100 + minutes;
    SystemTime t;
    DayNumberToDate(static_cast<int32_t>(total / 1440), t);
    t.hour = static_cast<uint16_t>(total % 1440 / 60);
    t.minute = static_cast<uint16_t>(total % 60);
    return t;
}

// Known before main runs: the table is a constant of the program, not filled at start.
static_assert(JanuaryFirstDayNumbers[0] == 14);    // 1900, 甲戌
static_assert(JanuaryFirstDayNumbers[100] == 58);  // 2000, 戊午

TEST(JanuaryFirstDayNumbers, FollowTheDayCountOfEveryYear)
{
    ASSERT_EQ(JanuaryFirstDayNumbers.size(), static_cast<std::size_t>(kTermYears));
    for (int e = 0; e < kTermYears; ++e)
        EXPECT_EQ(JanuaryFirstDayNumbers[e], test::SexagenaryDay(DateToDayNumber(1900 + e, 1, 1))) << 1900 + e;
}

TEST(Pillars, TellingMoments)
{
    struct Case {
        SystemTime t;
        bool ok;
        const char16_t* year;
        const char16_t* month;
        const char16_t* day;
        const char16_t* hour;
    };
    const Case cases[] = {
        {test::Moment(1984, 2, 4, 23, 19), true, u"甲子", u"丙寅", u"戊辰", u"甲子"},
        {test::Moment(1984, 2, 4, 23, 18), true, u"癸亥", u"乙丑", u"戊辰", u"甲子"},
        {test::Moment(2000, 1, 1, 12, 0), true, u"己卯", u"丙子", u"戊午", u"戊午"},
        {test::Moment(2000, 1, 1, 0, 30), true, u"己卯", u"丙子", u"戊午", u"壬子"},
        {test::Moment(2000, 1, 1, 23, 30), true, u"己卯", u"丙子", u"戊午", u"甲子"},
        {test::Moment(1900, 2, 4, 13, 52), true, u"庚子", u"戊寅", u"戊申", u"己未"},
        {test::Moment(2000, 2, 4, 20, 40), true, u"庚辰", u"戊寅", u"壬辰", u"庚戌"},
        {test::Moment(2000, 2, 4, 20, 39), true, u"己卯", u"丁丑", u"壬辰", u"庚戌"},
        {test::Moment(2035, 3, 6, 2, 20), true, u"乙卯", u"戊寅", u"丙寅", u"己丑"},
    };
    for (const Case& c : cases) {
        const Converted out = Convert(c.t);
        const std::string at = std::to_string(c.t.year) + "-" + std::to_string(c.t.month) + "-" +
                               std::to_string(c.t.day) + " " + std::to_string(c.t.hour) + ":" +
                               std::to_string(c.t.minute);
        EXPECT_TRUE(out.result.converted) << at;
        EXPECT_EQ(out.result.ok, c.ok) << at;
        EXPECT_EQ(test::YearPillar(out.pillars), NamedPillar(c.year)) << at;
        EXPECT_EQ(test::MonthPillar(out.pillars), NamedPillar(c.month)) << at;
        EXPECT_EQ(test::DayPillar(out.pillars), NamedPillar(c.day)) << at;
        EXPECT_EQ(test::HourPillar(out.pillars), NamedPillar(c.hour)) << at;
    }
}

// On a 甲 day the hours run 甲子 乙丑 … 乙亥; 23:00 (夜子) takes the next day's 丙子 and the day pillar
// and lunar date stay those of the entered date.
TEST(Pillars, DoubleHoursOfADay)
{
    const char16_t* expected[24] = {u"甲子", u"乙丑", u"乙丑", u"丙寅", u"丙寅", u"丁卯", u"丁卯", u"戊辰",
                                    u"戊辰", u"己巳", u"己巳", u"庚午", u"庚午", u"辛未", u"辛未", u"壬申",
                                    u"壬申", u"癸酉", u"癸酉", u"甲戌", u"甲戌", u"乙亥", u"乙亥", u"丙子"};
    const int positions[24] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 0};
    const Converted noon = Convert(test::Moment(2000, 1, 7, 12));
    ASSERT_EQ(test::DayPillar(noon.pillars), NamedPillar(u"甲子"));
    for (int h = 0; h < 24; ++h) {
        const Converted out = Convert(test::Moment(2000, 1, 7, h, 59));
        EXPECT_EQ(test::HourPillar(out.pillars), NamedPillar(expected[h])) << h;
        EXPECT_EQ(out.pillars.hourPosition, positions[h]) << h;
        EXPECT_EQ(out.pillars.hourBranch, (positions[h] + 4) % 12) << h;
        EXPECT_EQ(test::DayPillar(out.pillars), NamedPillar(u"甲子")) << h;
        EXPECT_EQ(out.lunar.day, noon.lunar.day) << h;
    }
    // The late 子 hour's stem is the stem of the next day's early 子 hour.
    const Converted late = Convert(test::Moment(2000, 1, 7, 23, 0));
    const Converted nextEarly = Convert(test::Moment(2000, 1, 8, 0, 0));
    EXPECT_EQ(test::HourPillar(late.pillars), test::HourPillar(nextEarly.pillars));
}

// Every term of the searchable range opens its month at its exact minute: the minute before still
// belongs to the month before; the search fails before 立春 1900 and from 驚蟄 of the last term
// year on.
TEST(TermSearch, EveryTermOpensItsMonthAtItsMinute)
{
    constexpr int kLastPosition = (kTermYears - 1) * 12;  // the 立春 of the last term year
    static_assert(kLastPosition == 2400);
    for (int r = 0; r <= kLastPosition + 1; ++r) {
        const Converted at = Convert(TermMoment(r));
        const Converted before = Convert(TermMoment(r, -1));
        ASSERT_TRUE(at.result.converted) << r;
        ASSERT_TRUE(before.result.converted) << r;
        if (r <= kLastPosition) {
            ASSERT_TRUE(at.result.ok) << r;
            EXPECT_EQ(at.memory.year, 1900 + r / 12) << r;
            EXPECT_EQ(at.memory.month, r % 12 + 1) << r;
        } else {
            EXPECT_FALSE(at.result.ok) << r;
        }
        if (r == 0) {
            EXPECT_FALSE(before.result.ok);
        } else {
            ASSERT_TRUE(before.result.ok) << r;
            EXPECT_EQ(before.memory.year, 1900 + (r - 1) / 12) << r;
            EXPECT_EQ(before.memory.month, (r - 1) % 12 + 1) << r;
        }
    }
}

TEST(TermSearch, BoundaryMomentsOfTheRange)
{
    struct Case {
        SystemTime t;
        bool ok;
    };
    const Case cases[] = {
        {test::Moment(1900, 1, 1, 0, 0), false},     {test::Moment(1900, 2, 4, 13, 51), false},
        {test::Moment(1900, 2, 4, 13, 52), true},    {test::Moment(2035, 3, 6, 2, 21), true},
        {test::Moment(2100, 3, 5, 20, 33), true},    {test::Moment(2100, 3, 5, 20, 34), false},
        {test::Moment(2100, 12, 31, 23, 59), false}, {test::Moment(1984, 2, 4, 23, 19), true},
        {test::Moment(2100, 1, 1, 0, 0), true},      {test::Moment(2099, 12, 31, 23, 59), true},
    };
    for (const Case& c : cases) {
        const Converted out = Convert(c.t);
        EXPECT_TRUE(out.result.converted)
            << c.t.year << "-" << c.t.month << "-" << c.t.day << " " << c.t.hour << ":" << c.t.minute;
        EXPECT_EQ(out.result.ok, c.ok) << c.t.year << "-" << c.t.month << "-" << c.t.day << " " << c.t.hour << ":"
                                       << c.t.minute;
    }
}

// A failed search still delivers the lunar date and the day and hour pillars; the year and month
// pillars come from the kept solar-term year and month, which the failure leaves alone.
TEST(TermSearch, FailureKeepsTheRememberedTermMonth)
{
    const Converted first = Convert(test::Moment(2000, 1, 1, 12));
    ASSERT_TRUE(first.result.ok);
    EXPECT_EQ(first.memory.year, 1999);
    EXPECT_EQ(first.memory.month, 11);

    const SystemTime moment = test::Moment(2100, 3, 5, 20, 34);  // 驚蟄 2100, past the last searchable term
    const Converted out = Convert(moment, first.memory);
    EXPECT_TRUE(out.result.converted);
    EXPECT_FALSE(out.result.ok);
    EXPECT_EQ(out.memory.year, 1999);
    EXPECT_EQ(out.memory.month, 11);
    EXPECT_EQ(test::YearPillar(out.pillars), NamedPillar(u"己卯"));
    EXPECT_EQ(test::MonthPillar(out.pillars), NamedPillar(u"丙子"));
    const Converted minuteBefore = Convert(test::Moment(2100, 3, 5, 20, 33));
    ASSERT_TRUE(minuteBefore.result.ok);
    EXPECT_EQ(test::YearPillar(minuteBefore.pillars), NamedPillar(u"庚申"));  // 2100
    EXPECT_EQ(test::MonthPillar(minuteBefore.pillars), NamedPillar(u"戊寅"));
    EXPECT_EQ(test::DayPillar(out.pillars), test::DayPillar(minuteBefore.pillars));
    EXPECT_EQ(test::HourPillar(out.pillars), test::HourPillar(minuteBefore.pillars));
    EXPECT_EQ(out.pillars.hourPosition, 10);  // 戌
    SystemTime back;
    ASSERT_TRUE(LunarToGregorian(out.lunar.year, out.lunar.month, out.lunar.day, out.lunar.leap == 1, back));
    EXPECT_EQ(back, test::Moment(2100, 3, 5));

    const Converted early = Convert(test::Moment(1900, 1, 1, 0, 0), first.memory);
    EXPECT_FALSE(early.result.ok);
    EXPECT_EQ(early.lunar.year, 1899);
    EXPECT_EQ(early.lunar.month, 12);
    EXPECT_EQ(early.lunar.day, 1);
    EXPECT_EQ(test::DayPillar(early.pillars), NamedPillar(u"甲戌"));
    EXPECT_EQ(test::YearPillar(early.pillars), NamedPillar(u"己卯"));
}

// A kept pair that was never set, or is damaged, still gives pillars inside the tables.
TEST(TermSearch, AnyRememberedPairGivesPillarsInRange)
{
    const SolarTermMemory memories[] = {{0, 0}, {-32768, -32768}, {32767, 32767}, {-5, 99}, {1999, -1}};
    for (const SolarTermMemory& memory : memories) {
        const Converted out = Convert(test::Moment(1900, 1, 1, 0, 0), memory);
        EXPECT_FALSE(out.result.ok);
        for (int stem : {out.pillars.yearStem, out.pillars.monthStem}) {
            EXPECT_GE(stem, 0);
            EXPECT_LE(stem, 9);
        }
        for (int branch : {out.pillars.yearBranch, out.pillars.monthBranch}) {
            EXPECT_GE(branch, 0);
            EXPECT_LE(branch, 11);
        }
    }
}

}  // namespace
}  // namespace twf
