// --search on the command line: the runs as text and as one JSON object per line, the range of
// --from and --to, and the refusals. The chart is 1984-02-04 23:19, male, 中州預設, whose answers the
// engine's search tests work out by hand: 雙忌 in 財帛 in the lunar years 2011, 2018, 2041 and 2048.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "cli/chart_cli.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using test::CliRun;
using test::Json;
using test::RunCli;

const std::vector<std::string> kChart{"--date",     "1984-02-04", "--time", "23:19",
                                      "--settings", "zhongzhou",  "--now",  "2024-06-01 12:00"};

std::vector<std::string> With(std::vector<std::string> more)
{
    std::vector<std::string> args = kChart;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SearchCli : public ::testing::Test {
protected:
    test::TempHome home;
};

// The lunar years 2011 辛卯 and 2018 戊戌 begin on 2011-02-03 and 2018-02-16 and end at the next
// new year; the decade is 26–35 at 辰 (福德), the minor limit of age a at 戌 + a − 1.
TEST_F(SearchCli, PrintsTheRunsAsText)
{
    const CliRun r = RunCli(With({"--search", "流年忌入財帛，大限忌入財帛"}));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], "搜尋「流年忌入財帛，大限忌入財帛」　流年　1984-02-04 23:19 – 2100-01-01 00:00");
    EXPECT_EQ(lines[1],
              "2011-02-03 00:00 – 2012-01-23 00:00　2011 辛卯年　28歲　大限 福德（辰）　小限 兄弟（丑）"
              "　流年 父母（卯）");
    EXPECT_EQ(lines[2],
              "2018-02-16 00:00 – 2019-02-05 00:00　2018 戊戌年　35歲　大限 福德（辰）　小限 遷移（申）"
              "　流年 財帛（戌）");
    EXPECT_THAT(lines[3], StartsWith("2041-"));
    EXPECT_THAT(lines[4], StartsWith("2048-"));
    EXPECT_EQ(lines[5], "共 4 段");

    // Nothing found says so.
    const CliRun none = RunCli(With({"--search", "生年忌入命"}));
    ASSERT_EQ(none.status, kExitOk);
    EXPECT_EQ(Lines(none.out).back(), "沒有符合的時段");
}

// One object per run and line; the days of --from and --to bound the range, --to's day included.
TEST_F(SearchCli, PrintsOneJsonObjectPerRun)
{
    const CliRun r = RunCli(With({"--search", "流月忌入父母", "--from", "2023-01-22", "--to", "2024-02-09", "--json"}));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const auto run = Json(lines[0]);
    EXPECT_STREQ(run["from"].GetString(), "2023-04-06 00:00");  // 閏二月十六, under 16為下月 the third month
    EXPECT_STREQ(run["to"].GetString(), "2023-05-19 00:00");
    EXPECT_STREQ(run["lunar"].GetString(), "2023 癸卯年 閏二月（作三月） – 三月");
    EXPECT_EQ(run["age"].GetInt(), 40);
    ASSERT_TRUE(run["levels"].IsObject());
    EXPECT_EQ(run["levels"].MemberCount(), 4u);  // down to the month
    EXPECT_EQ(run["levels"]["decade"].GetInt(), 5);
    EXPECT_EQ(run["levels"]["minorLimit"].GetInt(), 1);
    EXPECT_EQ(run["levels"]["year"].GetInt(), 3);
    EXPECT_EQ(run["levels"]["month"].GetInt(), 5);
    EXPECT_EQ(run.MemberCount(), 5u);

    // The hours of two days: 田宅 巳 at the first day's 丑 hour and at both 子 hours of the second.
    const CliRun hours =
        RunCli(With({"--search", "流時命在田宅", "--from", "2024-02-10", "--to", "2024-02-11", "--json"}));
    ASSERT_EQ(hours.status, kExitOk) << hours.err;
    std::vector<std::string> spans;
    for (const std::string& line : Lines(hours.out)) {
        const auto hour = Json(line);
        spans.push_back(std::string(hour["from"].GetString()) + " " + hour["to"].GetString() + " " +
                        hour["lunar"].GetString());
        EXPECT_EQ(hour["levels"].MemberCount(), 6u);
    }
    EXPECT_EQ(spans, (std::vector<std::string>{"2024-02-10 01:00 2024-02-10 03:00 2024 甲辰年 正月 初一 丑時",
                                               "2024-02-11 00:00 2024-02-11 01:00 2024 甲辰年 正月 初二 子時",
                                               "2024-02-11 23:00 2024-02-12 00:00 2024 甲辰年 正月 初二 夜子時"}));

    // Simplified characters read as their traditional forms.
    const CliRun simplified = RunCli(With({"--search", "流年忌入财帛，大限忌入财帛", "--json"}));
    ASSERT_EQ(simplified.status, kExitOk) << simplified.err;
    EXPECT_EQ(Lines(simplified.out).size(), 4u);
}

struct Refusal {
    std::vector<std::string> args;
    const char* message;
};

// A query it cannot read, bad days and options that do not go with --search: exit status 2 and a
// line naming the option, and for a query the word and where it stands; nothing on standard output.
TEST_F(SearchCli, RefusesNamingTheWordOrTheOption)
{
    const Refusal cases[] = {
        {With({"--search", "流年忌入太陽"}),
         "tarnwickfold-chart: --search: 第5字「太陽」：入、沖之後應為宮位；星名只可接在「在」之後\n"},
        {With({"--search", "忌入夫妻"}),
         "tarnwickfold-chart: --search: 第1字「忌」：條件應以運限起首（大限、小限、流年、流月、流日、流時或生年）\n"},
        {With({"--search", "流年忌入夫妻，大限"}),
         "tarnwickfold-chart: --search: 第10字：查詢未完，運限之後應為祿、權、科、忌或命\n"},
        {With({"--search", "流年忌入\x01"}),
         "tarnwickfold-chart: --search: "
         "第5字「\\x01」：此處應為宮位（命、兄弟、夫妻、子女、財帛、疾厄、遷移、交友、官祿、"
         "田宅、福德、父母，可冠以本、大、年、月、日、時）\n"},
        {With({"--search", "流年忌入\xff"}), "tarnwickfold-chart: --search: the query is not UTF-8 text\n"},
        {With({"--search", "流年忌入夫妻", "--from", "2024-13-01"}),
         "tarnwickfold-chart: --from: expected a day YYYY-MM-DD from 1901-01-01 to 2099-12-31\n"},
        {With({"--search", "流年忌入夫妻", "--to", "2100-01-01"}),
         "tarnwickfold-chart: --to: expected a day YYYY-MM-DD from 1901-01-01 to 2099-12-31\n"},
        {With({"--search", "流年忌入夫妻", "--from", "2024-01-02", "--to", "2024-01-01"}),
         "tarnwickfold-chart: --from: after --to\n"},
        {With({"--from", "2024-01-01"}), "tarnwickfold-chart: --from/--to: need --search\n"},
        {With({"--to", "2024-01-01"}), "tarnwickfold-chart: --from/--to: need --search\n"},
        {With({"--search", "流年忌入夫妻", "--png", "x.png"}),
         "tarnwickfold-chart: --search: cannot be used with --batch, --png, --tap, --flow or --fields\n"},
        {With({"--search", "流年忌入夫妻", "--flow", "now"}),
         "tarnwickfold-chart: --search: cannot be used with --batch, --png, --tap, --flow or --fields\n"},
        {With({"--search", "流年忌入夫妻", "--json", "--fields", "ok"}),
         "tarnwickfold-chart: --search: cannot be used with --batch, --png, --tap, --flow or --fields\n"},
        {{"--batch", "--search", "流年忌入夫妻"},
         "tarnwickfold-chart: --search: cannot be used with --batch, --png, --tap, --flow or --fields\n"},
        {With({"--search", ""}), "tarnwickfold-chart: --search: expected a value, got an empty one\n"},
    };
    for (const Refusal& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
}

// From --from to the end of the served years, or from the birth to --to.
TEST_F(SearchCli, TheRangeTakesEitherEndAlone)
{
    const CliRun from = RunCli(With({"--search", "流年忌入財帛，大限忌入財帛", "--from", "2030-01-01"}));
    ASSERT_EQ(from.status, kExitOk);
    EXPECT_THAT(from.out,
                StartsWith("搜尋「流年忌入財帛，大限忌入財帛」　流年　2030-01-01 00:00 – 2100-01-01 00:00\n2041-"));
    EXPECT_THAT(from.out, HasSubstr("共 2 段"));
    const CliRun to = RunCli(With({"--search", "流年忌入財帛，大限忌入財帛", "--to", "2011-12-31"}));
    ASSERT_EQ(to.status, kExitOk);
    // The run of 2011 is cut at the end of 2011-12-31.
    EXPECT_EQ(Lines(to.out)[1],
              "2011-02-03 00:00 – 2012-01-01 00:00　2011 辛卯年　28歲　大限 福德（辰）　小限 兄弟（丑）"
              "　流年 父母（卯）");
    EXPECT_EQ(Lines(to.out)[2], "共 1 段");
}

}  // namespace
}  // namespace twf
