// The flights and flows on the command line: the "flyingTransformations" and "flow" keys, --flow,
// the batch word flow=, and the readable text. The chart is 1984-02-04 23:19, male, 中州預設, whose
// flights and flows the engine tests work out by hand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "cli/birth_request.h"
#include "cli/chart_cli.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using test::CliRun;
using test::Json;
using test::RunCli;

std::vector<int> Ints(const rapidjson::Value& array)
{
    std::vector<int> out;
    for (const auto& v : array.GetArray()) out.push_back(v.GetInt());
    return out;
}

std::vector<bool> Bools(const rapidjson::Value& array)
{
    std::vector<bool> out;
    for (const auto& v : array.GetArray()) out.push_back(v.GetBool());
    return out;
}

const std::vector<std::string> kChart{"--date",     "1984-02-04", "--time", "23:19",
                                      "--settings", "zhongzhou",  "--now",  "2024-06-01 12:00"};

std::vector<std::string> With(std::vector<std::string> more)
{
    std::vector<std::string> args = kChart;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class FlowCli : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(FlowCli, TheJsonAlwaysCarriesTheFlightsOfTheTwelvePalaces)
{
    const CliRun r = RunCli(With({"--json"}));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto d = Json(r.out);
    ASSERT_TRUE(d.HasMember("flyingTransformations"));
    EXPECT_FALSE(d.HasMember("flow"));
    const auto& flights = d["flyingTransformations"];
    ASSERT_EQ(flights.Size(), 12u);
    for (rapidjson::SizeType p = 0; p < 12; ++p) EXPECT_EQ(flights[p]["stem"].GetInt(), d["palaceStem"][p].GetInt());
    // 午 (庚): 太陽 武曲 天府 天同 land at 申 未 巳 午, the 化忌 in the palace itself, striking 子.
    const auto& wu = flights[6];
    EXPECT_EQ(Ints(wu["stars"]), (std::vector<int>{2, 3, 6, 4}));
    EXPECT_EQ(Ints(wu["targets"]), (std::vector<int>{8, 7, 5, 6}));
    EXPECT_EQ(Bools(wu["self"]), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(wu["strikes"].GetInt(), 0);
    // 亥 (乙): 紫微 takes 化科 in place.
    EXPECT_EQ(Bools(flights[11]["self"]), (std::vector<bool>{false, false, true, false}));

    // --fields keeps them or leaves them out like any key.
    const auto only = Json(RunCli(With({"--json", "--fields", "flyingTransformations"})).out);
    EXPECT_EQ(only.MemberCount(), 1u);
    const auto without = Json(RunCli(With({"--json", "--fields", "ok,lifePalace", "--flow", "now"})).out);
    EXPECT_EQ(without.MemberCount(), 2u);
}

TEST_F(FlowCli, FlowGivesEveryLevelOfTheMoment)
{
    const CliRun r = RunCli(With({"--json", "--fields", "flow", "--flow", "2024-02-10 12:00"}));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto d = Json(r.out);
    const auto& f = d["flow"];
    EXPECT_EQ(f["moment"]["year"].GetInt(), 2024);
    EXPECT_EQ(f["moment"]["day"].GetInt(), 10);
    EXPECT_EQ(f["moment"]["dayOfWeek"].GetInt(), 6);
    EXPECT_EQ(f["lunar"]["year"].GetInt(), 2024);
    EXPECT_EQ(f["lunar"]["month"].GetInt(), 1);
    EXPECT_EQ(f["lunar"]["day"].GetInt(), 1);
    EXPECT_FALSE(f["lunar"]["leap"].GetBool());
    EXPECT_EQ(Ints(f["decade"]["ages"]), (std::vector<int>{36, 45}));
    EXPECT_EQ(f["minorLimit"]["age"].GetInt(), 41);
    const struct {
        const char* level;
        int palace, stem, branch;
        std::vector<int> targets;
    } levels[] = {
        {"decade", 5, 9, 9, {7, 7, 10, 4}}, {"minorLimit", 2, 6, 6, {6, 10, 10, 3}}, {"year", 4, 4, 8, {3, 3, 7, 8}},
        {"month", 4, 6, 6, {6, 10, 10, 3}}, {"day", 4, 4, 8, {3, 3, 7, 8}},          {"hour", 10, 0, 10, {8, 7, 5, 6}},
    };
    for (const auto& l : levels) {
        const auto& level = f[l.level];
        EXPECT_EQ(level["palace"].GetInt(), l.palace) << l.level;
        EXPECT_EQ(level["stem"].GetInt(), l.stem) << l.level;
        EXPECT_EQ(level["branch"].GetInt(), l.branch) << l.level;
        EXPECT_EQ(Ints(level["targets"]), l.targets) << l.level;
        EXPECT_EQ(level["stars"].Size(), 4u) << l.level;
    }

    // now is the --now moment; a child has no decade.
    const auto now = Json(RunCli(With({"--json", "--fields", "flow", "--flow", "now"})).out);
    EXPECT_EQ(now["flow"]["moment"]["month"].GetInt(), 6);
    EXPECT_EQ(now["flow"]["moment"]["hour"].GetInt(), 12);
    const auto child = Json(RunCli(With({"--json", "--fields", "flow", "--flow", "1986-06-01 12:00"})).out);
    EXPECT_EQ(child["flow"]["decade"]["palace"].GetInt(), -1);
    EXPECT_EQ(Ints(child["flow"]["decade"]["ages"]), (std::vector<int>{-1, -1}));
    EXPECT_EQ(child["flow"]["minorLimit"]["palace"].GetInt(), 0);
}

TEST_F(FlowCli, EveryLevelWithAPeriodCarriesItsMovingStars)
{
    const CliRun r = RunCli(With({"--json", "--fields", "flow", "--flow", "2024-02-10 12:00"}));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto d = Json(r.out);
    const auto& f = d["flow"];
    const char* const keys[] = {"luCun",    "qingYang", "tuoLuo", "tianKui",  "tianYue",
                                "wenChang", "wenQu",    "tianMa", "hongLuan", "tianXi"};
    for (const char* level : {"decade", "minorLimit", "year", "month", "day", "hour"}) {
        ASSERT_TRUE(f[level].HasMember("movingStars")) << level;
        const auto& stars = f[level]["movingStars"];
        // The keys in this order, the year's followed by nianJie.
        std::vector<std::string> names;
        for (const auto& m : stars.GetObject()) names.emplace_back(m.name.GetString());
        std::vector<std::string> expected(std::begin(keys), std::end(keys));
        if (std::string(level) == "year") expected.emplace_back("nianJie");
        EXPECT_EQ(names, expected) << level;
    }
    // 2024 is 甲辰: 祿 寅 羊 卯 陀 丑 魁 丑 鉞 未 昌 巳 曲 酉; 馬 寅 鸞 亥 喜 巳, 年解 午.
    const auto& year = f["year"]["movingStars"];
    const int expected[] = {2, 3, 1, 1, 7, 5, 9, 2, 11, 5, 6};
    int k = 0;
    for (const auto& m : year.GetObject()) EXPECT_EQ(m.value.GetInt(), expected[k++]) << m.name.GetString();
    // The decade at 巳 (己巳): 祿 午, 羊 未, 陀 巳.
    EXPECT_EQ(f["decade"]["movingStars"]["luCun"].GetInt(), 6);
    EXPECT_EQ(f["decade"]["movingStars"]["qingYang"].GetInt(), 7);
    EXPECT_EQ(f["decade"]["movingStars"]["tuoLuo"].GetInt(), 5);

    // A level without a period has none.
    const auto child = Json(RunCli(With({"--json", "--fields", "flow", "--flow", "1986-06-01 12:00"})).out);
    EXPECT_FALSE(child["flow"]["decade"].HasMember("movingStars"));
    EXPECT_TRUE(child["flow"]["minorLimit"].HasMember("movingStars"));
}

TEST_F(FlowCli, AFlowThatCannotBeReadOrConvertedIsAUsageError)
{
    for (const char* bad :
         {"2024-02-30 12:00", "2024-02-10", "2024-02-10T12:00", "yesterday", "1890-01-01 00:00", "2150-01-01 00:00"}) {
        const CliRun r = RunCli(With({"--flow", bad}));
        EXPECT_EQ(r.status, kExitUsage) << bad;
        EXPECT_THAT(r.err, HasSubstr("--flow")) << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
}

TEST_F(FlowCli, BatchLinesTakeAFlowWordOrTheFlowOption)
{
    const std::string input =
        "1984-02-04 23:19 male flow=2024-02-10T12:00\n"
        "1984-02-04 23:19 male\n"
        "1984-02-04 23:19 male flow=1890-01-01T00:00\n"
        "1984-02-04 23:19 male flow=2024-02-10\n"
        "1984-02-04 23:19 male flow=1986-06-01T12:00 board=1\n";
    const CliRun plain = RunCli(
        {"--batch", "--settings", "zhongzhou", "--fields", "flow,lifePalace", "--now", "2024-06-01 12:00"}, input);
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    std::istringstream lines(plain.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 5u) << plain.out;
    EXPECT_EQ(Json(got[0])["flow"]["year"]["palace"].GetInt(), 4);
    EXPECT_FALSE(Json(got[1]).HasMember("flow"));
    EXPECT_THAT(got[2], HasSubstr("\"error\""));
    EXPECT_THAT(got[3], HasSubstr("\"error\""));
    EXPECT_EQ(Json(got[4])["flow"]["minorLimit"]["age"].GetInt(), 3);

    // --flow gives every line its moment unless the line names its own.
    const CliRun option = RunCli({"--batch", "--settings", "zhongzhou", "--fields", "flow", "--now", "2024-06-01 12:00",
                                  "--flow", "2023-04-06 12:00"},
                                 "1984-02-04 23:19 male\n1984-02-04 23:19 male flow=2024-02-10T12:00\n");
    std::istringstream both(option.out);
    std::string first, second;
    std::getline(both, first);
    std::getline(both, second);
    EXPECT_TRUE(Json(first)["flow"]["lunar"]["leap"].GetBool());
    EXPECT_EQ(Json(second)["flow"]["lunar"]["year"].GetInt(), 2024);

    std::string_view error;
    const auto request = ParseBatchLine("1984-02-04 23:30 female flow=2030-12-31T23:59 lunar", error);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->hasFlow);
    EXPECT_EQ(request->flow.year, 2030);
    EXPECT_EQ(request->flow.minute, 59);
    EXPECT_TRUE(request->lunar);
    EXPECT_FALSE(ParseBatchLine("1984-02-04 23:30 female flow=2030-02-29T00:00", error));
    EXPECT_THAT(std::string(error), HasSubstr("flow"));
}

TEST_F(FlowCli, TheTextShowsTheFlightsAndWithFlowOneLinePerLevel)
{
    const CliRun plain = RunCli(kChart);
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    EXPECT_THAT(plain.out, HasSubstr("\n宮干四化\n"));
    EXPECT_THAT(plain.out, HasSubstr("庚午事業　化祿太陽→申　化權武曲→未　化科天府→巳　化忌天同→午（自化）　忌沖子\n"));
    EXPECT_THAT(plain.out, HasSubstr("乙亥子女　化祿天機→戌　化權天梁→戌　化科紫微→亥（自化）　化忌太陰→午　忌沖子\n"));
    EXPECT_THAT(plain.out, Not(HasSubstr("運限")));

    const CliRun flow = RunCli(With({"--flow", "2023-04-06 12:00"}));
    ASSERT_EQ(flow.status, kExitOk) << flow.err;
    EXPECT_THAT(flow.out, HasSubstr("運限：2023年4月6日12時0分　農曆癸卯年閏二月十六午時\n"));
    EXPECT_THAT(flow.out, HasSubstr("\n大限：36-45歲　巳宮田宅　己巳　化祿武曲→未"));
    EXPECT_THAT(flow.out, HasSubstr("\n小限：40歲　丑宮兄弟　丁丑　"));
    EXPECT_THAT(flow.out, HasSubstr("\n流年：2023年　40歲　卯宮父母　癸卯　化祿破軍→卯"));
    EXPECT_THAT(flow.out, HasSubstr("\n流月：閏二月（作三月）　巳宮田宅　丙辰　"));
    EXPECT_THAT(flow.out, HasSubstr("\n流日：十六　申宮遷移　甲午　"));
    EXPECT_THAT(flow.out, HasSubstr("\n流時：午時　寅宮命宮　庚午　"));

    const CliRun child = RunCli(With({"--flow", "1986-06-01 12:00"}));
    EXPECT_THAT(child.out, HasSubstr("\n大限：無\n小限：3歲　子宮夫妻"));
}

}  // namespace
}  // namespace twf
