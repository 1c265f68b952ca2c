#include "calendar/zone_footer.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/day_numbers.h"
#include "calendar/zone_table.h"

namespace twf {
namespace {

// The clock a file with no transitions and this footer shows at a local time.
struct RuleClock {
    int32_t offsetSeconds = 0;
    bool daylightSaving = false;
    ClockAmbiguity ambiguity = ClockAmbiguity::None;
};

RuleClock ClockOfRule(std::string_view footer, int year, int month, int day, int hour, int minute)
{
    ZoneFileData file;
    file.types.push_back({0, false});
    file.footer = std::string(footer);
    const ZoneTable table = BuildZoneTable(file, nullptr);
    const int64_t local =
        int64_t{DateToDayNumber(year, month, day) - DateToDayNumber(1970, 1, 1)} * 86400 + hour * 3600 + minute * 60;
    const ZoneTableReading reading = ReadZoneTableAtLocal(table, local);
    if (reading.period == nullptr) return {};
    return {reading.period->utcOffsetSeconds, reading.period->saveSeconds > 0, reading.ambiguity};
}

TEST(ZoneFooter, ReadsTheFormsTheCompiledFilesUse)
{
    struct Case {
        std::string_view footer;
        int year, month, day, hour, minute;
        int offsetMinutes;
        bool daylightSaving;
    };
    const Case cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", 2050, 7, 4, 12, 0, -240, true},
        {"EST5EDT,M3.2.0,M11.1.0", 2050, 1, 4, 12, 0, -300, false},
        {"<+0330>-3:30", 2050, 7, 4, 12, 0, 210, false},
        // Nuuk changes at −1:00 on the last Sunday of March (the 27th in 2050): 23:00 of the 26th.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2050, 3, 26, 22, 59, -120, false},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2050, 3, 27, 0, 0, -60, true},
        // Santiago changes at 24:00 of the first Saturday of September (the 3rd in 2050).
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 2050, 9, 3, 23, 59, -240, false},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 2050, 9, 4, 1, 0, -180, true},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 2050, 1, 15, 12, 0, -180, true},
        // Dublin's rule names its winter clock the other one: a saving of −1 hour is no daylight saving.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 2050, 7, 1, 12, 0, 60, false},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 2050, 1, 1, 12, 0, 0, false},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 2050, 1, 10, 12, 0, 660, true},
        // Jerusalem changes at 26:00 of the fourth Thursday of March (the 24th in 2050): 2:00 of the 25th.
        {"IST-2IDT,M3.4.4/26,M10.5.0", 2050, 3, 25, 1, 59, 120, false},
        {"IST-2IDT,M3.4.4/26,M10.5.0", 2050, 3, 25, 3, 0, 180, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsZoneFooterRule(c.footer)) << c.footer;
        const RuleClock clock = ClockOfRule(c.footer, c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(clock.offsetSeconds, c.offsetMinutes * 60) << c.footer << " " << c.month << "-" << c.day;
        EXPECT_EQ(clock.daylightSaving, c.daylightSaving) << c.footer << " " << c.month << "-" << c.day;
    }
}

TEST(ZoneFooter, RefusesWhatIsNoRule)
{
    for (const char* bad : {"", "EST", "ES5", "EST5EDT", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0",
                            "EST5EDT,M3.2.0,M11.1.0x", "EST5EDT,M3.2.0/168,M11.1.0", "EST5EDT,M3.6.0,M11.1.0", "<+08-8",
                            "EST5EDT,J366,M11.1.0", "EST 5", "EST5EDT,M3.2.9,M11.1.0", "EST5EDT,J0,M11.1.0",
                            "\xe6\x9d\xb1\xe4\xba\xac"
                            "5"})
        EXPECT_FALSE(IsZoneFooterRule(bad)) << bad;
    EXPECT_FALSE(ZoneFooterPeriods("EST", 0, 86400));
}

TEST(ZoneFooter, PlacesTheChangesOnTheirDays)
{
    // Daylight saving from 1 March (J60, never 29 February) to day 300 from 0 (27 October in a
    // leap year), at UTC+10 and +11.
    const std::string_view rule = "AAA-10BBB,J60/2,300/3";
    struct Case {
        int year, month, day, hour, minute;
        bool daylightSaving;
        ClockAmbiguity ambiguity;
    };
    using enum ClockAmbiguity;
    const Case cases[] = {
        {2048, 2, 29, 12, 0, false, None}, {2048, 3, 1, 1, 59, false, None},      {2048, 3, 1, 2, 30, false, Skipped},
        {2048, 3, 1, 3, 0, true, None},    {2048, 10, 27, 2, 30, true, Repeated}, {2048, 10, 27, 3, 0, false, None},
        {2049, 10, 27, 12, 0, true, None},  // day 300 of a common year: 28 October
        {2049, 10, 28, 3, 0, false, None},
    };
    for (const Case& c : cases) {
        const RuleClock clock = ClockOfRule(rule, c.year, c.month, c.day, c.hour, c.minute);
        const std::string at = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                               " " + std::to_string(c.hour);
        EXPECT_EQ(clock.daylightSaving, c.daylightSaving) << at;
        EXPECT_EQ(clock.offsetSeconds, c.daylightSaving ? 11 * 3600 : 10 * 3600) << at;
        EXPECT_EQ(clock.ambiguity, c.ambiguity) << at;
    }
}

TEST(ZoneFooter, LaysThePeriodsOutFromTheFirstMoment)
{
    // 2030-06-01 00:00 UT, under New York's daylight saving, to the end of 2031.
    const int64_t from = 1906502400;
    const std::optional<std::vector<ZoneRulePeriod>> periods =
        ZoneFooterPeriods("EST5EDT,M3.2.0,M11.1.0", from, 1956528000);
    ASSERT_TRUE(periods);
    ASSERT_EQ(periods->size(), 4u);  // summer 2030, winter, summer 2031, winter
    EXPECT_EQ((*periods)[0].begin, from);
    EXPECT_EQ((*periods)[0].saveSeconds, 3600);
    // 3 November 2030, 2:00 EDT = 06:00 UT.
    EXPECT_EQ((*periods)[1].begin, 1919916000);
    EXPECT_EQ((*periods)[1].utcOffsetSeconds, -5 * 3600);
    EXPECT_EQ((*periods)[1].saveSeconds, 0);
}

}  // namespace
}  // namespace twf
