#include "calendar/zone_rule.h"

#include <gtest/gtest.h>

namespace twf {
namespace {

TEST(ParseZoneRule, ReadsTheFormsTheCompiledFilesUse)
{
    const std::optional<ZoneRule> york = ParseZoneRule("EST5EDT,M3.2.0,M11.1.0");
    ASSERT_TRUE(york);
    EXPECT_EQ(york->standardOffsetSeconds, -5 * 3600);
    EXPECT_EQ(york->daylightOffsetSeconds, -4 * 3600);
    EXPECT_TRUE(york->hasDaylightSaving);
    EXPECT_EQ(york->start.month, 3);
    EXPECT_EQ(york->start.week, 2);
    EXPECT_EQ(york->start.weekday, 0);
    EXPECT_EQ(york->start.timeSeconds, 2 * 3600);
    EXPECT_EQ(york->end.month, 11);

    const std::optional<ZoneRule> tehran = ParseZoneRule("<+0330>-3:30");
    ASSERT_TRUE(tehran);
    EXPECT_EQ(tehran->standardOffsetSeconds, 3 * 3600 + 30 * 60);
    EXPECT_FALSE(tehran->hasDaylightSaving);

    const std::optional<ZoneRule> nuuk = ParseZoneRule("<-02>2<-01>,M3.5.0/-1,M10.5.0/0");
    ASSERT_TRUE(nuuk);
    EXPECT_EQ(nuuk->start.timeSeconds, -3600);
    EXPECT_EQ(nuuk->end.timeSeconds, 0);
    // The change at −1:00 on the last Sunday of March 2050 (the 27th) skips 23:00–23:59 of the 26th.
    EXPECT_FALSE(ZoneRuleClockAtLocal(*nuuk, 2050, 3, 26, 22, 59).daylightSaving);
    EXPECT_FALSE(ZoneRuleClockAtLocal(*nuuk, 2050, 3, 26, 23, 30).daylightSaving);
    EXPECT_TRUE(ZoneRuleClockAtLocal(*nuuk, 2050, 3, 27, 0, 0).daylightSaving);
    EXPECT_EQ(ZoneRuleClockAtLocal(*nuuk, 2050, 3, 27, 0, 0).offsetSeconds, -3600);

    const std::optional<ZoneRule> santiago = ParseZoneRule("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    ASSERT_TRUE(santiago);
    EXPECT_EQ(santiago->start.weekday, 6);
    EXPECT_EQ(santiago->start.timeSeconds, 24 * 3600);

    const std::optional<ZoneRule> dublin = ParseZoneRule("IST-1GMT0,M10.5.0,M3.5.0/1");
    ASSERT_TRUE(dublin);
    EXPECT_EQ(dublin->standardOffsetSeconds, 3600);
    EXPECT_EQ(dublin->daylightOffsetSeconds, 0);

    const std::optional<ZoneRule> lordHowe = ParseZoneRule("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0");
    ASSERT_TRUE(lordHowe);
    EXPECT_EQ(lordHowe->daylightOffsetSeconds, 11 * 3600);

    for (const char* bad :
         {"", "EST", "ES5", "EST5EDT", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "EST5EDT,M3.2.0,M11.1.0x",
          "EST5EDT,M3.2.0/168,M11.1.0", "EST5EDT,M3.6.0,M11.1.0", "<+08-8", "EST5EDT,J366,M11.1.0"})
        EXPECT_FALSE(ParseZoneRule(bad)) << bad;
}

TEST(ZoneRuleClockAtLocal, PlacesTheChangesOnTheirDays)
{
    // Daylight saving from 1 March (J60, never 29 February) to day 300 from 0 (27 October in a
    // leap year), at UTC+10 and +11.
    const std::optional<ZoneRule> rule = ParseZoneRule("AAA-10BBB,J60/2,300/3");
    ASSERT_TRUE(rule);
    struct Case {
        int year, month, day, hour, minute;
        bool daylightSaving;
    };
    const Case cases[] = {
        {2048, 2, 29, 12, 0, false}, {2048, 3, 1, 1, 59, false},  {2048, 3, 1, 2, 30, false},  // skipped
        {2048, 3, 1, 3, 0, true},    {2048, 10, 27, 2, 30, true},                              // repeated
        {2048, 10, 27, 3, 0, false}, {2049, 10, 27, 12, 0, true},  // day 300 of a common year: 28 October
        {2049, 10, 28, 3, 0, false},
    };
    for (const Case& c : cases) {
        const ZoneRuleClock clock = ZoneRuleClockAtLocal(*rule, c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(clock.daylightSaving, c.daylightSaving) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
        EXPECT_EQ(clock.offsetSeconds, c.daylightSaving ? 11 * 3600 : 10 * 3600);
    }
}

}  // namespace
}  // namespace twf
