// Putting the chart's period selection on a flow leaves the chart exactly as the taps on the
// stem-and-branch columns of the flow's decade, year and month palaces would.

#include <gtest/gtest.h>

#include "engine/flows.h"
#include "engine/recompute.h"
#include "platform/clock.h"
#include "settings/settings_model.h"
#include "support/moments.h"
#include "view/chart_geometry.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

using test::Moment;

ChartSettings Defaults()
{
    ChartSettings s;
    UnpackOptions(ZhongzhouDefaults, s);
    UnpackStarFlags(DefaultStarFlags, s);
    ApplySettings(s);
    return s;
}

void TapColumn(ChartState& s, int p) { HandleTap(s, cellOrigin[p].x + 50, cellOrigin[p].y + 40); }

// The selection and everything the period operations write.
void ExpectSameSelection(const ChartState& a, const ChartState& b, const char* what)
{
    EXPECT_EQ(a.periodLevel, b.periodLevel) << what;
    EXPECT_EQ(a.highlightPalace, b.highlightPalace) << what;
    EXPECT_EQ(a.selectedDecade, b.selectedDecade) << what;
    EXPECT_EQ(a.selectedYear, b.selectedYear) << what;
    if (a.periodLevel == 3) {
        EXPECT_EQ(a.selectedMonth, b.selectedMonth) << what;
    }
    if (a.periodLevel >= 1) {
        EXPECT_EQ(a.decadeYear, b.decadeYear) << what;
        // The entries of the two palaces without a year are left as they were and never read.
        for (int p = 0; p < kPalaceCount; ++p) {
            if (a.decadeYear[p] >= 0) {
                EXPECT_EQ(a.decadeYearAge[p], b.decadeYearAge[p]) << what << " at " << p;
            }
        }
    }
    if (a.periodLevel >= 2) {
        EXPECT_EQ(a.selectedYearStem, b.selectedYearStem) << what;
        EXPECT_EQ(a.selectedYearBranch, b.selectedYearBranch) << what;
        EXPECT_EQ(a.selectedYearLeapMonth, b.selectedYearLeapMonth) << what;
        EXPECT_EQ(a.firstMonthPalace, b.firstMonthPalace) << what;
        EXPECT_EQ(a.monthOfPalace, b.monthOfPalace) << what;
        EXPECT_EQ(a.monthStem, b.monthStem) << what;
        EXPECT_EQ(a.monthBranch, b.monthBranch) << what;
    }
    EXPECT_EQ(a.jiangxingAt, b.jiangxingAt) << what;
    EXPECT_EQ(a.suijianAt, b.suijianAt) << what;
}

TEST(FlowSelection, MatchesTheTapsOnTheFlowsPalaces)
{
    struct Case {
        const char* what;
        SystemTime birth;
        int gender;
        SystemTime moment;
        int level;  // the period level the selection reaches
    };
    const Case cases[] = {
        {"an adult in a new year", Moment(1984, 2, 4, 23, 19), 0, Moment(2024, 2, 10, 12, 0), 3},
        {"the last day of a year", Moment(1984, 2, 4, 23, 19), 0, Moment(2024, 2, 9, 23, 30), 3},
        {"a leap month, backward chart", Moment(1985, 7, 15, 10, 20), 0, Moment(2023, 4, 6, 9, 0), 3},
        {"a woman, yin year", Moment(1993, 3, 21, 6, 10), 1, Moment(2030, 11, 2, 4, 0), 3},
        {"a child", Moment(2020, 6, 11, 8, 0), 1, Moment(2022, 1, 1, 0, 0), 0},
    };
    const ChartSettings settings = Defaults();
    for (const Case& c : cases) {
        ChartState chart;
        chart.gender = static_cast<int16_t>(c.gender);
        RecordingMessageBox messages;
        ASSERT_TRUE(Recompute(chart, settings, FixedClock(Moment(2024, 6, 1, 12, 0)), messages, c.birth)) << c.what;
        Flow flow;
        ASSERT_TRUE(ComputeFlow(chart, settings, c.moment, flow)) << c.what;

        ASSERT_EQ(flow.Level(FlowLevel::Decade).palace >= 0, c.level > 0) << c.what;
        ChartState tapped = chart;
        if (c.level > 0) {
            TapColumn(tapped, flow.Level(FlowLevel::Decade).palace);
            TapColumn(tapped, flow.Level(FlowLevel::Year).palace);
            TapColumn(tapped, flow.Level(FlowLevel::Month).palace);
        }
        ASSERT_EQ(tapped.periodLevel, c.level) << c.what;

        // From the natal chart, and from a selection elsewhere with a palace highlighted.
        ChartState selected = chart;
        ASSERT_TRUE(SelectFlowPeriods(selected, flow));
        ExpectSameSelection(selected, tapped, c.what);

        ChartState elsewhere = chart;
        for (int p : {9, 1, 7, 2}) TapColumn(elsewhere, p);
        elsewhere.highlightPalace = 4;
        tapped.highlightPalace = 4;
        ASSERT_TRUE(SelectFlowPeriods(elsewhere, flow));
        ExpectSameSelection(elsewhere, tapped, c.what);
        if (c.level == 3) {
            EXPECT_EQ(elsewhere.decadeYear[flow.Level(FlowLevel::Year).palace], flow.lunar.year) << c.what;
            EXPECT_EQ(elsewhere.monthOfPalace[elsewhere.selectedMonth], flow.month - 1) << c.what;
        }
    }
}

// The other way: a selection made by taps moves the flow into it, and putting the selection back
// on the moved flow gives the tapped selection again; a flow already in the selection stays.
TEST(FlowSelection, TheFlowFollowsTheTappedSelectionAndBack)
{
    const ChartSettings settings = Defaults();
    for (const int gender : {0, 1}) {
        ChartState chart;
        chart.gender = static_cast<int16_t>(gender);
        RecordingMessageBox messages;
        ASSERT_TRUE(
            Recompute(chart, settings, FixedClock(Moment(2024, 6, 1, 12, 0)), messages, Moment(1975, 6, 15, 7, 30)));
        Flow start;
        ASSERT_TRUE(ComputeFlow(chart, settings, Moment(2024, 2, 10, 21, 40), start));
        int followed = 0;
        for (int decade = 0; decade < kPalaceCount; ++decade) {
            ChartState atDecade = chart;
            TapColumn(atDecade, decade);
            for (int year = 0; year < kPalaceCount; ++year) {
                if (atDecade.decadeYear[year] < 1901 || atDecade.decadeYear[year] > 2033) continue;
                for (const int month : {0, 5, 11}) {
                    ChartState tapped = atDecade;
                    TapColumn(tapped, year);
                    TapColumn(tapped, Wrap12(tapped.firstMonthPalace + month));
                    ASSERT_EQ(tapped.periodLevel, 3);
                    Flow flow = start;
                    FollowPeriodSelection(tapped, settings, flow);
                    ++followed;
                    EXPECT_EQ(flow.lunar.year, tapped.decadeYear[year]);
                    EXPECT_EQ(flow.month, month + 1);
                    EXPECT_EQ(flow.moment.hour, 21);
                    EXPECT_EQ(flow.moment.minute, 40);
                    ChartState back = chart;
                    ASSERT_TRUE(SelectFlowPeriods(back, flow));
                    ExpectSameSelection(back, tapped, "round trip");
                    // Already in the selection: nothing moves.
                    const SystemTime moment = flow.moment;
                    EXPECT_FALSE(FollowPeriodSelection(back, settings, flow));
                    EXPECT_EQ(flow.moment, moment);
                }
            }
        }
        EXPECT_GT(followed, 100);

        // At the decade level the year keeps its place in the decade: the next decade is ten years on.
        ChartState atDecade = chart;
        const int next = Wrap12(start.Level(FlowLevel::Decade).palace + (chart.forward == 1 ? 1 : -1));
        TapColumn(atDecade, next);
        Flow flow = start;
        ASSERT_TRUE(FollowPeriodSelection(atDecade, settings, flow));
        EXPECT_EQ(flow.age, start.age + 10);
        EXPECT_EQ(flow.lunar.month, start.lunar.month);
        EXPECT_EQ(flow.lunar.day, start.lunar.day);
        EXPECT_FALSE(FollowPeriodSelection(chart, settings, flow));  // the natal level moves nothing
    }
}

TEST(FlowSelection, AFlowThatIsNotValidChangesNothing)
{
    ChartState chart;
    chart.periodLevel = 2;
    chart.selectedDecade = 3;
    chart.selectedYear = 5;
    const Flow none;
    EXPECT_FALSE(SelectFlowPeriods(chart, none));
    EXPECT_EQ(chart.periodLevel, 2);
    EXPECT_EQ(chart.selectedDecade, 3);
    EXPECT_EQ(chart.selectedYear, 5);

    // A damaged flow never puts a position outside the chart into the selection.
    const ChartSettings settings = Defaults();
    RecordingMessageBox messages;
    ChartState real;
    ASSERT_TRUE(Recompute(real, settings, FixedClock(Moment(2024, 6, 1, 12, 0)), messages, Moment(1984, 2, 4, 23, 19)));
    Flow damaged;
    ASSERT_TRUE(ComputeFlow(real, settings, Moment(2024, 2, 10, 12, 0), damaged));
    damaged.levels[static_cast<std::size_t>(FlowLevel::Month)].palace = 40;
    real.selectedMonth = 7;
    ASSERT_TRUE(SelectFlowPeriods(real, damaged));
    EXPECT_EQ(real.periodLevel, 1);
    EXPECT_EQ(real.selectedYear, -1);
    EXPECT_EQ(real.selectedMonth, 7);
}

}  // namespace
}  // namespace twf
