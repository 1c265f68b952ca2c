#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reading_fixture.h"
#include "view/reading_clicks.h"
#include "view/text_measure.h"

namespace twf {
namespace {

// Records which period operations a click ran, in order: D decade years, M year months, S series.
std::string g_calls;
const PeriodOperations kRecording{
    [](ChartState& s) noexcept {
        g_calls += 'D';
        ComputeDecadeYears(s);
    },
    [](ChartState& s) noexcept {
        g_calls += 'M';
        ComputeYearMonths(s);
    },
    [](ChartState& s) noexcept {
        g_calls += 'S';
        PlaceYearSeries(s);
    },
};

class ReadingClicks : public ::testing::Test {
protected:
    // The middle of the first box of `role` in palace p, as laid out now.
    std::optional<PointF> Where(ReadingRole role, int p)
    {
        LayOutReadingChart(chart, settings, {}, {0, 0, 1000, 1000}, measure, *list);
        for (const ReadingBox& box : list->Boxes())
            if (box.role == role && box.palace == p) return box.box.Middle();
        return std::nullopt;
    }
    bool Click(ReadingRole role, int p)
    {
        const std::optional<PointF> at = Where(role, p);
        EXPECT_TRUE(at) << "no box of role " << static_cast<int>(role) << " in palace " << p;
        if (!at) return false;
        return HandleReadingClick(chart, HitReadingChart(*list, at->x, at->y), kRecording);
    }

    ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    UniformTextMeasure measure;
    std::unique_ptr<ReadingDisplayList> list = std::make_unique<ReadingDisplayList>();
};

TEST_F(ReadingClicks, TheLabelsChooseTheirPeriodsAndStepBackWhenClickedAgain)
{
    enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };
    g_calls.clear();
    // No year or month labels at the natal level.
    EXPECT_FALSE(Where(ReadingRole::YearLabel, Wu));
    EXPECT_TRUE(Click(ReadingRole::DecadeRange, Si));  // 36–45
    EXPECT_EQ(chart.periodLevel, 1);
    EXPECT_EQ(chart.selectedDecade, Si);
    EXPECT_TRUE(Click(ReadingRole::YearLabel, Wu));  // 2026, 43歲
    EXPECT_EQ(chart.periodLevel, 2);
    EXPECT_EQ(chart.selectedYear, Wu);
    EXPECT_EQ(chart.decadeYear[Wu], 2026);
    EXPECT_TRUE(Click(ReadingRole::MonthLabel, Xu));
    EXPECT_EQ(chart.periodLevel, 3);
    EXPECT_EQ(chart.selectedMonth, Xu);
    EXPECT_EQ(g_calls, "DSMSS");
    // Another decade from the month's level: its years are laid out anew and the year is cleared.
    EXPECT_TRUE(Click(ReadingRole::DecadeRange, Wu));
    EXPECT_EQ(chart.periodLevel, 1);
    EXPECT_EQ(chart.selectedDecade, Wu);
    EXPECT_EQ(chart.selectedYear, -1);
    EXPECT_EQ(chart.decadeYear[Wu], 2038);  // 46–55 runs 2029–2038; 2038 is 戊午
    // Each label clicked again steps back one level.
    EXPECT_TRUE(Click(ReadingRole::YearLabel, Zi));
    EXPECT_TRUE(Click(ReadingRole::MonthLabel, Zi));
    EXPECT_TRUE(Click(ReadingRole::MonthLabel, Zi));
    EXPECT_EQ(chart.periodLevel, 2);
    EXPECT_TRUE(Click(ReadingRole::YearLabel, Zi));
    EXPECT_EQ(chart.periodLevel, 1);
    EXPECT_TRUE(Click(ReadingRole::DecadeRange, Wu));
    EXPECT_EQ(chart.periodLevel, 0);
    EXPECT_EQ(chart.selectedDecade, -1);
}

TEST_F(ReadingClicks, APalaceHighlightsAndTheCentreClearsOrStepsBack)
{
    EXPECT_TRUE(Click(ReadingRole::Palace, 3));
    EXPECT_EQ(chart.highlightPalace, 3);
    EXPECT_TRUE(Click(ReadingRole::Palace, 3));
    EXPECT_EQ(chart.highlightPalace, -1);
    EXPECT_TRUE(Click(ReadingRole::Palace, 8));
    EXPECT_TRUE(Click(ReadingRole::DecadeRange, 5));
    EXPECT_EQ(chart.highlightPalace, 8);  // choosing a period keeps the highlight
    EXPECT_TRUE(Click(ReadingRole::Centre, -1));
    EXPECT_EQ(chart.highlightPalace, -1);
    EXPECT_EQ(chart.periodLevel, 1);
    EXPECT_TRUE(Click(ReadingRole::Centre, -1));
    EXPECT_EQ(chart.periodLevel, 0);
    g_calls.clear();
    EXPECT_FALSE(Click(ReadingRole::Centre, -1));
    EXPECT_EQ(g_calls, "");
    EXPECT_FALSE(HandleReadingClick(chart, HitReadingChart(*list, -5, -5), kRecording));
}

}  // namespace
}  // namespace twf
