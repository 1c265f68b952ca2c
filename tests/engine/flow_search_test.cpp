#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/day_numbers.h"
#include "engine/flow_search.h"
#include "engine/recompute.h"
#include "engine_fixture.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "support/moments.h"

// Search across time on charts whose answers are worked out by hand, and every query against a
// brute force that computes the flow afresh in every stretch of the clock over which no flow can
// change, tests the conditions from the four-transformation table and the chart's own fields, and
// merges what holds.
//
// The chart of 1984-02-04 23:19, male (pinned in whole_chart_test.cpp), under 中州預設: a 甲子
// year, 命宮 寅 (so 父母 卯 福德 辰 田宅 巳 事業 午 交友 未 遷移 申 疾厄 酉 財帛 戌 子女 亥 夫妻 子
// 兄弟 丑), 火六局 forward: the decades are 6–15 at 寅 (stem 丙), 16–25 卯 丁, 26–35 辰 戊, 36–45 巳 己,
// 46–55 午 庚, 56–65 未 辛, 66–75 申 壬, 76–85 酉 癸, 86–95 戌 甲, 96–105 亥 乙, 106–115 子 丙, 116–125
// 丑 丁; age a is the lunar year 1983 + a. The stars a stem's 化忌 falls on stand at: 甲 太陽 申,
// 乙 太陰 午, 丙 廉貞 卯, 丁 巨門 申, 戊 天機 戌, 己 文曲 辰, 庚 天同 午, 辛 文昌 戌, 壬 武曲 未, 癸 貪狼 未.
// A lunar year Y has the stem Y mod 10 (庚 first) and lies at the palace of its branch; month 1
// lies at the year's palace (子斗 at 子), its stem the year's 寅 stem.

namespace twf {
namespace {

using test::Moment;

int64_t Minutes(const SystemTime& t)
{
    return int64_t{DateToDayNumber(t.year, t.month, t.day)} * 1440 + t.hour * 60 + t.minute;
}

SystemTime FromMinutes(int64_t minutes)
{
    SystemTime t{};
    DayNumberToDate(static_cast<int32_t>(minutes / 1440), t);
    t.hour = static_cast<uint16_t>(minutes % 1440 / 60);
    t.minute = static_cast<uint16_t>(minutes % 60);
    return t;
}

std::string MomentText(int64_t minutes)
{
    const SystemTime t = FromMinutes(minutes);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

struct Span {
    int64_t from, to;
};

std::string SpansText(const std::vector<Span>& spans)
{
    std::string out;
    for (const Span& s : spans) out += MomentText(s.from) + " – " + MomentText(s.to) + "\n";
    return out;
}

FlowQuery Parse(std::u16string_view text)
{
    FlowQuery query;
    const QueryParse parse = ParseFlowQuery(text, query);
    EXPECT_TRUE(parse.Ok()) << ToUtf8(text) << ": " << ToUtf8(QueryProblemMessage(text, parse));
    return query;
}

std::vector<FlowSearchRun> Search(const ChartState& chart, const ChartSettings& settings, const FlowQuery& query,
                                  const FlowSearchRange& range, FlowSearchOutcome* outcome = nullptr)
{
    std::vector<FlowSearchRun> runs(20000);
    const FlowSearchOutcome o = SearchFlows(chart, settings, query, range, runs);
    EXPECT_EQ(o.status, FlowSearchStatus::Done);
    EXPECT_EQ(o.runs, o.stored) << "the buffer is too small for the test";
    runs.resize(static_cast<std::size_t>(o.stored));
    if (outcome) *outcome = o;
    return runs;
}

std::vector<Span> SpansOf(const std::vector<FlowSearchRun>& runs)
{
    std::vector<Span> spans;
    for (const FlowSearchRun& r : runs) spans.push_back({Minutes(r.from), Minutes(r.to)});
    return spans;
}

// ---- The brute force ----

// The natal palace of a role: the one the chart gave that role.
int NatalPalaceOfRole(const ChartState& s, int role)
{
    for (int p = 0; p < 12; ++p)
        if (s.palaceRole[p] == role) return p;
    return -1;
}

// A condition from the chart's fields and the table: the subject level's 命 and stem, the star its
// stem transforms and where that star stands, the palace the role names in its frame.
bool BruteHolds(const FlowCondition& c, const ChartState& s, const ChartSettings& settings, const Flow& f)
{
    const bool natal = c.level == QueryLevel::Natal;
    const int life = natal ? s.lifePalace : f.levels[static_cast<int>(c.level)].palace;
    const int stem = natal ? s.yearStem : f.levels[static_cast<int>(c.level)].stem;
    if (life < 0 || stem < 0) return false;  // the flow does not reach that level
    int subjectStar = -1, subjectPalace = life;
    if (c.subject != QuerySubject::Life) {
        subjectStar = settings.fourTransformations[stem][static_cast<int>(c.subject)];
        subjectPalace = s.stars[subjectStar].position;
    }
    if (c.verb == QueryVerb::FallsOnStar) {
        if (c.subject != QuerySubject::Life) return subjectStar == c.star;
        return s.stars[c.star].position == life || (c.twin >= 0 && s.stars[c.twin].position == life);
    }
    int palace = NatalPalaceOfRole(s, c.role);
    if (c.frame != QueryLevel::Natal) {
        const int frameLife = f.levels[static_cast<int>(c.frame)].palace;
        if (frameLife < 0) return false;
        palace = (frameLife + c.role) % 12;
    }
    return c.verb == QueryVerb::Strikes ? subjectPalace == (palace + 6) % 12 : subjectPalace == palace;
}

// The stretches of the clock within which no flow changes: clock hours for a search of hours;
// for the others each day's 00:00–23:00 and 23:00–24:00, since a day begins at one of the two.
// Each is tested by the flow of its first moment, computed afresh; consecutive ones that hold merge.
std::vector<Span> BruteForce(const ChartState& s, const ChartSettings& settings, const FlowQuery& query,
                             const FlowSearchRange& range)
{
    const bool hourly = query.step == FlowLevel::Hour;
    std::vector<Span> spans;
    const int64_t end = Minutes(range.to);
    bool open = false;
    for (int64_t t = Minutes(range.from); t < end;) {
        const int64_t day = t / 1440 * 1440;
        const int64_t minute = t - day;
        int64_t next = hourly ? (t / 60 + 1) * 60 : (minute < 23 * 60 ? day + 23 * 60 : day + 1440);
        if (next > end) next = end;
        Flow flow;
        EXPECT_TRUE(ComputeFlow(s, settings, FromMinutes(t), flow)) << MomentText(t);
        bool holds = true;
        for (int k = 0; k < query.count && holds; ++k) holds = BruteHolds(query.conditions[k], s, settings, flow);
        if (holds && open) spans.back().to = next;
        if (holds && !open) spans.push_back({t, next});
        open = holds;
        t = next;
    }
    return spans;
}

// Every run is the brute force's, and what it says of its first period is that period's flow.
void ExpectSameAsBruteForce(const ChartState& chart, const ChartSettings& settings, std::u16string_view text,
                            const FlowSearchRange& range, const std::string& what)
{
    const FlowQuery query = Parse(text);
    const std::vector<FlowSearchRun> runs = Search(chart, settings, query, range);
    const std::vector<Span> expected = BruteForce(chart, settings, query, range);
    ASSERT_EQ(SpansText(SpansOf(runs)), SpansText(expected)) << ToUtf8(text) << " " << what;
    for (const FlowSearchRun& run : runs) {
        ASSERT_LE(Minutes(run.from), Minutes(run.at)) << ToUtf8(text) << " " << what;
        ASSERT_LT(Minutes(run.at), Minutes(run.to)) << ToUtf8(text) << " " << what;
        Flow atFlow, fromFlow, lastFlow;
        ASSERT_TRUE(ComputeFlow(chart, settings, run.at, atFlow));
        ASSERT_TRUE(ComputeFlow(chart, settings, run.from, fromFlow));
        ASSERT_TRUE(ComputeFlow(chart, settings, FromMinutes(Minutes(run.to) - 1), lastFlow));
        EXPECT_TRUE(QueryHolds(query, chart, settings, atFlow)) << ToUtf8(text) << " " << what;
        EXPECT_EQ(run.first.lunar.year, fromFlow.lunar.year);
        EXPECT_EQ(run.first.age, fromFlow.age);
        EXPECT_EQ(run.last.lunar.year, lastFlow.lunar.year);
        EXPECT_EQ(run.last.age, lastFlow.age);
        if (query.step >= FlowLevel::Month) {
            EXPECT_EQ(run.first.lunar.month, fromFlow.lunar.month);
            EXPECT_EQ(run.first.lunar.leap, fromFlow.lunar.leap);
            EXPECT_EQ(run.first.month, fromFlow.month);
            EXPECT_EQ(run.last.month, lastFlow.month);
        }
        if (query.step >= FlowLevel::Day) {
            EXPECT_EQ(run.first.lunar.day, fromFlow.lunar.day);
            EXPECT_EQ(run.last.lunar.day, lastFlow.lunar.day);
        }
        if (query.step == FlowLevel::Hour) {
            EXPECT_EQ(run.first.hour, fromFlow.hour);
            EXPECT_EQ(run.last.hour, lastFlow.hour);
            const bool sameDay = settings.ziHourRule == ZiHourRule::SameDay;
            EXPECT_EQ(run.first.lateRat, sameDay && run.from.hour == 23 ? 1 : 0);
            EXPECT_EQ(run.last.lateRat, sameDay && FromMinutes(Minutes(run.to) - 1).hour == 23 ? 1 : 0);
        }
        for (int k = 0; k < kFlowLevelCount; ++k)
            EXPECT_EQ(run.palaces[k], k <= static_cast<int>(query.step) ? fromFlow.levels[k].palace : -1)
                << ToUtf8(text) << " level " << k;
    }
}

class FlowSearch : public ::testing::Test {
protected:
    static ChartState Sample(const ChartSettings& settings)
    {
        ChartState s = test::SampleChart(settings);
        s.birthTime = Moment(1984, 2, 4, 23, 19);  // as the date entry leaves it
        return s;
    }

    ChartSettings settings = test::Zhongzhou();
    ChartState chart = Sample(settings);

    // The sample chart stays as cast; only the flows' rules change.
    ChartSettings Rules(int ziHourRule, int leapMonthRule) const
    {
        ChartSettings s = settings;
        s.ziHourRule = static_cast<ZiHourRule>(ziHourRule);
        s.leapMonthRule = static_cast<LeapMonthRule>(leapMonthRule);
        return s;
    }
};

// ---- Answers worked by hand ----

struct YearRuns {
    std::u16string_view query;
    std::vector<std::pair<int, int>> runs;  // the first and last lunar year of each run
};

std::vector<std::pair<int, int>> EveryYear(std::initializer_list<int> remainders, int modulus, int first, int last)
{
    std::vector<std::pair<int, int>> years;
    for (int y = first; y <= last; ++y)
        for (int r : remainders)
            if (y % modulus == r) years.push_back({y, y});
    return years;
}

// Queries of years over the whole life, from the birth to the end of the served years.
TEST_F(FlowSearch, YearQueriesWorkedByHand)
{
    const YearRuns cases[] = {
        // The 忌 of 戊 (天機) and 辛 (文昌) stands in 財帛 戌: the years ending in 8 and 1.
        {u"流年忌入財帛", EveryYear({8, 1}, 10, 1984, 2099)},
        // 雙忌: the decade's 忌 too, so a 戊 or 辛 year in the decade of 戊 (辰, 26–35: 2009–2018) or
        // of 辛 (未, 56–65: 2039–2048).
        {u"流年忌入財帛，大限忌入財帛", {{2011, 2011}, {2018, 2018}, {2041, 2041}, {2048, 2048}}},
        // 疊宮: the year's 命 on 財帛 戌, the 戌 years (Y mod 12 = 2).
        {u"流年命在財帛", EveryYear({2}, 12, 1984, 2099)},
        // 忌沖: the 忌 in 遷移 申, across from 命 寅: 甲 (太陽) and 丁 (巨門) years; 1984 itself.
        {u"流年忌沖命", EveryYear({4, 7}, 10, 1984, 2099)},
        // The decade's 忌 in the year's 夫妻, two palaces back from the year's palace: in each
        // decade the year whose palace lies two on from where the decade's 忌 stands.
        {u"大限忌入年夫妻",
         {{1989, 1989},
          {2006, 2006},
          {2026, 2026},
          {2044, 2044},
          {2053, 2053},
          {2065, 2065},
          {2078, 2078},
          {2088, 2088},
          {2097, 2097}}},
        // A named star: the 甲 years.
        {u"流年忌在太陽", EveryYear({4}, 10, 1984, 2099)},
        // 生年: the birth's own 忌 (太陽) stands in 遷移, so the query is the year's alone; in 命 it
        // is not, and nothing is found.
        {u"生年忌入遷移，流年忌在太陽", EveryYear({4}, 10, 1984, 2099)},
        {u"生年忌入命，流年忌在太陽", {}},
        // 生年 alone and true: the whole life is one run.
        {u"生年祿入父母", {{1984, 2099}}},
        // The decades of 戊 and 辛 are ten years each, one run per decade.
        {u"大限忌入財帛", {{2009, 2018}, {2039, 2048}}},
        // The minor limit runs forward from 戌 (a 子 year): at 命 寅 at the ages 5, 17, 29 …
        {u"小限命在命", EveryYear({1988 % 12}, 12, 1984, 2099)},
    };
    for (const YearRuns& c : cases) {
        const std::vector<FlowSearchRun> runs = Search(chart, settings, Parse(c.query), LifeRange(chart));
        std::vector<std::pair<int, int>> years;
        for (const FlowSearchRun& r : runs) years.push_back({r.first.lunar.year, r.last.lunar.year});
        EXPECT_EQ(years, c.runs) << ToUtf8(c.query);
    }
    // The first run begins at the birth, within its year, and ends at the next new year.
    const std::vector<FlowSearchRun> struck = Search(chart, settings, Parse(u"流年忌沖命"), LifeRange(chart));
    ASSERT_FALSE(struck.empty());
    EXPECT_EQ(Minutes(struck[0].from), Minutes(Moment(1984, 2, 4, 23, 19)));
    EXPECT_EQ(Minutes(struck[0].to), Minutes(Moment(1985, 2, 20)));
    EXPECT_EQ(struck[0].first.age, 1);
    // The whole-life run ends where the served years end.
    const std::vector<FlowSearchRun> life = Search(chart, settings, Parse(u"生年祿入父母"), LifeRange(chart));
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(Minutes(life[0].to), Minutes(Moment(2100, 1, 1)));
    EXPECT_EQ(life[0].last.age, 2099 - 1984 + 1);
}

struct ExactRuns {
    const char* what;
    std::u16string_view query;
    SystemTime from, to;
    int ziHourRule, leapMonthRule;
    std::vector<std::pair<SystemTime, SystemTime>> runs;
    std::vector<int> periods;  // periods merged in each run; empty: one each
};

TEST_F(FlowSearch, MonthDayAndHourQueriesWorkedByHand)
{
    using P = std::pair<SystemTime, SystemTime>;
    const ExactRuns cases[] = {
        // 遷移 申 holds the 忌 of 甲 (太陽) and 丁 (巨門): in 癸卯 2023 months 1 甲, 4 丁 and 11 甲
        // (its leap second month counts as 乙 or 丙), in 甲辰 2024 months 2 丁, 9 甲 and 12 丁, that
        // last one cut at the range's end.
        {"months",
         u"流月忌入遷移",
         Moment(2023, 1, 1),
         Moment(2025, 1, 1),
         0,
         0,
         {P{Moment(2023, 1, 22), Moment(2023, 2, 20)}, P{Moment(2023, 5, 19), Moment(2023, 6, 18)},
          P{Moment(2023, 12, 13), Moment(2024, 1, 11)}, P{Moment(2024, 3, 10), Moment(2024, 4, 9)},
          P{Moment(2024, 10, 3), Moment(2024, 11, 1)}, P{Moment(2024, 12, 31), Moment(2025, 1, 1)}},
         {}},
        // 父母 卯 holds the 忌 of 丙 (廉貞): 2023's third month. Under 16為下月 the days of the leap
        // second month from the 16th (2023-04-06) count as the third month too, a period of their own
        // that merges with it; under 計上月 and 計下月 the flowing leap month is the second.
        {"months, 計上月",
         u"流月忌入父母",
         Moment(2023, 1, 22),
         Moment(2024, 2, 10),
         0,
         0,
         {P{Moment(2023, 4, 20), Moment(2023, 5, 19)}},
         {1}},
        {"months, 計下月",
         u"流月忌入父母",
         Moment(2023, 1, 22),
         Moment(2024, 2, 10),
         0,
         2,
         {P{Moment(2023, 4, 20), Moment(2023, 5, 19)}},
         {1}},
        {"months, 16為下月",
         u"流月忌入父母",
         Moment(2023, 1, 22),
         Moment(2024, 2, 10),
         0,
         1,
         {P{Moment(2023, 4, 6), Moment(2023, 5, 19)}},
         {2}},
        // Under 夜子換日 every day, and so every month, begins at 23:00 the evening before: so does
        // 甲辰's first month, of the stem 丙, whose first hour lies within the range.
        {"months, 16為下月, 夜子換日",
         u"流月忌入父母",
         Moment(2023, 1, 22),
         Moment(2024, 2, 10),
         1,
         1,
         {P{Moment(2023, 4, 5, 23, 0), Moment(2023, 5, 18, 23, 0)}, P{Moment(2024, 2, 9, 23, 0), Moment(2024, 2, 10)}},
         {2, 1}},
        // In 甲辰's first month (from 辰) day d lies at 辰 + d − 1: at 命 寅 on the 11th and the 23rd.
        {"days",
         u"流日命在命",
         Moment(2024, 2, 10),
         Moment(2024, 3, 10),
         0,
         1,
         {P{Moment(2024, 2, 20), Moment(2024, 2, 21)}, P{Moment(2024, 3, 3), Moment(2024, 3, 4)}},
         {}},
        {"days, 夜子換日",
         u"流日命在命",
         Moment(2024, 2, 10),
         Moment(2024, 3, 10),
         1,
         1,
         {P{Moment(2024, 2, 19, 23, 0), Moment(2024, 2, 20, 23, 0)},
          P{Moment(2024, 3, 2, 23, 0), Moment(2024, 3, 3, 23, 0)}},
         {}},
        // The hour h of day d lies h on from the day's palace: 田宅 巳 at the 丑 hour of the first day
        // (辰 + 1) and at the 子 hour of the second (巳 + 0), which under 夜子不換日 begins at midnight
        // and under 夜子換日 at 23:00 of the first day, lasting two hours.
        {"hours",
         u"流時命在田宅",
         Moment(2024, 2, 10),
         Moment(2024, 2, 11, 6, 0),
         0,
         1,
         {P{Moment(2024, 2, 10, 1, 0), Moment(2024, 2, 10, 3, 0)}, P{Moment(2024, 2, 11), Moment(2024, 2, 11, 1, 0)}},
         {}},
        {"hours, 夜子換日",
         u"流時命在田宅",
         Moment(2024, 2, 10),
         Moment(2024, 2, 11, 6, 0),
         1,
         1,
         {P{Moment(2024, 2, 10, 1, 0), Moment(2024, 2, 10, 3, 0)},
          P{Moment(2024, 2, 10, 23, 0), Moment(2024, 2, 11, 1, 0)}},
         {}},
    };
    for (const ExactRuns& c : cases) {
        const ChartSettings rules = Rules(c.ziHourRule, c.leapMonthRule);
        const std::vector<FlowSearchRun> runs = Search(chart, rules, Parse(c.query), {c.from, c.to});
        std::vector<Span> expected;
        for (const auto& [from, to] : c.runs) expected.push_back({Minutes(from), Minutes(to)});
        EXPECT_EQ(SpansText(SpansOf(runs)), SpansText(expected)) << c.what;
        for (std::size_t k = 0; k < runs.size() && k < c.periods.size(); ++k)
            EXPECT_EQ(runs[k].periods, c.periods[k]) << c.what;
    }
}

// What a run tells of itself: its first and last period's lunar dates, ages and the levels'
// palaces down to the level searched.
TEST_F(FlowSearch, ARunCarriesItsPeriodsLabels)
{
    const ChartSettings rules = Rules(0, 1);
    const std::vector<FlowSearchRun> runs =
        Search(chart, rules, Parse(u"流月忌入父母"), {Moment(2023, 1, 22), Moment(2024, 2, 10)});
    ASSERT_EQ(runs.size(), 1u);
    const FlowSearchRun& run = runs[0];
    EXPECT_EQ(run.first.lunar.year, 2023);
    EXPECT_EQ(run.first.lunar.month, 2);
    EXPECT_EQ(run.first.lunar.leap, 1);
    EXPECT_EQ(run.first.month, 3);  // 閏二月 from the 16th, counted as the third month
    EXPECT_EQ(run.last.lunar.month, 3);
    EXPECT_EQ(run.last.lunar.leap, 0);
    EXPECT_EQ(run.first.age, 40);
    // 大限 巳 (36–45), 小限 at 戌 + 40 − 1 = 丑, 流年 卯, 流月 (the third) at 卯 + 2 = 巳; no day or hour.
    const std::array<int16_t, kFlowLevelCount> palaces{5, 1, 3, 5, -1, -1};
    EXPECT_EQ(run.palaces, palaces);
    EXPECT_EQ(Minutes(run.at), Minutes(Moment(2023, 4, 6, 12, 0)));
}

// ---- Against the brute force ----

// Queries of every level, frame and verb: each over the whole life under both 夜子 rules, the
// month queries under every leap-month rule.
TEST_F(FlowSearch, EveryQueryIsTheBruteForces)
{
    const std::u16string_view yearQueries[] = {
        u"流年忌入財帛",
        u"流年忌入財帛，大限忌入財帛",
        u"流年命在財帛",
        u"流年忌沖命",
        u"大限忌入年夫妻",
        u"流年忌在太陽",
        u"生年忌入遷移，流年忌在太陽",
        u"生年忌入命，流年忌在太陽",
        u"生年祿入父母",
        u"大限忌入財帛",
        u"小限命在命",
        u"小限祿入大命，流年權沖小限官祿",
        u"生年忌入年疾厄",
        u"流年命在截空",
        u"大限命在年遷移",
    };
    const std::u16string_view monthQueries[] = {
        u"流月忌入遷移", u"流月忌入父母", u"流月祿入命，流年忌入大夫妻", u"流年科入月命", u"流月命在天刑",
    };
    const std::u16string_view dayQueries[] = {
        u"流日命在命",
        u"流日忌沖月財帛，流年祿入兄弟",
        u"生年科入日命",
    };
    for (int zi : {0, 1}) {
        for (std::u16string_view q : yearQueries)
            ExpectSameAsBruteForce(chart, Rules(zi, 1), q, LifeRange(chart), "夜子 rule " + std::to_string(zi));
        for (int leap : {0, 1, 2})
            for (std::u16string_view q : monthQueries)
                ExpectSameAsBruteForce(chart, Rules(zi, leap), q, LifeRange(chart),
                                       "夜子 rule " + std::to_string(zi) + " leap rule " + std::to_string(leap));
        for (std::u16string_view q : dayQueries)
            ExpectSameAsBruteForce(chart, Rules(zi, 1), q, LifeRange(chart), "夜子 rule " + std::to_string(zi));
    }
}

// Hours, over the whole life under both 夜子 rules.
TEST_F(FlowSearch, HourQueriesAreTheBruteForces)
{
    for (int zi : {0, 1}) {
        ExpectSameAsBruteForce(chart, Rules(zi, 1), u"流時命在田宅，流日忌入遷移", LifeRange(chart),
                               "夜子 rule " + std::to_string(zi));
        ExpectSameAsBruteForce(chart, Rules(zi, 0), u"流時忌入日夫妻，流月祿入財帛", LifeRange(chart),
                               "夜子 rule " + std::to_string(zi));
    }
}

// Another chart, cast under each set of rules it is searched by: a woman born in 2023's leap
// second month under 一般預設 (backward, 地盤), over her life; and the ranges at both ends of the
// served years, where the first lunar year began in 1900 and the last day's late 子 hour cannot
// move on.
TEST(FlowSearchCharts, OtherChartsAndTheEndsOfTheTables)
{
    const std::u16string_view queries[] = {u"流年忌入夫妻",   u"大限祿入年命", u"流月忌沖命，小限科入財帛",
                                           u"流日祿入月兄弟", u"流時科在文曲", u"生年權入月田宅"};
    for (int zi : {0, 1}) {
        for (int leap : {0, 1}) {
            ChartSettings settings = test::General();
            settings.ziHourRule = static_cast<ZiHourRule>(zi);
            settings.leapMonthRule = static_cast<LeapMonthRule>(leap);
            ChartState chart;
            chart.gender = 1;
            chart.birthTime = Moment(2023, 4, 10, 23, 40);
            chart.boardMode = 1;
            RecordingMessageBox messages;
            const FixedClock clock(Moment(2024, 6, 1, 12, 0));
            ASSERT_TRUE(Recompute(chart, settings, clock, messages, Moment(2023, 4, 10, 23, 40)));
            ASSERT_EQ(chart.lunarLeap, 1);
            const std::string what = "夜子 rule " + std::to_string(zi) + " leap rule " + std::to_string(leap);
            const FlowSearchRange ranges[] = {
                {Moment(2023, 4, 10, 23, 40), Moment(2060, 1, 1)},
                {Moment(1901, 1, 1), Moment(1903, 3, 1)},
                {Moment(2097, 11, 1), Moment(2100, 1, 1)},
            };
            for (std::u16string_view q : queries) {
                const FlowQuery query = Parse(q);
                for (const FlowSearchRange& range : ranges) {
                    // Hours over the first range only: the brute force tests every clock hour.
                    if (query.step == FlowLevel::Hour && range.to.year == 2060) continue;
                    ExpectSameAsBruteForce(chart, settings, q, range,
                                           what + " from " + std::to_string(range.from.year));
                }
            }
        }
    }
}

// The buffer keeps the first runs and the outcome counts the rest; a range outside the served
// years finds nothing; a sink can stop the search, and hears of its progress.
TEST_F(FlowSearch, BufferSinkAndRange)
{
    const FlowQuery query = Parse(u"流日命在命");
    std::array<FlowSearchRun, 3> few{};
    const FlowSearchOutcome cut = SearchFlows(chart, settings, query, {Moment(2024, 1, 1), Moment(2025, 1, 1)}, few);
    EXPECT_EQ(cut.status, FlowSearchStatus::Done);
    EXPECT_EQ(cut.stored, 3);
    EXPECT_GT(cut.runs, 20);  // two days of each of the year's months
    EXPECT_GT(cut.steps, 360);
    const std::vector<FlowSearchRun> all = Search(chart, settings, query, {Moment(2024, 1, 1), Moment(2025, 1, 1)});
    ASSERT_EQ(static_cast<int>(all.size()), cut.runs);
    for (std::size_t k = 0; k < few.size(); ++k) EXPECT_EQ(Minutes(few[k].from), Minutes(all[k].from));

    // Cut to the served years; nothing of them, nothing found.
    const std::vector<FlowSearchRun> early =
        Search(chart, settings, Parse(u"流年忌入財帛"), {Moment(1850, 1, 1), Moment(1902, 6, 1)});
    ASSERT_EQ(early.size(), 1u);  // 辛丑 1901
    EXPECT_EQ(early[0].first.lunar.year, 1901);
    std::array<FlowSearchRun, 1> one{};
    EXPECT_EQ(SearchFlows(chart, settings, query, {Moment(2100, 1, 1), Moment(2101, 1, 1)}, one).status,
              FlowSearchStatus::EmptyRange);
    EXPECT_EQ(SearchFlows(chart, settings, query, {Moment(2024, 1, 2), Moment(2024, 1, 1)}, one).status,
              FlowSearchStatus::EmptyRange);
    EXPECT_EQ(SearchFlows(chart, settings, FlowQuery{}, LifeRange(chart), one).status, FlowSearchStatus::BadQuery);

    struct Stopper final : FlowSearchSink {
        int found = 0, reports = 0;
        int32_t lastDone = 0, expected = 0;
        int stopAfter = 1000000;
        bool Found(const FlowSearchRun&) noexcept override { return ++found < stopAfter; }
        bool Going(int32_t done, int32_t about) noexcept override
        {
            ++reports;
            lastDone = done;
            expected = about;
            return reports < 3;
        }
    };
    Stopper stopper;
    const FlowSearchOutcome stopped = SearchFlows(chart, settings, query, LifeRange(chart), stopper);
    EXPECT_EQ(stopped.status, FlowSearchStatus::Stopped);
    EXPECT_EQ(stopper.reports, 3);
    EXPECT_EQ(stopped.steps, 3 * kFlowSearchReportSteps);
    EXPECT_EQ(stopper.lastDone, 3 * kFlowSearchReportSteps);
    EXPECT_NEAR(stopper.expected, 2100 * 365.24 - (1984 + 34.0 / 365) * 365.24, 400);
    Stopper first;
    first.stopAfter = 2;
    EXPECT_EQ(SearchFlows(chart, settings, query, {Moment(2024, 1, 1), Moment(2024, 3, 1)}, first).status,
              FlowSearchStatus::Stopped);
    EXPECT_EQ(first.found, 2);
}

}  // namespace
}  // namespace twf
