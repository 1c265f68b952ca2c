#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "reading_fixture.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_text.h"

// The copied text says what the reading chart shows: for each palace its roles in the chosen
// decade, year and month and the 流曜 it holds. The sample chart's flow of 2026-06-20: the decade
// 36–45 at 巳 (己巳), the year 丙午 at 午, the fifth month 甲午 at 戌.

namespace twf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LayeredPalacesText, NamesEachPalacesRolesAndMovingStarsInTheChosenPeriods)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    EXPECT_EQ(LayeredPalacesText(chart), "");  // natal: nothing chosen
    const Flow flow = test::FlowOn(chart, settings, test::Moment(2026, 6, 20, 12, 0));
    const std::string text = LayeredPalacesText(chart);
    EXPECT_THAT(text, HasSubstr("疊宮及流曜：大限36-45歲己巳　流年2026年丙午　流月五月甲午\n"));
    // 巳: 大命 年兄 月疾; the decade's 陀 and 曲 (己), the year's 祿 (丙), the month's 昌 (甲).
    EXPECT_THAT(text, HasSubstr("巳宮田宅　大命　年兄　月疾　流曜 運陀 運曲 流祿 月昌\n"));
    // 午: the decade's 祿, the year's 羊 and 曲; 辰: the year's 年解 (午 year: from 戌 back six).
    EXPECT_THAT(text, HasSubstr("午宮事業　大父　年命　月財　流曜 運祿 流羊 流曲\n"));
    EXPECT_THAT(text, HasSubstr("辰宮福德　大兄　年夫　月遷　流曜 運喜 流陀 年解\n"));
    // The copy of the window has it, before the conventions.
    chart.birthTime = test::Moment(1984, 2, 4, 23, 19);
    const std::string copy = ChartCopyText(chart, settings, flow);
    EXPECT_THAT(copy, HasSubstr(text));
    EXPECT_LT(copy.find("疊宮及流曜"), copy.find("命盤設定"));

    // A decade alone: its roles and its moving stars only.
    chart.periodLevel = 1;
    const std::string decade = LayeredPalacesText(chart);
    EXPECT_THAT(decade, HasSubstr("巳宮田宅　大命　流曜 運陀 運曲\n"));
    EXPECT_THAT(decade, Not(HasSubstr("年命")));
    EXPECT_THAT(decade, Not(HasSubstr("流祿")));
}

}  // namespace
}  // namespace twf
