#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "engine/flow_query.h"
#include "platform/utf8.h"
#include "support/moments.h"
#include "view/flow_search_rules.h"

// The rules of the analysis panel's 搜尋 section: what the builder writes, the queries kept, the
// range of the date fields, the result rows and when a search leaves the window's thread.

namespace twf {
namespace {

using test::Moment;

int TargetNamed(std::u16string_view name)
{
    const auto targets = SearchBuilderTargets();
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (targets[k] == name) return static_cast<int>(k);
    return -1;
}

// Every condition the builder writes is a query the parser reads as that condition.
TEST(FlowSearchRules, TheBuilderWritesWordsTheQueryReads)
{
    struct Case {
        SearchBuilderChoice choice;
        const char* words;
    };
    const Case cases[] = {
        {{2, 3, 0, 0, TargetNamed(u"夫妻")}, "流年忌入夫妻"},
        {{0, 3, 0, 3, TargetNamed(u"夫妻")}, "大限忌入年夫妻"},
        {{2, 4, 1, 0, TargetNamed(u"財帛")}, "流年命在財帛"},
        {{2, 3, 2, 0, TargetNamed(u"命宮")}, "流年忌沖命宮"},
        {{3, 0, 0, 1, TargetNamed(u"命宮")}, "流月祿入大命"},
        {{5, 1, 0, 2, TargetNamed(u"事業")}, "流時權入小限事業"},
        {{6, 3, 0, 6, TargetNamed(u"父母")}, "生年忌入時父母"},
        // A star takes 在, whatever the verb and frame chosen.
        {{2, 3, 0, 3, TargetNamed(u"太陽")}, "流年忌在太陽"},
        {{4, 2, 2, 0, TargetNamed(u"右弼")}, "流日科在右弼"},
    };
    for (const Case& c : cases) {
        const std::u16string words = SearchConditionWords(c.choice);
        EXPECT_EQ(ToUtf8(words), c.words);
        FlowQuery query;
        EXPECT_TRUE(ParseFlowQuery(words, query).Ok()) << c.words;
    }
    // Every combination of the drop-downs reads.
    const int targets = static_cast<int>(SearchBuilderTargets().size());
    EXPECT_EQ(targets, kSearchBuilderPalaces + 27);
    int read = 0;
    for (int level = 0; level < 7; ++level)
        for (int subject = 0; subject < 5; ++subject)
            for (int verb = 0; verb < 3; ++verb)
                for (int frame = 0; frame < 7; ++frame)
                    for (int target = 0; target < targets; ++target) {
                        FlowQuery query;
                        const std::u16string words = SearchConditionWords({level, subject, verb, frame, target});
                        ASSERT_TRUE(ParseFlowQuery(words, query).Ok()) << ToUtf8(words);
                        ++read;
                    }
    EXPECT_EQ(read, 7 * 5 * 3 * 7 * targets);
    EXPECT_EQ(SearchConditionWords({7, 0, 0, 0, 0}), u"");
    EXPECT_EQ(SearchConditionWords({0, 0, 0, 0, targets}), u"");

    // Added to the line: joined with "，", or alone.
    EXPECT_EQ(AppendSearchCondition(u"", u"流年忌入夫妻"), u"流年忌入夫妻");
    EXPECT_EQ(AppendSearchCondition(u"  ", u"流年忌入夫妻"), u"流年忌入夫妻");
    EXPECT_EQ(AppendSearchCondition(u"流年忌入夫妻", u"大限忌入夫妻"), u"流年忌入夫妻，大限忌入夫妻");
    EXPECT_EQ(AppendSearchCondition(u"流年忌入夫妻 且", u"大限忌入夫妻"), u"流年忌入夫妻 且大限忌入夫妻");
    EXPECT_EQ(AppendSearchCondition(u"流年忌入夫妻，", u"大限忌入夫妻"), u"流年忌入夫妻，大限忌入夫妻");
}

TEST(FlowSearchRules, KeepsTheLastQueriesMostRecentFirst)
{
    std::vector<std::u16string> kept;
    kept = RememberSearchQuery(kept, u"流年忌入夫妻");
    kept = RememberSearchQuery(kept, u" 流月祿入命 ");
    kept = RememberSearchQuery(kept, u"");
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"流月祿入命", u"流年忌入夫妻"}));
    kept = RememberSearchQuery(kept, u"流年忌入夫妻");
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"流年忌入夫妻", u"流月祿入命"}));
    for (int k = 0; k < 20; ++k)
        kept = RememberSearchQuery(kept, u"流年忌入夫妻" + std::u16string(1, static_cast<char16_t>(u'A' + k)));
    EXPECT_EQ(kept.size(), kKeptSearchQueries);
    EXPECT_EQ(RememberSearchQuery(kept, u"x", 3).size(), 3u);
}

TEST(FlowSearchRules, TheDateFieldsRange)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    chart.birthTime = Moment(1984, 2, 4, 23, 19);
    // From the birth moment on its own day, else the day's start; to the end of the last day.
    FlowSearchRange range = SearchRangeOfDays(chart, {1984, 2, 4}, {2099, 12, 31});
    EXPECT_EQ(range.from.hour, 23);
    EXPECT_EQ(range.from.minute, 19);
    EXPECT_EQ(MomentMinutes(range.to), MomentMinutes(Moment(2100, 1, 1)));
    range = SearchRangeOfDays(chart, {2024, 1, 1}, {2024, 12, 31});
    EXPECT_EQ(MomentMinutes(range.from), MomentMinutes(Moment(2024, 1, 1)));
    EXPECT_EQ(MomentMinutes(range.to), MomentMinutes(Moment(2025, 1, 1)));
    EXPECT_EQ(range.from.dayOfWeek, 1);  // a Monday

    // The rows of a search; the outcome's line.
    FlowQuery query;
    ASSERT_TRUE(ParseFlowQuery(u"流年忌入財帛，大限忌入財帛", query).Ok());
    std::array<FlowSearchRun, 4> runs{};
    const FlowSearchOutcome outcome = SearchFlows(chart, settings, query, range, runs);
    ASSERT_EQ(outcome.runs, 0);
    EXPECT_EQ(ToUtf8(SearchOutcomeText(outcome, 0)), "沒有符合的時段");
    const FlowSearchOutcome life =
        SearchFlows(chart, settings, query, SearchRangeOfDays(chart, {1984, 2, 4}, {2099, 12, 31}), runs);
    ASSERT_EQ(life.stored, 4);
    const SearchResultRow row = BuildSearchResultRow(chart, runs[0], query.step);
    EXPECT_EQ(ToUtf8(row.span), "2011-02-03 00:00 – 2012-01-23 00:00");
    EXPECT_EQ(ToUtf8(row.lunar), "2011 辛卯年");
    EXPECT_EQ(ToUtf8(row.age), "28歲");
    EXPECT_EQ(ToUtf8(row.levels), "大限 福德（辰）　小限 兄弟（丑）　流年 父母（卯）");
    EXPECT_EQ(ToUtf8(SearchOutcomeText(life, 4)), "共 4 段");
    EXPECT_EQ(ToUtf8(SearchOutcomeText(life, 2)), "共 4 段，列出前 2 段");
    FlowSearchOutcome stopped = life;
    stopped.status = FlowSearchStatus::Stopped;
    EXPECT_EQ(ToUtf8(SearchOutcomeText(stopped, 4)), "已停止");

    // Years and days stay on the window's thread; hours over more than a few years leave it.
    FlowQuery hours;
    ASSERT_TRUE(ParseFlowQuery(u"流時命在命", hours).Ok());
    const FlowSearchRange lifeRange = SearchRangeOfDays(chart, {1984, 2, 4}, {2099, 12, 31});
    EXPECT_FALSE(SearchInBackground(ExpectedSearchSteps(FlowLevel::Day, lifeRange, settings)));
    EXPECT_TRUE(SearchInBackground(ExpectedSearchSteps(FlowLevel::Hour, lifeRange, settings)));
    EXPECT_FALSE(SearchInBackground(
        ExpectedSearchSteps(FlowLevel::Hour, SearchRangeOfDays(chart, {2024, 1, 1}, {2024, 12, 31}), settings)));
}

// A row's span leaves out of the end what it shares with the start: a run within a day ends by the
// clock alone, one within a year by the day and the clock, one over the new year in full. On the chart of 1984-02-04
// 23:19 the day 2024-01-01 (十一月二十) stands at 遷移 申, so its hour at 命 寅 is 午, six palaces on; 流日命在命 holds
// first on 2024-01-07 (十一月廿六).
TEST(FlowSearchRules, ARowsEndLeavesOutWhatItSharesWithItsStart)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    chart.birthTime = Moment(1984, 2, 4, 23, 19);
    const FlowSearchRange january = SearchRangeOfDays(chart, {2024, 1, 1}, {2024, 1, 31});
    std::array<FlowSearchRun, 2> runs{};
    FlowQuery query;
    ASSERT_TRUE(ParseFlowQuery(u"流時命在命", query).Ok());
    ASSERT_GE(SearchFlows(chart, settings, query, january, runs).stored, 1);
    EXPECT_EQ(ToUtf8(BuildSearchResultRow(chart, runs[0], query.step).span), "2024-01-01 11:00 – 13:00");
    ASSERT_TRUE(ParseFlowQuery(u"流日命在命", query).Ok());
    ASSERT_GE(SearchFlows(chart, settings, query, january, runs).stored, 1);
    EXPECT_EQ(ToUtf8(BuildSearchResultRow(chart, runs[0], query.step).span), "2024-01-07 00:00 – 01-08 00:00");
    ASSERT_TRUE(ParseFlowQuery(u"流年忌入財帛，大限忌入財帛", query).Ok());
    ASSERT_GE(SearchFlows(chart, settings, query, SearchRangeOfDays(chart, {1984, 2, 4}, {2099, 12, 31}), runs).stored,
              1);
    EXPECT_EQ(ToUtf8(BuildSearchResultRow(chart, runs[0], query.step).span), "2011-02-03 00:00 – 2012-01-23 00:00");
}

// The table's columns share its width: 時段 whole first, then 年齡 and 農曆 as far as they fit, and
// 宮位 takes what is left; together they are never wider than the table.
TEST(FlowSearchRules, TheColumnsShareTheTablesWidth)
{
    struct Case {
        int room;
        std::array<int, 4> widths;
    };
    const std::array<int, 4> wanted{150, 170, 40, 300};
    const Case cases[] = {
        {800, {150, 170, 40, 440}},                         // room to spare: 宮位 takes it
        {660, {150, 170, 40, 300}},                         // all whole
        {400, {150, 170, 40, 40}},                          // 宮位 cut short
        {244, {150, 54, 40, 0}},                            // 農曆 cut short, 宮位 out of sight
        {170, {150, 0, 20, 0}},     {100, {100, 0, 0, 0}},  // even 時段 cut short
        {0, {0, 0, 0, 0}},          {-5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::array<int, 4> widths = SearchResultColumnWidths(wanted, c.room);
        EXPECT_EQ(widths, c.widths) << c.room;
        EXPECT_LE(widths[0] + widths[1] + widths[2] + widths[3], std::max(0, c.room));
    }
}

// The date fields name a first and a last day; a first day after the last is refused, naming the
// fields, before anything is searched.
TEST(FlowSearchRules, AFirstDayAfterTheLastIsRefused)
{
    struct Case {
        SearchDay from, to;
        bool refused;
    };
    const Case cases[] = {
        {{2030, 1, 2}, {2030, 1, 1}, true},    // a day after
        {{2030, 2, 1}, {2030, 1, 31}, true},   // a month after
        {{2031, 1, 1}, {2030, 12, 31}, true},  // a year after
        {{2030, 1, 1}, {2030, 1, 1}, false},   // one day
        {{1901, 1, 1}, {2099, 12, 31}, false}, {{2029, 12, 31}, {2030, 1, 1}, false},
    };
    for (const Case& c : cases) {
        const std::u16string problem = SearchDaysProblem(c.from, c.to);
        EXPECT_EQ(ToUtf8(problem), c.refused ? "「從」的日期在「至」之後：請改正日期範圍" : "")
            << c.from.year << "-" << c.from.month << "-" << c.from.day;
    }
}

}  // namespace
}  // namespace twf
