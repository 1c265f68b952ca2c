#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "model/messages.h"
#include "settings/settings_model.h"
#include "support/birth_places.h"
#include "support/moments.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::Moment;

class RecomputeCycle : public ::testing::Test {
protected:
    RecomputeCycle()
    {
        UnpackOptions(ZhongzhouDefaults, settings);
        UnpackStarFlags(DefaultStarFlags, settings);
        ApplySettings(settings);
    }

    bool Run(SystemTime birth)
    {
        state.birthTime = birth;
        return Recompute(state, settings, clock, messages, birth);
    }

    ChartState state;
    ChartSettings settings;
    FixedClock clock{Moment(2026, 12, 18, 9, 30)};
    RecordingMessageBox messages;
};

TEST_F(RecomputeCycle, KeepsThePresentLunarYearAndTheBirthCalendarFields)
{
    ASSERT_TRUE(Run(Moment(2000, 1, 1, 12, 0)));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(state.nowTime, clock.Now());
    EXPECT_EQ(state.currentLunarYear, 2026);
    EXPECT_EQ(state.currentYearStem, 2026 % 60 % 10);
    EXPECT_EQ(state.currentYearBranch, 2026 % 60 % 12);
    EXPECT_EQ(state.lunarYear, 1999);
    EXPECT_EQ(state.lunarMonth, 11);
    EXPECT_EQ(state.lunarDay, 25);
    EXPECT_EQ(state.hourPosition, 6);
    EXPECT_EQ(state.age, 2026 - 1999 + 1);
}

TEST_F(RecomputeCycle, ReturnsToTheNatalLevelEvenFromASelectedYear)
{
    state.periodLevel = 2;
    state.highlightPalace = 5;
    state.selectedDecade = 3;
    state.selectedYear = 4;
    ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
    EXPECT_EQ(state.periodLevel, 0);
    EXPECT_EQ(state.highlightPalace, -1);
    EXPECT_EQ(state.selectedDecade, -1);
    EXPECT_EQ(state.selectedYear, -1);
}

// A birth that does not convert leaves the whole previous chart: its cast moment, lunar date and
// pillars, engine results and selection. Only the input the caller set and the present moment (the
// same here, the clock being fixed) differ from before.
TEST_F(RecomputeCycle, FailedBirthConversionReportsAndKeepsThePreviousChart)
{
    for (const SystemTime& bad : {Moment(1899, 12, 31, 12, 0), Moment(2100, 3, 5, 20, 34), Moment(2101, 1, 1, 0, 0)}) {
        messages.Clear();
        state = ChartState{};
        ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
        state.periodLevel = 1;
        state.selectedDecade = 2;
        ChartState expected = state;
        EXPECT_FALSE(Run(bad));
        expected.birthTime = bad;
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.At(0), kConversionFailedMessage);
        EXPECT_EQ(state.lunarYear, 1984) << bad.year;  // not the present moment's, nor the failed birth's
        EXPECT_EQ(state.dayPillarStem, expected.dayPillarStem) << bad.year;
        EXPECT_EQ(state.castTime, expected.castTime) << bad.year;
        EXPECT_EQ(state.palaceStars, expected.palaceStars) << bad.year;
        EXPECT_TRUE(state == expected) << bad.year << ": a field changed";
    }
}

// The present moment is read and written whatever becomes of the birth.
TEST_F(RecomputeCycle, FailedBirthConversionStillTakesThePresentMoment)
{
    ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
    ChartState expected = state;
    clock.Set(Moment(2030, 6, 1, 12, 0));
    EXPECT_FALSE(Run(Moment(1899, 12, 31, 12, 0)));
    expected.birthTime = Moment(1899, 12, 31, 12, 0);
    expected.nowTime = clock.Now();
    expected.currentLunarYear = 2030;
    expected.currentYearStem = 2030 % 60 % 10;
    expected.currentYearBranch = 2030 % 60 % 12;
    EXPECT_TRUE(state == expected);
    EXPECT_EQ(state.age, 2026 - 1984 + 1);  // the chart's, until a birth converts again
}

TEST_F(RecomputeCycle, FailedPresentMomentIsReportedOnceAndTheChartIsStillComputed)
{
    clock.Set(Moment(2150, 6, 1, 0, 0));
    ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kConversionFailedMessage);
    EXPECT_EQ(state.lunarYear, 1984);
    EXPECT_GT(state.palaceStarCount[state.lifePalace] + state.palaceStarCount[(state.lifePalace + 6) % 12], 0);
}

// The present lunar year comes from the tables while they reach the present moment, and from its
// Gregorian year beyond them, so that a native's age stays sensible whatever the clock says.
TEST_F(RecomputeCycle, PresentLunarYearBeyondTheTablesFallsBackToTheGregorianYear)
{
    struct Case {
        SystemTime now;
        int currentLunarYear;
        std::size_t messages;
    };
    const Case cases[] = {
        {Moment(2099, 6, 1, 12, 0), 2099, 0},
        {Moment(2100, 2, 8, 12, 0), 2099, 0},   // the eve of lunar new year 2100
        {Moment(2100, 3, 5, 20, 33), 2100, 0},  // the last minute the term search reaches
        {Moment(2100, 3, 5, 20, 34), 2100, 1},  // past it the lunar date is still known
        {Moment(2100, 12, 31, 23, 59), 2100, 1},
        {Moment(2101, 1, 1, 0, 0), 2101, 1},  // beyond the tables
        {Moment(2150, 6, 15, 12, 0), 2150, 1},
        {Moment(1899, 12, 31, 12, 0), 1899, 1},  // a clock set wrong
        {Moment(65535, 1, 1, 0, 0), 32767, 1},
    };
    for (const Case& c : cases) {
        clock.Set(c.now);
        messages.Clear();
        ASSERT_TRUE(Run(Moment(1990, 5, 17, 8, 30))) << c.now.year;
        EXPECT_EQ(messages.Count(), c.messages) << c.now.year << "-" << c.now.month << "-" << c.now.day;
        EXPECT_EQ(state.currentLunarYear, c.currentLunarYear) << c.now.year << "-" << c.now.month;
        EXPECT_EQ(state.currentYearStem, c.currentLunarYear % 60 % 10) << c.now.year;
        EXPECT_EQ(state.age, c.currentLunarYear - 1990 + 1) << c.now.year;
    }
    clock.Set(Moment(2150, 6, 15, 12, 0));
    ASSERT_TRUE(Run(Moment(1990, 5, 17, 8, 30)));
    EXPECT_EQ(state.age, 161);
}

TEST_F(RecomputeCycle, BirthAfterThePresentYearGivesNoCurrentDecade)
{
    clock.Set(Moment(2000, 6, 1, 0, 0));
    ASSERT_TRUE(Run(Moment(2010, 6, 1, 12, 0)));
    EXPECT_LE(state.age, 0);
    EXPECT_EQ(state.currentDecade, -1);
}

// A birthplace whose zone file is damaged is said once for its chart when the recomputes keep
// their notices: the hour steps that recompute it say nothing more; another correction, or coming
// back from a zone that could be read, says it again. Without notices each recompute says it.
TEST_F(RecomputeCycle, AZoneThatCannotBeReadIsSaidOnceForTheChart)
{
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);
    zones.Copy("Asia/Shanghai");
    const BirthPlace taipei = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
    const BirthPlace shanghai = test::PlaceAt(u"上海", 121.47, 31.23, "Asia/Shanghai");
    const std::u16string_view daylight = u"時區 Asia/Taipei 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。";
    const std::u16string_view solar = u"時區 Asia/Taipei 的資料檔無法讀取：未能推算真太陽時，本盤按鐘點起盤。";
    struct Step {
        const char* what;
        const BirthPlace* place;
        BirthCorrection correction;
        int hour;
        std::vector<std::u16string_view> said;
    };
    const Step steps[] = {
        {"the chart cast", &taipei, BirthCorrection::DaylightSaving, 12, {daylight}},
        {"an hour step", &taipei, BirthCorrection::DaylightSaving, 14, {}},
        {"another hour step", &taipei, BirthCorrection::DaylightSaving, 16, {}},
        {"another correction", &taipei, BirthCorrection::TrueSolarTime, 16, {solar}},
        {"its hour step", &taipei, BirthCorrection::TrueSolarTime, 18, {}},
        {"a place whose zone is read", &shanghai, BirthCorrection::TrueSolarTime, 18, {}},
        {"back to the damaged zone", &taipei, BirthCorrection::TrueSolarTime, 18, {solar}},
    };
    RecomputeNotices notices;
    for (const Step& step : steps) {
        messages.Clear();
        state.birthPlace = *step.place;
        state.birthCorrection = step.correction;
        state.birthTime = Moment(1975, 6, 1, step.hour, 0);
        ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime, notices)) << step.what;
        ASSERT_EQ(messages.Count(), step.said.size()) << step.what;
        for (std::size_t i = 0; i < step.said.size(); ++i) EXPECT_EQ(messages.At(i), step.said[i]) << step.what;
        if (step.place == &taipei) {
            EXPECT_EQ(state.castTime.hour, step.hour) << step.what;  // by the clock
        }
    }
    messages.Clear();
    ASSERT_TRUE(Run(Moment(1975, 6, 1, 20, 0)));
    ASSERT_TRUE(Run(Moment(1975, 6, 1, 22, 0)));
    EXPECT_EQ(messages.Count(), 2u);
}

}  // namespace
}  // namespace twf
