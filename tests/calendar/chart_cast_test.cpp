#include "calendar/chart_cast.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/day_numbers.h"
#include "support/birth_places.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

const BirthPlace kBeijing = test::PlaceAt(u"北京", 116.41, 39.90, "Asia/Shanghai");
const BirthPlace kUrumqi = test::PlaceAt(u"烏魯木齊", 87.62, 43.83, "Asia/Shanghai");
const BirthPlace kTaipei = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");

std::string Text(const SystemTime& t)
{
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute);
}

// 2024-02-10 and 2001-01-24 are lunar new year's days and 1988-06-01 is 四月十七; the day pillars
// are counted from 2000-01-01, a 戊午 day.
TEST(CastChartMoment, CorrectsFirstAndThenCountsTheLateRatHourByTheRule)
{
    struct Case {
        const char* what;
        SystemTime entered;
        MomentReading reading;
        SystemTime cast;
        int lunarMonth, lunarDay;
        int dayStem, dayBranch, hourPosition;
    };
    using enum BirthCorrection;
    using enum ZiHourRule;
    const Case cases[] = {
        // 2024-02-10 is 正月初一, a 甲辰 day (stem 4, branch 8); 23:30 is the 子 hour either way.
        {"late 子, same day",
         Moment(2024, 2, 10, 23, 30),
         {{}, None, SameDay},
         Moment(2024, 2, 10, 23, 30),
         1,
         1,
         4,
         8,
         0},
        {"late 子, next day",
         Moment(2024, 2, 10, 23, 30),
         {{}, None, NextDay},
         Moment(2024, 2, 10, 23, 30),
         1,
         2,
         5,
         9,
         0},
        {"22:59 stays", Moment(2024, 2, 10, 22, 59), {{}, None, NextDay}, Moment(2024, 2, 10, 22, 59), 1, 1, 4, 8, 11},
        // Daylight saving taken off brings 00:30 back to 23:30 of the day before, which the
        // next-day rule then counts in the entered day again.
        {"dst back to 23:30, same day",
         Moment(1988, 6, 2, 0, 30),
         {kBeijing, DaylightSaving, SameDay},
         Moment(1988, 6, 1, 23, 30),
         4,
         17,
         7,
         3,
         0},
        {"dst back to 23:30, next day",
         Moment(1988, 6, 2, 0, 30),
         {kBeijing, DaylightSaving, NextDay},
         Moment(1988, 6, 1, 23, 30),
         4,
         18,
         8,
         4,
         0},
        // True solar time brings 01:00 in Ürümqi back over midnight and the lunar new year.
        {"solar back over the new year",
         Moment(2001, 1, 24, 1, 0),
         {kUrumqi, TrueSolarTime, NextDay},
         Moment(2001, 1, 23, 22, 39),
         12,
         29,
         6,
         2,
         11},
    };
    for (const Case& c : cases) {
        const ChartCast chart = CastChartMoment(c.entered, c.reading);
        ASSERT_EQ(chart.status, ChartCastStatus::Cast) << c.what;
        EXPECT_EQ(Text(chart.cast.moment), Text(c.cast)) << c.what;
        EXPECT_EQ(chart.lunar.month, c.lunarMonth) << c.what;
        EXPECT_EQ(chart.lunar.day, c.lunarDay) << c.what;
        EXPECT_EQ(chart.pillars.dayStem, c.dayStem) << c.what;
        EXPECT_EQ(chart.pillars.dayBranch, c.dayBranch) << c.what;
        EXPECT_EQ(chart.pillars.hourPosition, c.hourPosition) << c.what;
    }
}

TEST(CastChartMoment, SaysWhatTheCalendarCouldNotDo)
{
    const SolarTermMemory terms{2000, 5};
    const ChartCast before = CastChartMoment(Moment(1899, 12, 31, 12, 0), {}, terms);
    EXPECT_EQ(before.status, ChartCastStatus::OutsideTables);
    EXPECT_EQ(before.terms.year, 2000);
    // Past the last term the lunar date is delivered, the year and month pillars from the memory.
    const ChartCast after = CastChartMoment(Moment(2100, 3, 5, 20, 34), {}, terms);
    EXPECT_EQ(after.status, ChartCastStatus::NoSolarTerm);
    EXPECT_EQ(after.lunar.year, 2100);
    EXPECT_EQ(after.pillars.yearStem, 2000 % 60 % 10);
    EXPECT_EQ(CastChartMoment(Moment(2100, 3, 5, 20, 33), {}, terms).status, ChartCastStatus::Cast);
}

// The way back from a lunar day undoes the 夜子換日 shift: every day of the served years, at 23:30
// and at noon, under both rules, casts back to the same lunar day and time.
TEST(CastMomentOfLunarDay, UndoesTheNextDayShiftOnEveryDay)
{
    int days = 0;
    for (int32_t n = DateToDayNumber(kFirstServedYear, 2, 1); n < DateToDayNumber(kLastServedYear, 12, 1); n += 3) {
        SystemTime clock{};
        DayNumberToDate(n, clock);
        for (const ZiHourRule rule : {ZiHourRule::SameDay, ZiHourRule::NextDay}) {
            for (const int hour : {23, 12}) {
                clock.hour = static_cast<uint16_t>(hour);
                clock.minute = 30;
                const ChartCast chart = CastChartMoment(clock, {{}, BirthCorrection::None, rule});
                ASSERT_EQ(chart.status, ChartCastStatus::Cast) << Text(clock);
                const std::optional<SystemTime> back = CastMomentOfLunarDay(chart.lunar, clock, rule);
                ASSERT_TRUE(back) << Text(clock);
                EXPECT_EQ(Text(*back), Text(clock)) << static_cast<int>(rule);
                ++days;
            }
        }
    }
    EXPECT_GT(days, 90000);
    EXPECT_FALSE(CastMomentOfLunarDay({2004, 3, 1, 1}, Moment(2004, 1, 1, 12, 0), ZiHourRule::SameDay));  // no leap 3rd
    EXPECT_FALSE(CastMomentOfLunarDay({2004, 1, 30, 0}, Moment(2004, 1, 1, 12, 0), ZiHourRule::SameDay));  // 29 days
}

TEST(EnteredClockOfCast, FindsTheClockTimeACorrectionCastsFrom)
{
    struct Case {
        SystemTime entered;
        MomentReading reading;
    };
    using enum BirthCorrection;
    const Case cases[] = {
        {Moment(1988, 6, 1, 10, 0), {kBeijing, DaylightSaving}},
        {Moment(1988, 6, 1, 10, 0), {kBeijing, TrueSolarTime}},
        {Moment(2001, 1, 24, 1, 0), {kUrumqi, TrueSolarTime}},
        {Moment(1993, 7, 1, 12, 0), {kBeijing, DaylightSaving}},
        {Moment(1975, 9, 30, 22, 30), {kTaipei, DaylightSaving}},
        {Moment(1975, 6, 1, 12, 0), {}},
    };
    for (const Case& c : cases) {
        const CastMoment cast = CastBirthMoment(c.entered, c.reading.place, c.reading.correction);
        const EnteredClock back = EnteredClockOfCast(cast.moment, c.reading);
        EXPECT_TRUE(back.exact) << Text(c.entered);
        EXPECT_EQ(Text(back.entered), Text(c.entered));
        EXPECT_EQ(back.status, CorrectionStatus::Applied);
    }
    // 23:30 Taipei standard time on 30 September 1975 was the repeated hour's second showing,
    // which the clock reading 23:30 does not cast for (it is read as the first, under daylight saving).
    EXPECT_FALSE(EnteredClockOfCast(Moment(1975, 9, 30, 23, 30), {kTaipei, DaylightSaving}).exact);
    // And from a lunar day: 1988 四月十八, 23:30 cast under 夜子換日, from 00:30 on the clock.
    const std::optional<EnteredClock> fromLunar = EnteredClockOfLunarDay(
        {1988, 4, 18, 0}, Moment(1988, 1, 1, 23, 30), {kBeijing, DaylightSaving, ZiHourRule::NextDay});
    ASSERT_TRUE(fromLunar);
    EXPECT_EQ(Text(fromLunar->entered), "1988-6-2 0:30");
}

}  // namespace
}  // namespace twf
