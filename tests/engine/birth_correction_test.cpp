// The corrected birth moment and the 夜子 rule inside the recompute cycle.

#include <gtest/gtest.h>

#include "calendar/birth_moment.h"
#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "settings/settings_model.h"
#include "support/birth_places.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

BirthPlace PlaceAt(double longitude, std::string_view zone) { return test::PlaceAt(u"某地", longitude, 0.0, zone); }

class BirthCorrectionCycle : public ::testing::Test {
protected:
    BirthCorrectionCycle()
    {
        UnpackOptions(ZhongzhouDefaults, settings);
        UnpackStarFlags(DefaultStarFlags, settings);
        ApplySettings(settings);
    }

    ChartState Cast(SystemTime entered, const BirthPlace& place, BirthCorrection correction, ZiHourRule rule)
    {
        ChartState state;
        state.birthTime = entered;
        state.birthPlace = place;
        state.birthCorrection = static_cast<BirthCorrection>(correction);
        ChartSettings s = settings;
        s.ziHourRule = static_cast<ZiHourRule>(rule);
        EXPECT_TRUE(Recompute(state, s, clock, messages, entered));
        return state;
    }
    ChartState Plain(SystemTime moment, ZiHourRule rule = ZiHourRule::SameDay)
    {
        return Cast(moment, BirthPlace{}, BirthCorrection::None, rule);
    }

    ChartSettings settings;
    FixedClock clock{Moment(2026, 12, 18, 9, 30)};
    RecordingMessageBox messages;
};

struct Day {
    int16_t lunarYear, lunarMonth, lunarDay;
    uint8_t leap;
    int16_t dayStem, dayBranch;
    friend bool operator==(const Day&, const Day&) = default;
};
Day DayOf(const ChartState& s)
{
    return {s.lunarYear, s.lunarMonth, s.lunarDay, s.lunarLeap, s.dayPillarStem, s.dayPillarBranch};
}
struct Terms {
    int16_t yearStem, yearBranch, monthStem, monthBranch;
    friend bool operator==(const Terms&, const Terms&) = default;
};
Terms TermsOf(const ChartState& s)
{
    return {s.yearPillarStem, s.yearPillarBranch, s.monthPillarStem, s.monthPillarBranch};
}

// 23:00–23:59: under 夜子不換日 the lunar date and day pillar are the entered day's, under 夜子換日
// the next day's; both rules give the hour 子 with the stem of the next day's 子 hour, and the
// solar terms (year and month pillars) follow the moment itself.
TEST_F(BirthCorrectionCycle, ZiHourRuleMovesTheLateRatHourToTheNextDay)
{
    const SystemTime evenings[] = {
        Moment(1990, 5, 5, 23, 30),    // an ordinary day
        Moment(2001, 1, 23, 23, 30),   // the last evening of lunar year 2000
        Moment(1987, 7, 25, 23, 30),   // the last day of a lunar month
        Moment(2000, 2, 29, 23, 30),   // the end of a leap February
        Moment(1999, 12, 31, 23, 59),  // the end of a Gregorian year
    };
    for (const SystemTime& evening : evenings) {
        const SystemTime noon = Moment(evening.year, evening.month, evening.day, 12, 0);
        const SystemTime nextDay = AddMinutes(evening, 60);
        const ChartState same = Plain(evening, ZiHourRule::SameDay);
        const ChartState next = Plain(evening, ZiHourRule::NextDay);
        EXPECT_EQ(DayOf(same), DayOf(Plain(noon))) << evening.day;
        EXPECT_EQ(DayOf(next), DayOf(Plain(nextDay))) << evening.day;
        EXPECT_NE(DayOf(same), DayOf(next));
        EXPECT_EQ(next.hourPosition, 0);
        EXPECT_EQ(same.hourPosition, 0);
        EXPECT_EQ(next.hourPillarStem, same.hourPillarStem);
        EXPECT_EQ(next.hourPillarBranch, same.hourPillarBranch);
        EXPECT_EQ(next.hourPillarStem, Plain(nextDay).hourPillarStem);
        EXPECT_EQ(TermsOf(next), TermsOf(same));
    }
    // The next day of 2001-01-23 is the lunar new year: the chart's year changes with the rule.
    EXPECT_EQ(Plain(Moment(2001, 1, 23, 23, 30), ZiHourRule::SameDay).lunarYear, 2000);
    const ChartState newYear = Plain(Moment(2001, 1, 23, 23, 30), ZiHourRule::NextDay);
    EXPECT_EQ(newYear.lunarYear, 2001);
    EXPECT_EQ(newYear.lunarMonth, 1);
    EXPECT_EQ(newYear.lunarDay, 1);
    EXPECT_EQ(newYear.yearStem, Plain(Moment(2001, 1, 24, 12, 0)).yearStem);
}

TEST_F(BirthCorrectionCycle, ZiHourRuleLeavesEveryOtherHourAlone)
{
    for (int hour = 0; hour < 23; ++hour) {
        const SystemTime moment = Moment(1990, 5, 5, hour, 59);
        const ChartState same = Plain(moment, ZiHourRule::SameDay);
        const ChartState next = Plain(moment, ZiHourRule::NextDay);
        EXPECT_EQ(DayOf(next), DayOf(same)) << hour;
        EXPECT_EQ(next.palaceStars, same.palaceStars) << hour;
    }
}

// A corrected chart is the plain chart of the corrected moment; the entered moment stays as it was.
TEST_F(BirthCorrectionCycle, CastsTheChartForTheCorrectedMoment)
{
    struct Case {
        SystemTime entered;
        double longitude;
        std::string_view zone;
        BirthCorrection correction;
        SystemTime cast;
        int offsetMinutes;
        bool daylightSaving;
    };
    using enum BirthCorrection;
    const Case cases[] = {
        {Moment(1988, 6, 1, 10, 0), 116.41, "Asia/Shanghai", None, Moment(1988, 6, 1, 10, 0), 0, true},
        {Moment(1988, 6, 1, 10, 0), 116.41, "Asia/Shanghai", DaylightSaving, Moment(1988, 6, 1, 9, 0), -60, true},
        {Moment(1988, 6, 1, 10, 0), 116.41, "Asia/Shanghai", TrueSolarTime, Moment(1988, 6, 1, 8, 48), -72, true},
        // Back across midnight and a month end, 立春 (2000-02-04 20:40) and the lunar new year.
        {Moment(2000, 3, 1, 1, 0), 87.62, "Asia/Shanghai", TrueSolarTime, Moment(2000, 2, 29, 22, 38), -142, false},
        {Moment(2000, 2, 4, 22, 0), 87.62, "Asia/Shanghai", TrueSolarTime, Moment(2000, 2, 4, 19, 37), -143, false},
        {Moment(2001, 1, 24, 1, 0), 87.62, "Asia/Shanghai", TrueSolarTime, Moment(2001, 1, 23, 22, 39), -141, false},
    };
    for (const Case& c : cases) {
        const ChartState corrected = Cast(c.entered, PlaceAt(c.longitude, c.zone), c.correction, ZiHourRule::SameDay);
        const ChartState plain = Plain(c.cast);
        EXPECT_EQ(corrected.birthTime, c.entered);
        EXPECT_EQ(ChartMoment(corrected).hour * 60 + ChartMoment(corrected).minute, c.cast.hour * 60 + c.cast.minute);
        EXPECT_EQ(ChartMoment(corrected).day, c.cast.day);
        EXPECT_EQ(corrected.correctionMinutes, c.offsetMinutes);
        EXPECT_EQ(corrected.daylightSaving, c.daylightSaving ? 1 : 0);
        EXPECT_EQ(DayOf(corrected), DayOf(plain)) << c.entered.day;
        EXPECT_EQ(TermsOf(corrected), TermsOf(plain)) << c.entered.day;
        EXPECT_EQ(corrected.hourPosition, plain.hourPosition);
        EXPECT_EQ(corrected.palaceStars, plain.palaceStars);
    }
    // The corrections that cross 立春 and the lunar new year change the year of the chart.
    EXPECT_NE(TermsOf(Plain(Moment(2000, 2, 4, 22, 0))), TermsOf(Plain(Moment(2000, 2, 4, 19, 37))));
    EXPECT_NE(Plain(Moment(2001, 1, 24, 1, 0)).lunarYear, Plain(Moment(2001, 1, 23, 22, 39)).lunarYear);
}

// 夜子 applies to the corrected moment: 00:10 entered in Harbin under daylight saving is 23:10
// of the day before, which 夜子換日 gives back to the entered day.
TEST_F(BirthCorrectionCycle, ZiHourRuleReadsTheCorrectedMoment)
{
    const BirthPlace harbin = PlaceAt(126.53, "Asia/Shanghai");
    const SystemTime entered = Moment(1990, 7, 10, 0, 10);
    const ChartState same = Cast(entered, harbin, BirthCorrection::DaylightSaving, ZiHourRule::SameDay);
    const ChartState next = Cast(entered, harbin, BirthCorrection::DaylightSaving, ZiHourRule::NextDay);
    EXPECT_EQ(ChartMoment(same).day, 9);
    EXPECT_EQ(ChartMoment(same).hour, 23);
    EXPECT_EQ(DayOf(same), DayOf(Plain(Moment(1990, 7, 9, 12, 0))));
    EXPECT_EQ(DayOf(next), DayOf(Plain(Moment(1990, 7, 10, 12, 0))));
}

TEST_F(BirthCorrectionCycle, AZoneTheDatabaseLacksCastsForTheEnteredMoment)
{
    const SystemTime entered = Moment(1988, 6, 1, 10, 0);
    const ChartState damaged =
        Cast(entered, PlaceAt(116.41, "Asia/Nowhere"), BirthCorrection::TrueSolarTime, ZiHourRule::SameDay);
    EXPECT_EQ(ChartMoment(damaged), entered);
    EXPECT_EQ(damaged.correctionMinutes, 0);
    EXPECT_EQ(damaged.palaceStars, Plain(entered).palaceStars);
}

}  // namespace
}  // namespace twf
