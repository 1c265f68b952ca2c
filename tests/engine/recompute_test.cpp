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
    EXPECT_FALSE(Run(Moment(2035, 3, 6, 2, 21)));
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(state.lunarYear, 2035);
    EXPECT_EQ(state.palaceStars, before.palaceStars);
}

TEST_F(RecomputeCycle, FailedPresentMomentIsReportedOnceAndTheChartIsStillComputed)
{
    clock.Set(Moment(2040, 6, 1, 0, 0));
    ASSERT_TRUE(Run(Moment(1984, 2, 4, 23, 30)));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kConversionFailedMessage);
    EXPECT_EQ(state.lunarYear, 1984);
    EXPECT_GT(state.palaceStarCount[state.lifePalace] + state.palaceStarCount[(state.lifePalace + 6) % 12], 0);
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
