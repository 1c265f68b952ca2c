#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calendar/chart_cast.h"
#include "engine/flows.h"
#include "engine/recompute.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "support/moments.h"

// Flows on the chart of 1984-02-04 23:19, male (pinned in whole_chart_test.cpp): a 甲子 year, 火六局
// forward from 命宮 寅, so the decades are 6–15 at 寅, 16–25 at 卯 … 36–45 at 巳, 46–55 at 午; 子斗 at
// 子; minor limits from 戌 forward (age a at 戌 + a − 1). The palace stems run 子丙 丑丁 寅丙 卯丁
// 辰戊 巳己 午庚 未辛 申壬 酉癸 戌甲 亥乙. Lunar dates and pillars of the moments were checked against
// an independent calendar.

namespace twf {
namespace {

using test::Moment;

std::u16string_view At(int p) { return p >= 0 && p < 12 ? BranchNames[BranchOfPosition(p)] : u"無"; }

std::u16string_view StemAt(int s) { return s >= 0 && s < 10 ? StemNames[s] : u"無"; }

std::u16string_view BranchAt(int b) { return b >= 0 && b < 12 ? BranchNames[b] : u"無"; }

// A level as text: palace, then its stem and branch: "巳 己巳".
std::string LevelText(const FlowPeriod& level)
{
    std::string out;
    AppendUtf8(out, At(level.palace));
    out += ' ';
    AppendUtf8(out, StemAt(level.stem));
    AppendUtf8(out, BranchAt(level.branch));
    return out;
}

// All six levels: "大限 小限 | 年 | 月 | 日 | 時".
std::string FlowText(const Flow& f)
{
    std::string out;
    for (int k = 0; k < kFlowLevelCount; ++k) {
        if (k > 0) out += " | ";
        out += LevelText(f.levels[k]);
    }
    return out;
}

std::string Targets(const FourStars& positions)
{
    std::string out;
    for (int p : positions) AppendUtf8(out, At(p));
    return out;
}

class Flows : public ::testing::Test {
protected:
    static ChartState Chart(const ChartSettings& settings) { return test::SampleChart(settings); }

    Flow FlowAt(const SystemTime& moment, int leapMonthRule = 1)
    {
        settings.leapMonthRule = static_cast<LeapMonthRule>(leapMonthRule);
        Flow f;
        EXPECT_TRUE(ComputeFlow(chart, settings, moment, f));
        EXPECT_TRUE(f.valid);
        return f;
    }

    ChartSettings settings = test::Zhongzhou();
    ChartState chart = Chart(settings);
};

struct FlowCase {
    const char* what;
    SystemTime moment;
    int leapMonthRule;
    int lunarYear, lunarMonth, lunarDay, leap, age;
    const char* levels;  // 大限 | 小限 | 流年 | 流月 | 流日 | 流時
};

TEST_F(Flows, EveryLevelAtTheTellingMoments)
{
    const FlowCase cases[] = {
        // The last day of 癸卯 and the first of 甲辰: year, month and day all move on, the
        // decade stays, the minor limit moves one palace.
        {"month end", Moment(2024, 2, 9, 12, 0), 1, 2023, 12, 30, 0, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 寅 乙丑 | 未 癸卯 | 丑 戊午"},
        {"lunar new year", Moment(2024, 2, 10, 12, 0), 1, 2024, 1, 1, 0, 41,
         "巳 己巳 | 寅 丙寅 | 辰 甲辰 | 辰 丙寅 | 辰 甲辰 | 戌 庚午"},
        // 立春 (2024-02-04 16:27) changes the year pillar, not the flowing year.
        {"before 立春", Moment(2024, 2, 4, 12, 0), 1, 2023, 12, 25, 0, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 寅 乙丑 | 寅 戊戌 | 申 戊午"},
        {"after 立春", Moment(2024, 2, 4, 18, 0), 1, 2023, 12, 25, 0, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 寅 乙丑 | 寅 戊戌 | 亥 辛酉"},
        // 23:30 is still the day's 子 hour, with the stem of the next day's 子; 00:30 is the 子 hour
        // of the next day, one palace on.
        {"23:30", Moment(2024, 2, 10, 23, 30), 1, 2024, 1, 1, 0, 41,
         "巳 己巳 | 寅 丙寅 | 辰 甲辰 | 辰 丙寅 | 辰 甲辰 | 辰 丙子"},
        {"00:30", Moment(2024, 2, 11, 0, 30), 1, 2024, 1, 2, 0, 41,
         "巳 己巳 | 寅 丙寅 | 辰 甲辰 | 辰 丙寅 | 巳 乙巳 | 巳 丙子"},
        // 2023 has a leap second month (2023-03-22 to 04-19); month 2 lies at 辰, month 3 at 巳.
        {"閏2/1 計上月", Moment(2023, 3, 22, 12, 0), 0, 2023, 2, 1, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 辰 乙卯 | 辰 己卯 | 戌 庚午"},
        {"閏2/16 計上月", Moment(2023, 4, 6, 12, 0), 0, 2023, 2, 16, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 辰 乙卯 | 未 甲午 | 丑 庚午"},
        {"閏2/15 16為下月", Moment(2023, 4, 5, 12, 0), 1, 2023, 2, 15, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 辰 乙卯 | 午 癸巳 | 子 戊午"},
        {"閏2/16 16為下月", Moment(2023, 4, 6, 12, 0), 1, 2023, 2, 16, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 巳 丙辰 | 申 甲午 | 寅 庚午"},
        // 計下月 moves a leap-month birth on; a flowing leap month still lies in the month it repeats.
        {"閏2/1 計下月", Moment(2023, 3, 22, 12, 0), 2, 2023, 2, 1, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 辰 乙卯 | 辰 己卯 | 戌 庚午"},
        {"閏2/16 計下月", Moment(2023, 4, 6, 12, 0), 2, 2023, 2, 16, 1, 40,
         "巳 己巳 | 丑 丁丑 | 卯 癸卯 | 辰 乙卯 | 未 甲午 | 丑 庚午"},
        // A child of three: no decade yet; the minor limit of age 3 lies at 子.
        {"child", Moment(1986, 6, 1, 12, 0), 1, 1986, 4, 24, 0, 3,
         "無 無無 | 子 丙子 | 寅 丙寅 | 巳 癸巳 | 辰 丙子 | 戌 甲午"},
        // The year before the birth: no decade and no minor limit.
        {"before the birth", Moment(1983, 6, 1, 12, 0), 1, 1983, 4, 20, 0, 0,
         "無 無無 | 無 無無 | 亥 癸亥 | 寅 丁巳 | 酉 庚申 | 卯 壬午"},
    };
    for (const FlowCase& c : cases) {
        const Flow f = FlowAt(c.moment, c.leapMonthRule);
        EXPECT_EQ(f.lunar.year, c.lunarYear) << c.what;
        EXPECT_EQ(f.lunar.month, c.lunarMonth) << c.what;
        EXPECT_EQ(f.lunar.day, c.lunarDay) << c.what;
        EXPECT_EQ(f.lunar.leap, c.leap) << c.what;
        EXPECT_EQ(f.age, c.age) << c.what;
        EXPECT_EQ(FlowText(f), c.levels) << c.what;
    }
}

// Under 夜子換日 23:00 to 23:59 is the 子 hour of the next day: its lunar date, day pillar and
// palace; 22:59 and 00:30 are as under the other rule.
TEST_F(Flows, TheLateRatHourFollowsTheChartsRule)
{
    struct Case {
        SystemTime moment;
        int rule, lunarDay;
        const char* dayAndHour;
    };
    const Case cases[] = {
        {Moment(2024, 2, 10, 23, 30), 0, 1, "辰 甲辰 | 辰 丙子"},
        {Moment(2024, 2, 10, 23, 30), 1, 2, "巳 乙巳 | 巳 丙子"},
        {Moment(2024, 2, 10, 22, 59), 1, 1, "辰 甲辰 | 卯 乙亥"},
        {Moment(2024, 2, 11, 0, 30), 1, 2, "巳 乙巳 | 巳 丙子"},
        {Moment(2024, 2, 9, 23, 0), 1, 1, "辰 甲辰 | 辰 甲子"},
    };
    for (const Case& c : cases) {
        settings.ziHourRule = static_cast<ZiHourRule>(c.rule);
        const Flow f = FlowAt(c.moment);
        EXPECT_EQ(f.lunar.day, c.lunarDay) << c.moment.day << " " << c.moment.hour << " rule " << c.rule;
        EXPECT_EQ(LevelText(f.Level(FlowLevel::Day)) + " | " + LevelText(f.Level(FlowLevel::Hour)), c.dayAndHour)
            << c.moment.day << " " << c.moment.hour << " rule " << c.rule;
    }
}

// Stepping the hour from 亥 to 丑 passes every flowing 子 hour once: two under 夜子不換日 (the
// day's late one and the next day's early one), one under 夜子換日 (23:00–00:59 of the next day).
TEST_F(Flows, HourStepsPassEachRatHourOnce)
{
    for (int rule : {0, 1}) {
        settings.ziHourRule = static_cast<ZiHourRule>(rule);
        Flow f = FlowAt(Moment(2024, 2, 10, 21, 30));
        std::string forward;
        for (int k = 0; k < (rule == 0 ? 3 : 2); ++k) {
            ASSERT_TRUE(StepFlow(chart, settings, f, FlowLevel::Hour, true));
            forward += LevelText(f.Level(FlowLevel::Day)) + " " + LevelText(f.Level(FlowLevel::Hour)) + "; ";
        }
        EXPECT_EQ(forward, rule == 0 ? "辰 甲辰 辰 丙子; 巳 乙巳 巳 丙子; 巳 乙巳 午 丁丑; "
                                     : "巳 乙巳 巳 丙子; 巳 乙巳 午 丁丑; ")
            << "rule " << rule;
        std::string back;
        for (int k = 0; k < (rule == 0 ? 3 : 2); ++k) {
            ASSERT_TRUE(StepFlow(chart, settings, f, FlowLevel::Hour, false));
            back += LevelText(f.Level(FlowLevel::Hour)) + "; ";
        }
        EXPECT_EQ(back, rule == 0 ? "巳 丙子; 辰 丙子; 卯 乙亥; " : "巳 丙子; 卯 乙亥; ") << "rule " << rule;
    }
}

// Each level's four stars are those of its stem, landing where the stars stand.
TEST_F(Flows, EachLevelCarriesTheFlightsOfItsStem)
{
    const Flow f = FlowAt(Moment(2024, 2, 10, 12, 0));
    struct Case {
        FlowLevel level;
        const char* targets;
    };
    const Case cases[] = {
        {FlowLevel::Decade, "未未戌辰"},      // 己: 武曲 貪狼 天梁 文曲
        {FlowLevel::MinorLimit, "午戌戌卯"},  // 丙: 天同 天機 文昌 廉貞
        {FlowLevel::Year, "卯卯未申"},        // 甲: 廉貞 破軍 武曲 太陽
        {FlowLevel::Month, "午戌戌卯"},       // 丙
        {FlowLevel::Day, "卯卯未申"},         // 甲
        {FlowLevel::Hour, "申未巳午"},        // 庚: 太陽 武曲 天府 天同
    };
    for (const Case& c : cases) {
        const FlowPeriod& level = f.Level(c.level);
        EXPECT_EQ(Targets(level.targets), c.targets) << static_cast<int>(c.level);
        const StemTransformations four = TransformationsOfStem(chart, settings, level.stem);
        EXPECT_EQ(level.stars, four.stars);
    }
    EXPECT_EQ(f.decadeFirstAge, 36);
    EXPECT_EQ(f.decadeLastAge, 45);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.hour, 6);
    EXPECT_EQ(f.moment.dayOfWeek, 6);  // a Saturday

    const Flow child = FlowAt(Moment(1986, 6, 1, 12, 0));
    EXPECT_EQ(child.Level(FlowLevel::Decade).stars, kNoFourStars);
    EXPECT_EQ(child.Level(FlowLevel::Decade).targets, kNoFourStars);
    EXPECT_EQ(child.decadeFirstAge, -1);
}

TEST_F(Flows, AMomentTheCalendarCannotConvertGivesNoFlow)
{
    for (const SystemTime& bad :
         {Moment(1899, 12, 31, 12, 0), Moment(kFirstServedYear - 1, 12, 31, 23, 59), Moment(kLastServedYear + 1, 1, 1),
          Moment(2101, 1, 1, 0, 0), Moment(2024, 2, 30, 0, 0), Moment(2024, 13, 1, 0, 0), Moment(2024, 1, 1, 24, 0)}) {
        Flow f = FlowAt(Moment(2024, 2, 10, 12, 0));
        EXPECT_FALSE(ComputeFlow(chart, settings, bad, f)) << bad.year << "-" << bad.month << "-" << bad.day;
        EXPECT_FALSE(f.valid);
        EXPECT_FALSE(StepFlow(chart, settings, f, FlowLevel::Day, true));
    }
}

struct StepCase {
    const char* what;
    SystemTime from;
    FlowLevel level;
    bool forward;
    SystemTime to;
    int lunarYear, lunarMonth, lunarDay, leap;
};

TEST_F(Flows, StepsMoveTheMomentThroughTheCalendar)
{
    const StepCase cases[] = {
        {"day over the new year", Moment(2024, 2, 9, 12, 0), FlowLevel::Day, true, Moment(2024, 2, 10, 12, 0), 2024, 1,
         1, 0},
        {"day back over the new year", Moment(2024, 2, 10, 12, 0), FlowLevel::Day, false, Moment(2024, 2, 9, 12, 0),
         2023, 12, 30, 0},
        {"day into a leap month", Moment(2023, 3, 21, 8, 15), FlowLevel::Day, true, Moment(2023, 3, 22, 8, 15), 2023, 2,
         1, 1},
        // 夜子不換日: 23:00–23:59 is the 子 hour of its own day, 00:00–00:59 that of the next; a step
        // reaches each of them.
        {"hour over midnight, to the next day's 子", Moment(2024, 2, 10, 23, 30), FlowLevel::Hour, true,
         Moment(2024, 2, 11, 0, 30), 2024, 1, 2, 0},
        {"hour from 亥 to the day's late 子", Moment(2024, 2, 10, 22, 30), FlowLevel::Hour, true,
         Moment(2024, 2, 10, 23, 30), 2024, 1, 1, 0},
        {"hour from the early 子 to 丑", Moment(2024, 2, 11, 0, 30), FlowLevel::Hour, true, Moment(2024, 2, 11, 2, 30),
         2024, 1, 2, 0},
        {"hour back over midnight", Moment(2024, 2, 11, 0, 30), FlowLevel::Hour, false, Moment(2024, 2, 10, 23, 30),
         2024, 1, 1, 0},
        {"hour back from 丑 to the early 子", Moment(2024, 2, 11, 1, 30), FlowLevel::Hour, false,
         Moment(2024, 2, 11, 0, 30), 2024, 1, 2, 0},
        {"hour back from the late 子 to 亥", Moment(2024, 2, 10, 23, 30), FlowLevel::Hour, false,
         Moment(2024, 2, 10, 21, 30), 2024, 1, 1, 0},
        {"hour over a year end", Moment(2023, 12, 31, 23, 0), FlowLevel::Hour, true, Moment(2024, 1, 1, 0, 0), 2023, 11,
         20, 0},
        {"month into the leap month", Moment(2023, 3, 1, 9, 0), FlowLevel::Month, true, Moment(2023, 3, 31, 9, 0), 2023,
         2, 10, 1},
        {"month out of the leap month", Moment(2023, 3, 31, 9, 0), FlowLevel::Month, true, Moment(2023, 4, 29, 9, 0),
         2023, 3, 10, 0},
        {"month back into the leap month", Moment(2023, 4, 29, 9, 0), FlowLevel::Month, false,
         Moment(2023, 3, 31, 9, 0), 2023, 2, 10, 1},
        {"month back out of the leap month", Moment(2023, 3, 31, 9, 0), FlowLevel::Month, false,
         Moment(2023, 3, 1, 9, 0), 2023, 2, 10, 0},
        {"month over the new year, to a shorter month", Moment(2024, 2, 9, 12, 0), FlowLevel::Month, true,
         Moment(2024, 3, 9, 12, 0), 2024, 1, 29, 0},
        {"month back over the new year", Moment(2024, 2, 10, 12, 0), FlowLevel::Month, false,
         Moment(2024, 1, 11, 12, 0), 2023, 12, 1, 0},
        {"year from a leap month to a year without it", Moment(2023, 3, 26, 12, 0), FlowLevel::Year, true,
         Moment(2024, 3, 14, 12, 0), 2024, 2, 5, 0},
        {"year back", Moment(2024, 2, 10, 12, 0), FlowLevel::Year, false, Moment(2023, 1, 22, 12, 0), 2023, 1, 1, 0},
        {"minor limit as a year", Moment(2024, 2, 10, 12, 0), FlowLevel::MinorLimit, true, Moment(2025, 1, 29, 12, 0),
         2025, 1, 1, 0},
        {"decade", Moment(2024, 2, 10, 12, 0), FlowLevel::Decade, true, Moment(2034, 2, 19, 12, 0), 2034, 1, 1, 0},
    };
    for (const StepCase& c : cases) {
        Flow f = FlowAt(c.from);
        ASSERT_TRUE(StepFlow(chart, settings, f, c.level, c.forward)) << c.what;
        EXPECT_EQ(f.moment.year, c.to.year) << c.what;
        EXPECT_EQ(f.moment.month, c.to.month) << c.what;
        EXPECT_EQ(f.moment.day, c.to.day) << c.what;
        EXPECT_EQ(f.moment.hour, c.to.hour) << c.what;
        EXPECT_EQ(f.moment.minute, c.to.minute) << c.what;
        EXPECT_EQ(f.lunar.year, c.lunarYear) << c.what;
        EXPECT_EQ(f.lunar.month, c.lunarMonth) << c.what;
        EXPECT_EQ(f.lunar.day, c.lunarDay) << c.what;
        EXPECT_EQ(f.lunar.leap, c.leap) << c.what;
        // The stepped flow is the flow of its moment.
        const Flow direct = FlowAt(f.moment);
        EXPECT_EQ(FlowText(f), FlowText(direct)) << c.what;
    }
}

// Under 夜子換日 a flow at 23:30 stands in the next lunar day; a step by month, year or decade keeps
// that lunar day, landing at 23:30 of the day before it. 2024-02-10 23:30 is 正月初二 (the
// evening of 初一).
TEST_F(Flows, StepsUnderTheNextDayRuleKeepTheLunarDayOfTheLateRatHour)
{
    settings.ziHourRule = ZiHourRule::NextDay;
    struct Case {
        FlowLevel level;
        int steps;
        int lunarYear, lunarMonth;
    };
    const Case cases[] = {
        {FlowLevel::Year, 1, 2025, 1},  {FlowLevel::Year, 2, 2026, 1},  {FlowLevel::Year, 3, 2027, 1},
        {FlowLevel::Month, 1, 2024, 2}, {FlowLevel::Month, 2, 2024, 3}, {FlowLevel::Decade, 1, 2034, 1},
    };
    for (const Case& c : cases) {
        Flow f = FlowAt(Moment(2024, 2, 10, 23, 30));
        ASSERT_EQ(f.lunar.day, 2);
        for (int k = 0; k < c.steps; ++k) ASSERT_TRUE(StepFlow(chart, settings, f, c.level, true));
        const std::string what = "level " + std::to_string(static_cast<int>(c.level)) + " × " + std::to_string(c.steps);
        EXPECT_EQ(f.lunar.year, c.lunarYear) << what;
        EXPECT_EQ(f.lunar.month, c.lunarMonth) << what;
        EXPECT_EQ(f.lunar.day, 2) << what;
        EXPECT_EQ(f.moment.hour * 60 + f.moment.minute, 23 * 60 + 30) << what;
    }
}

// Every level stepped forward and back, from a late 子 hour and from other hours, under both 夜子
// rules, returns to the moment it started from and keeps the lunar day.
TEST_F(Flows, EveryStepForwardAndBackReturnsToTheStart)
{
    const SystemTime starts[] = {Moment(2024, 2, 10, 23, 30), Moment(2022, 8, 10, 23, 5), Moment(1999, 12, 31, 23, 59),
                                 Moment(2024, 2, 11, 0, 30),  Moment(2001, 1, 23, 23, 0), Moment(2010, 6, 15, 12, 0)};
    for (const ZiHourRule rule : {ZiHourRule::SameDay, ZiHourRule::NextDay}) {
        settings.ziHourRule = static_cast<ZiHourRule>(rule);
        for (const SystemTime& start : starts) {
            for (int level = 0; level < kFlowLevelCount; ++level) {
                const Flow from = FlowAt(start);
                Flow f = from;
                const std::string what = std::to_string(start.year) + "-" + std::to_string(start.month) + "-" +
                                         std::to_string(start.day) + " " + std::to_string(start.hour) + " level " +
                                         std::to_string(level) + " rule " + std::to_string(static_cast<int>(rule));
                ASSERT_TRUE(StepFlow(chart, settings, f, static_cast<FlowLevel>(level), true)) << what;
                ASSERT_TRUE(StepFlow(chart, settings, f, static_cast<FlowLevel>(level), false)) << what;
                // A month or year step may cut a 30th day to a shorter month, or a leap month to the month
                // it repeats; none of these starts is one.
                EXPECT_EQ(f.moment, from.moment) << what;
                EXPECT_EQ(f.lunar.day, from.lunar.day) << what;
                EXPECT_EQ(f.lunar.month, from.lunar.month) << what;
                EXPECT_EQ(FlowText(f), FlowText(from)) << what;
            }
        }
    }
}

// A flow reads its moment by the one rule for the moment a chart is cast for, on the clock as it
// stands: its lunar date and day pillar are those of CastChartMoment under the chart's 夜子 rule.
TEST_F(Flows, AFlowCountsItsMomentByTheOneCastRule)
{
    for (const ZiHourRule rule : {ZiHourRule::SameDay, ZiHourRule::NextDay}) {
        settings.ziHourRule = static_cast<ZiHourRule>(rule);
        for (const SystemTime& moment : {Moment(2024, 2, 10, 23, 30), Moment(2001, 1, 23, 23, 30),
                                         Moment(2001, 1, 24, 0, 30), Moment(1988, 6, 1, 23, 5)}) {
            const ChartCast one = CastChartMoment(moment, {{}, BirthCorrection::None, rule});
            const Flow f = FlowAt(moment);
            EXPECT_EQ(f.lunar.year, one.lunar.year) << moment.day << " rule " << static_cast<int>(rule);
            EXPECT_EQ(f.lunar.month, one.lunar.month);
            EXPECT_EQ(f.lunar.day, one.lunar.day) << moment.day << " rule " << static_cast<int>(rule);
            EXPECT_EQ(f.Level(FlowLevel::Day).stem, one.pillars.dayStem);
            EXPECT_EQ(f.Level(FlowLevel::Day).branch, one.pillars.dayBranch);
            EXPECT_EQ(f.Level(FlowLevel::Hour).stem, one.pillars.hourStem);
            EXPECT_EQ(f.hour, one.pillars.hourPosition);
        }
    }
}

// A decade step lands in the next decade; from a child it lands in the first one.
TEST_F(Flows, ADecadeStepMovesOneDecade)
{
    Flow f = FlowAt(Moment(1986, 6, 1, 12, 0));  // age 3
    const int16_t expected[] = {2, 3, 4, 5};     // 寅 卯 辰 巳: ages 13, 23, 33, 43
    for (int16_t palace : expected) {
        ASSERT_TRUE(StepFlow(chart, settings, f, FlowLevel::Decade, true));
        EXPECT_EQ(f.Level(FlowLevel::Decade).palace, palace) << "age " << f.age;
    }
    EXPECT_EQ(f.age, 43);
    ASSERT_TRUE(StepFlow(chart, settings, f, FlowLevel::Decade, false));
    EXPECT_EQ(f.decadeFirstAge, 26);
}

// Walking day by day to the end of the served years never skips or repeats a day and stops on
// the last day; no step leaves the served years at either end, and a refused step leaves the
// flow as it was.
TEST_F(Flows, StepsStopAtTheEndsOfTheTables)
{
    Flow f = FlowAt(Moment(2020, 1, 1, 12, 0));
    int steps = 0;
    int32_t previous = f.moment.year * 10000 + f.moment.month * 100 + f.moment.day;
    while (StepFlow(chart, settings, f, FlowLevel::Day, true)) {
        const int32_t date = f.moment.year * 10000 + f.moment.month * 100 + f.moment.day;
        ASSERT_GT(date, previous);
        previous = date;
        ASSERT_LT(++steps, 40000);
    }
    const Flow last = f;
    EXPECT_EQ(last.moment.year, kLastServedYear);
    EXPECT_EQ(last.moment.month, 12);
    EXPECT_EQ(last.moment.day, 31);
    for (FlowLevel level : {FlowLevel::Hour, FlowLevel::Month, FlowLevel::Year, FlowLevel::Decade}) {
        Flow g = last;
        g.moment.hour = 23;
        ASSERT_TRUE(ComputeFlow(chart, settings, g.moment, g));
        const Flow before = g;
        EXPECT_FALSE(StepFlow(chart, settings, g, level, true)) << static_cast<int>(level);
        EXPECT_EQ(FlowText(g), FlowText(before));
        EXPECT_EQ(g.moment, before.moment);
    }

    Flow first = FlowAt(Moment(kFirstServedYear, 1, 1, 0, 30));
    for (FlowLevel level : {FlowLevel::Hour, FlowLevel::Day, FlowLevel::Month, FlowLevel::Year})
        EXPECT_FALSE(StepFlow(chart, settings, first, level, false)) << static_cast<int>(level);
    EXPECT_TRUE(StepFlow(chart, settings, first, FlowLevel::Hour, true));
}

// A leap month that counts as the selected month keeps the flow where it is; another month of
// the selection moves it there, the day and time kept.
TEST_F(Flows, FollowingASelectedMonthKeepsALeapMonthThatCountsAsIt)
{
    const Flow leap = FlowAt(Moment(2023, 4, 10, 9, 0));  // 閏二月二十: under 16為下月 the third month
    ASSERT_EQ(leap.month, 3);
    ChartState s = chart;
    ASSERT_TRUE(SelectFlowPeriods(s, leap));
    ASSERT_EQ(s.periodLevel, 3);
    Flow f = leap;
    EXPECT_FALSE(FollowPeriodSelection(s, settings, f));
    EXPECT_EQ(f.moment, leap.moment);

    struct Case {
        int month;  // of the selection
        SystemTime to;
        int lunarMonth;
    };
    const Case cases[] = {{2, Moment(2023, 3, 11, 9, 0), 2}, {4, Moment(2023, 6, 7, 9, 0), 4}};
    for (const Case& c : cases) {
        s.selectedMonth = Wrap12(s.firstMonthPalace + c.month - 1);
        f = leap;
        ASSERT_TRUE(FollowPeriodSelection(s, settings, f)) << c.month;
        EXPECT_EQ(f.moment, FlowAt(c.to).moment) << c.month;
        EXPECT_EQ(f.lunar.month, c.lunarMonth);
        EXPECT_EQ(f.lunar.day, 20);
        EXPECT_EQ(f.lunar.leap, 0);
    }
}

}  // namespace
}  // namespace twf
