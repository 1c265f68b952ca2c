// --script: the readable chart and its messages in simplified characters, the person's name as
// typed; the JSON the same in both scripts; without it, the output as it always was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/simplified_text.h"
#include "platform/registry.h"
#include "platform/utf8.h"
#include "settings/settings_store.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::RunCli;
using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> Birth(std::vector<std::string> more = {})
{
    std::vector<std::string> args{"--date",           "1984-02-04", "--time",           "23:30",      "--now",
                                  "2026-12-18 09:00", "--flow",     "2026-12-18 09:30", "--settings", "zhongzhou"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The characters of `text` that the table would still change.
std::string StillTraditional(const std::string& text)
{
    const std::optional<std::u16string> units = FromUtf8(text);
    std::u16string left;
    for (char16_t c : units.value_or(u""))
        if (SimplifiedCharacter(c) != c) left += c;
    return ToUtf8(left);
}

class ScriptCli : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(ScriptCli, SimplifiedConvertsTheReadableChart)
{
    const test::CliRun traditional = RunCli(Birth());
    const test::CliRun simplified = RunCli(Birth({"--script", "simplified"}));
    ASSERT_EQ(simplified.status, 0) << simplified.err;
    EXPECT_EQ(StillTraditional(simplified.out), "");
    EXPECT_THAT(simplified.out, HasSubstr("紫微斗数命盘\n"));
    EXPECT_THAT(simplified.out, HasSubstr("新历：1984年2月4日23时30分\n"));
    EXPECT_THAT(simplified.out, HasSubstr("宫干四化"));
    EXPECT_THAT(simplified.out, HasSubstr("运限："));
    // One character for one: the same text in the other script, line for line.
    const std::optional<std::u16string> t = FromUtf8(traditional.out);
    const std::optional<std::u16string> s = FromUtf8(simplified.out);
    ASSERT_TRUE(t && s);
    ASSERT_EQ(s->size(), t->size());
    for (std::size_t i = 0; i < t->size(); ++i) EXPECT_EQ((*s)[i], SimplifiedCharacter((*t)[i])) << i;

    EXPECT_EQ(RunCli(Birth({"--script", "traditional"})).out, traditional.out);
    EXPECT_THAT(traditional.out, HasSubstr("紫微斗數命盤\n"));
}

TEST_F(ScriptCli, TheSearchsRunsAreWrittenInTheScriptAndItsJsonIsTheSame)
{
    const auto search = [](std::vector<std::string> more) {
        std::vector<std::string> args{"--date",           "1984-02-04", "--time",    "23:30",     "--now",
                                      "2026-12-18 09:00", "--settings", "zhongzhou", "--search",  "流年忌入财帛",
                                      "--from",           "2020-01-01", "--to",      "2040-01-01"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args);
    };
    const test::CliRun simplified = search({"--script", "simplified"});
    ASSERT_EQ(simplified.status, 0) << simplified.err;
    EXPECT_EQ(StillTraditional(simplified.out), "");
    EXPECT_NE(simplified.out, search({}).out);
    EXPECT_EQ(search({"--json", "--script", "simplified"}).out, search({"--json"}).out);
}

TEST_F(ScriptCli, TheNameStaysAsTyped)
{
    ChartSettings settings;
    ChartState state;
    LoadSettings(settings, state, FixedClock(SystemTime{}));
    state.birthTime = SystemTime{1984, 2, 0, 4, 23, 30, 0, 0};
    state.personName.assign(u"張國榮");
    ASSERT_TRUE(SaveSettings(settings, state));
    const test::CliRun run = RunCli({"--last", "--now", "2026-12-18 09:00", "--script", "simplified"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("姓名：張國榮\n"));
    EXPECT_THAT(run.out, HasSubstr("性别：男"));
}

TEST_F(ScriptCli, TheJsonIsTheSameInBothScripts)
{
    const std::vector<std::string> json{"--json"};
    std::vector<std::string> simplified = json;
    simplified.insert(simplified.end(), {"--script", "simplified"});
    EXPECT_EQ(RunCli(Birth(simplified)).out, RunCli(Birth(json)).out);
    const std::string line = "1984-02-04 23:30 male\n";
    EXPECT_EQ(RunCli({"--batch", "--now", "2026-12-18 09:00", "--script", "simplified"}, line).out,
              RunCli({"--batch", "--now", "2026-12-18 09:00"}, line).out);
}

// A message composed at run time (the zone's name in it) goes to standard error in the script too.
TEST_F(ScriptCli, AComposedMessageFollowsTheScript)
{
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);
    const std::vector<std::string> args{"--now",    "2026-12-18 09:00", "--date", "1975-06-01",   "--time",
                                        "12:00",    "--place",          "臺北",   "--correction", "dst",
                                        "--script", "simplified"};
    const test::CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("时区 Asia/Taipei 的资料档无法读取：未能扣除夏令，本盘按钟点起盘。"));
    EXPECT_EQ(StillTraditional(run.err), "");
}

TEST_F(ScriptCli, MessagesFollowTheScriptAndABadWordIsAUsageError)
{
    const test::CliRun failed = RunCli({"--date", "1899-06-01", "--now", "2026-12-18 09:00", "--script", "simplified"});
    EXPECT_EQ(failed.status, 3);
    EXPECT_THAT(failed.out, HasSubstr("新历转换农历失败"));
    EXPECT_THAT(failed.out + failed.err, Not(HasSubstr("新曆")));

    // A query it cannot read is refused in the script, as the window's 搜尋 line says it.
    const test::CliRun query = RunCli({"--date", "1984-02-04", "--script", "simplified", "--search", "流年忌入太陽"});
    EXPECT_EQ(query.status, 2);
    EXPECT_THAT(query.err, HasSubstr("--search: 第5字「太阳」：入、冲之后应为宫位"));
    EXPECT_EQ(StillTraditional(query.err), "");
    EXPECT_THAT(RunCli({"--date", "1984-02-04", "--search", "流年忌入太陽"}).err,
                HasSubstr("--search: 第5字「太陽」：入、沖之後應為宮位"));

    const test::CliRun bad = RunCli(Birth({"--script", "simple"}));
    EXPECT_EQ(bad.status, 2);
    EXPECT_THAT(bad.err, HasSubstr("--script"));
}

TEST_F(ScriptCli, TheSavedSettingIsTheWindowsAndLeavesTheReadableChartAlone)
{
    ChartSettings settings;
    ChartState state;
    LoadSettings(settings, state, FixedClock(SystemTime{}));
    settings.displayScript = DisplayScript::Simplified;
    ASSERT_TRUE(SaveSettings(settings, state));
    const test::CliRun run = RunCli({"--date", "1984-02-04", "--now", "2026-12-18 09:00"});
    EXPECT_THAT(run.out, HasSubstr("紫微斗數命盤\n"));
}

}  // namespace
}  // namespace twf
