#include <gtest/gtest.h>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "model/messages.h"
#include "settings/settings_model.h"
#include "support/moments.h"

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

TEST_F(RecomputeCycle, FailedBirthConversionReportsAndKeepsThePreviousChart)
{
    ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
    const ChartState before = state;
    state.periodLevel = 1;
    state.selectedDecade = 2;
    EXPECT_FALSE(Run(Moment(1899, 12, 31, 12, 0)));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kConversionFailedMessage);
    EXPECT_EQ(state.lifePalace, before.lifePalace);
    EXPECT_EQ(state.palaceStars, before.palaceStars);
    EXPECT_EQ(state.periodLevel, 1);
    EXPECT_EQ(state.selectedDecade, 2);

    // Past the last term the search fails although the lunar date is still delivered.
    messages.Clear();
    EXPECT_FALSE(Run(Moment(2100, 3, 5, 20, 34)));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(state.lunarYear, 2100);
    EXPECT_EQ(state.palaceStars, before.palaceStars);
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

}  // namespace
}  // namespace twf
