#include <gtest/gtest.h>

#include <string>

#include "../engine/engine_fixture.h"
#include "engine/flow_query.h"
#include "engine/flow_search.h"
#include "platform/utf8.h"
#include "support/moments.h"
#include "view/flow_search_text.h"

// The text of a search's results: the labels of periods at every level, a run's label over
// several periods, the ages, the levels' palaces, and the whole text with its heading and count.

namespace twf {
namespace {

using test::Moment;

FlowSearchMark Mark(int year, int month, int day, int leap = 0, int counted = 0, int hour = 0, int lateRat = 0)
{
    FlowSearchMark m;
    m.lunar = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
               static_cast<uint8_t>(leap)};
    m.month = static_cast<int16_t>(counted == 0 ? month : counted);
    m.hour = static_cast<int16_t>(hour);
    m.lateRat = static_cast<uint8_t>(lateRat);
    return m;
}

TEST(FlowSearchText, PeriodLabelsAtEveryLevel)
{
    struct Case {
        FlowSearchMark mark;
        FlowLevel step;
        const char* label;
    };
    const Case cases[] = {
        {Mark(2031, 3, 9), FlowLevel::Year, "2031 辛亥年"},
        {Mark(2031, 3, 9), FlowLevel::Month, "2031 辛亥年 三月"},
        {Mark(2031, 1, 9), FlowLevel::Month, "2031 辛亥年 正月"},
        {Mark(2023, 2, 20, 1), FlowLevel::Month, "2023 癸卯年 閏二月"},
        {Mark(2023, 2, 20, 1, 3), FlowLevel::Month, "2023 癸卯年 閏二月（作三月）"},
        {Mark(2031, 3, 9), FlowLevel::Day, "2031 辛亥年 三月 初九"},
        {Mark(2031, 12, 30), FlowLevel::Day, "2031 辛亥年 十二月 三十"},
        {Mark(2031, 3, 20), FlowLevel::Day, "2031 辛亥年 三月 二十"},
        {Mark(2031, 3, 9, 0, 0, 1), FlowLevel::Hour, "2031 辛亥年 三月 初九 丑時"},
        {Mark(2031, 3, 9, 0, 0, 0), FlowLevel::Hour, "2031 辛亥年 三月 初九 子時"},
        {Mark(2031, 3, 9, 0, 0, 0, 1), FlowLevel::Hour, "2031 辛亥年 三月 初九 夜子時"},
        {Mark(2031, 3, 9, 0, 0, 11), FlowLevel::Hour, "2031 辛亥年 三月 初九 亥時"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(FlowSearchPeriodLabel(c.mark, c.step)), c.label) << c.label;
}

TEST(FlowSearchText, ARunOfSeveralPeriodsNamesItsLastWithoutWhatTheyShare)
{
    struct Case {
        FlowSearchMark first, last;
        int periods;
        FlowLevel step;
        const char* label;
    };
    const Case cases[] = {
        {Mark(2031, 3, 9), Mark(2031, 3, 9), 1, FlowLevel::Month, "2031 辛亥年 三月"},
        {Mark(2031, 3, 1), Mark(2031, 5, 1), 3, FlowLevel::Month, "2031 辛亥年 三月 – 五月"},
        {Mark(2031, 12, 1), Mark(2032, 1, 1), 2, FlowLevel::Month, "2031 辛亥年 十二月 – 2032 壬子年 正月"},
        {Mark(2009, 1, 1), Mark(2018, 1, 1), 10, FlowLevel::Year, "2009 己丑年 – 2018 戊戌年"},
        {Mark(2031, 3, 9), Mark(2031, 3, 10), 2, FlowLevel::Day, "2031 辛亥年 三月 初九 – 初十"},
        {Mark(2031, 3, 30), Mark(2031, 4, 1), 2, FlowLevel::Day, "2031 辛亥年 三月 三十 – 四月 初一"},
        {Mark(2031, 3, 9, 0, 0, 11), Mark(2031, 3, 9, 0, 0, 0, 1), 2, FlowLevel::Hour,
         "2031 辛亥年 三月 初九 亥時 – 夜子時"},
        {Mark(2023, 2, 16, 1, 3), Mark(2023, 3, 1), 2, FlowLevel::Month, "2023 癸卯年 閏二月（作三月） – 三月"},
    };
    for (const Case& c : cases) {
        FlowSearchRun run;
        run.first = c.first;
        run.last = c.last;
        run.periods = c.periods;
        EXPECT_EQ(ToUtf8(FlowSearchRunLabel(run, c.step)), c.label) << c.label;
    }
    FlowSearchRun ages;
    ages.first.age = 48;
    ages.last.age = 48;
    EXPECT_EQ(ToUtf8(FlowSearchAgeText(ages)), "48歲");
    ages.last.age = 49;
    EXPECT_EQ(ToUtf8(FlowSearchAgeText(ages)), "48–49歲");
    EXPECT_EQ(ToUtf8(FlowSearchCountText(0, 0)), "沒有符合的時段");
    EXPECT_EQ(ToUtf8(FlowSearchCountText(23, 23)), "共 23 段");
    EXPECT_EQ(ToUtf8(FlowSearchCountText(1200, 1000)), "共 1200 段，列出前 1000 段");
}

// The whole text of a real search on the chart the engine tests pin (命宮 寅, so 福德 辰 and 兄弟 丑).
TEST(FlowSearchText, TheResultTextOfASearch)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    chart.birthTime = Moment(1984, 2, 4, 23, 19);
    FlowQuery query;
    const std::u16string text = u"流年忌入財帛，大限忌入財帛";
    ASSERT_TRUE(ParseFlowQuery(text, query).Ok());
    const FlowSearchRange range{Moment(2010, 1, 1), Moment(2020, 1, 1)};
    std::array<FlowSearchRun, 8> runs{};
    const FlowSearchOutcome outcome = SearchFlows(chart, settings, query, range, runs);
    ASSERT_EQ(outcome.stored, 2);
    EXPECT_EQ(
        FlowSearchResultText(chart, text, query.step, range, std::span(runs).first(2), outcome.runs),
        "搜尋「流年忌入財帛，大限忌入財帛」　流年　2010-01-01 00:00 – 2020-01-01 00:00\n"
        "2011-02-03 00:00 – 2012-01-23 00:00　2011 辛卯年　28歲　大限 福德（辰）　小限 兄弟（丑）　流年 父母（卯）\n"
        "2018-02-16 00:00 – 2019-02-05 00:00　2018 戊戌年　35歲　大限 福德（辰）　小限 遷移（申）　流年 財帛（戌）\n"
        "共 2 段\n");
    // A level the period does not reach.
    FlowSearchRun child;
    child.palaces = {-1, 2, 4, -1, -1, -1};
    EXPECT_EQ(ToUtf8(FlowSearchLevelsText(chart, child, FlowLevel::Year)), "大限 —　小限 命宮（寅）　流年 福德（辰）");
}

}  // namespace
}  // namespace twf
