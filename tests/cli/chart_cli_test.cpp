#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "cli/birth_request.h"
#include "cli/chart_cli.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

using ::testing::HasSubstr;

using test::CliRun;
using test::Json;
using test::RunCli;

class ChartCli : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(ChartCli, UsageErrorsNameTheOptionAndExitWithTwo)
{
    const struct {
        std::vector<std::string> args;
        const char* names;
    } cases[] = {
        {{"--date", "2000-13-01"}, "--date"},
        {{"--date", "2001-02-29"}, "--date"},
        {{"--date", "20000101"}, "--date"},
        {{"--date", "2000-01-01", "--time", "24:00"}, "--time"},
        {{"--date", "2000-01-01", "--time", "7:5"}, "--time"},
        {{"--gender", "other"}, "--gender"},
        {{"--board", "3"}, "--board"},
        {{"--settings", "mine"}, "--settings"},
        {{"--now", "2000-01-01"}, "--now"},
        {{"--now", "2001-02-29 09:00"}, "--now"},
        {{"--now", "2000-01-01T09:00"}, "--now"},
        {{"--now", "2000-01-01  9:00"}, "--now"},
        {{"--date", "2000-01-01", "--leap"}, "--leap"},
        {{"--json", "--fields", "lunarYear,nosuch"}, "nosuch"},
        {{"--scale", "5", "--png", "x.png"}, "--scale"},
        {{"--crop"}, "--crop"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--last", "--date", "2000-01-01"}, "--last"},
        {{"--batch", "--jobs", "0"}, "--jobs"},
        {{"--batch", "--jobs", "257"}, "--jobs"},
        {{"--jobs", "2"}, "--jobs"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.names;
        EXPECT_THAT(r.err, HasSubstr(c.names));
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ChartCli, JsonCarriesTheLunarDateAndPillarsOfTheBirth)
{
    const CliRun r = RunCli(
        {"--date", "2000-01-01", "--time", "12:00", "--now", "2026-12-18 09:00", "--json", "--settings", "zhongzhou"});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const auto d = Json(r.out);
    EXPECT_TRUE(d["ok"].GetBool());
    EXPECT_EQ(d["messages"].Size(), 0u);
    EXPECT_EQ(d["lunarYear"].GetInt(), 1999);
    EXPECT_EQ(d["lunarMonth"].GetInt(), 11);
    EXPECT_EQ(d["lunarDay"].GetInt(), 25);
    EXPECT_EQ(d["lunarLeap"].GetInt(), 0);
    // 己卯 year, 丙子 month, 戊午 day, 戊午 hour (stems from 庚, branches from 申).
    EXPECT_EQ(d["yearPillarStem"].GetInt(), 9);
    EXPECT_EQ(d["yearPillarBranch"].GetInt(), 7);
    EXPECT_EQ(d["monthPillarStem"].GetInt(), 6);
    EXPECT_EQ(d["monthPillarBranch"].GetInt(), 4);
    EXPECT_EQ(d["dayPillarStem"].GetInt(), 8);
    EXPECT_EQ(d["dayPillarBranch"].GetInt(), 10);
    EXPECT_EQ(d["hourPillarStem"].GetInt(), 8);
    EXPECT_EQ(d["hourPillarBranch"].GetInt(), 10);
    EXPECT_EQ(d["hourPosition"].GetInt(), 6);
    EXPECT_EQ(d["currentLunarYear"].GetInt(), 2026);
    EXPECT_EQ(d["birthTime"]["hour"].GetInt(), 12);
    EXPECT_EQ(d["birthTime"]["dayOfWeek"].GetInt(), 6);  // a Saturday
    EXPECT_EQ(d["nowTime"]["dayOfWeek"].GetInt(), 5);    // 18 December 2026, a Friday
    ASSERT_EQ(d["stars"].Size(), 119u);
    ASSERT_EQ(d["palaceStars"].Size(), 12u);
    // Every star listed in a palace has its entry there; every other entry is null.
    int listed = 0;
    for (rapidjson::SizeType p = 0; p < 12; ++p) {
        EXPECT_EQ(d["palaceStars"][p].Size(), static_cast<unsigned>(d["palaceStarCount"][p].GetInt()));
        for (const auto& id : d["palaceStars"][p].GetArray()) {
            const auto& entry = d["stars"][static_cast<rapidjson::SizeType>(id.GetInt())];
            ASSERT_TRUE(entry.IsObject());
            EXPECT_EQ(entry["position"].GetInt(), static_cast<int>(p));
            const int t = entry["transformation"].GetInt();
            EXPECT_TRUE(t == -1 || (t >= 28 && t <= 31)) << t;
            ++listed;
        }
    }
    int nulls = 0;
    for (const auto& entry : d["stars"].GetArray()) nulls += entry.IsNull() ? 1 : 0;
    EXPECT_EQ(listed + nulls, 119);
    EXPECT_GT(listed, 60);
}

TEST_F(ChartCli, LunarDateGoesThroughTheLunarCalendar)
{
    const CliRun leap = RunCli({"--date", "2033-11-01", "--lunar", "--leap", "--json", "--fields",
                                "birthTime,lunarLeap", "--now", "2026-12-18 09:00"});
    ASSERT_EQ(leap.status, kExitOk) << leap.err;
    const auto d = Json(leap.out);
    EXPECT_EQ(d["birthTime"]["year"].GetInt(), 2033);
    EXPECT_EQ(d["birthTime"]["month"].GetInt(), 12);
    EXPECT_EQ(d["birthTime"]["day"].GetInt(), 22);
    EXPECT_EQ(d["lunarLeap"].GetInt(), 1);
    EXPECT_FALSE(d.HasMember("ok"));

    // 2004 has a leap second month, not a leap third; its first month has 29 days, its second 30.
    EXPECT_EQ(RunCli({"--date", "2004-03-01", "--lunar", "--leap"}).status, kExitConversion);
    EXPECT_EQ(RunCli({"--date", "2004-01-30", "--lunar", "--now", "2026-12-18 09:00"}).status, kExitConversion);
    EXPECT_EQ(RunCli({"--date", "2004-02-30", "--lunar", "--now", "2026-12-18 09:00"}).status, kExitOk);
}

TEST_F(ChartCli, MomentOutsideTheTablesFailsWithTheMessageAndExitThree)
{
    const CliRun r = RunCli({"--date", "1899-06-01", "--json", "--now", "2026-12-18 09:00"});
    EXPECT_EQ(r.status, kExitConversion);
    const auto d = Json(r.out);
    EXPECT_FALSE(d["ok"].GetBool());
    ASSERT_EQ(d["messages"].Size(), 1u);
    EXPECT_STREQ(d["messages"][0].GetString(), "新曆轉換農曆失敗");

    const CliRun text = RunCli({"--date", "2101-06-01", "--now", "2026-12-18 09:00"});
    EXPECT_EQ(text.status, kExitConversion);
    EXPECT_THAT(text.err, HasSubstr("新曆轉換農曆失敗"));
}

TEST_F(ChartCli, FailingPresentMomentIsReportedButTheChartIsStillComputed)
{
    const CliRun r = RunCli({"--date", "1984-02-04", "--time", "23:30", "--now", "2101-01-01 00:00", "--json",
                             "--fields", "ok,messages,lunarYear"});
    EXPECT_EQ(r.status, kExitOk);
    const auto d = Json(r.out);
    EXPECT_TRUE(d["ok"].GetBool());
    EXPECT_EQ(d["messages"].Size(), 1u);
    EXPECT_EQ(d["lunarYear"].GetInt(), 1984);
}

// The chart program only reads the settings file: a run never writes it, whatever it holds, and
// says once on stderr what of it could not be read.
TEST_F(ChartCli, ASettingsFileWithABadLineIsReadAndNeverRewritten)
{
    const std::filesystem::path file = home.ConfigDir() / "tarnwickfold" / "registry.reg";
    const std::vector<std::string> run{"--date", "1984-02-04", "--json", "--fields", "ok,personName"};
    const CliRun first = RunCli(run);
    EXPECT_EQ(first.status, kExitOk);
    EXPECT_EQ(first.err, "");
    EXPECT_FALSE(std::filesystem::exists(file));

    ChartSettings settings;
    UnpackOptions(GeneralDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    ChartState state;
    state.birthTime.year = 1984;
    state.birthTime.month = 2;
    state.birthTime.day = 4;
    state.birthTime.hour = 23;
    state.birthTime.minute = 30;
    state.personName.assign(u"王小明");
    ASSERT_TRUE(SaveSettings(settings, state));
    std::ofstream(file, std::ios::binary | std::ios::app) << "hello\n";
    const auto text = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string damaged = text();

    const CliRun r = RunCli(run);
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "tarnwickfold-chart: settings file " + file.string() +
                         ": line 17: neither a key nor a value; skipped, the other settings are used\n");
    EXPECT_TRUE(text() == damaged);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
    // The last input is still there to be read.
    const auto last = Json(RunCli({"--last", "--json", "--fields", "personName"}).out);
    EXPECT_STREQ(last["personName"].GetString(), "王小明");
    EXPECT_TRUE(text() == damaged);
}

TEST_F(ChartCli, BatchWritesOneObjectPerLineAndGoesOnAfterABadLine)
{
    const std::string input =
        "2000-01-01 12:00 male\n"
        "nonsense\n"
        "\n"
        "2004-01-01 00:00 female lunar board=2\n"
        "2001-02-29 00:00 male\n"
        "1899-01-01 00:00 male\n";
    const CliRun r =
        RunCli({"--batch", "--fields", "ok,lunarYear,lunarMonth,gender,boardMode", "--now", "2026-12-18 09:00"}, input);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 5u) << r.out;
    EXPECT_EQ(got[0], R"({"ok":true,"gender":0,"boardMode":0,"lunarYear":1999,"lunarMonth":11})");
    EXPECT_THAT(got[1], HasSubstr(R"({"error":")"));
    EXPECT_EQ(got[2], R"({"ok":true,"gender":1,"boardMode":2,"lunarYear":2004,"lunarMonth":1})");
    EXPECT_THAT(got[3], HasSubstr("error"));
    EXPECT_THAT(got[4], HasSubstr(R"("ok":false)"));
}

TEST_F(ChartCli, BatchSkipsAByteOrderMarkAndExitsWithThreeWhenNoLineGaveAChart)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string input;
        int status;
        std::vector<const char*> lines;  // what each output line holds
    } cases[] = {
        {bom + "2000-01-01 12:00 male\n", kExitOk, {R"({"ok":true,"lunarYear":1999})"}},
        {bom + "2000-01-01 12:00 male\r\n1899-01-01 00:00 male",
         kExitOk,
         {R"({"ok":true,"lunarYear":1999})", R"("ok":false)"}},
        // A mark is taken off the first line only; later it is part of the line.
        {"2000-01-01 12:00 male\n" + bom + "2000-01-01 12:00 male\n", kExitOk, {R"("ok":true)", R"({"error":")"}},
        {"nonsense\n2001-02-29 00:00 male\n", kExitConversion, {R"({"error":")", R"({"error":")"}},
        {"1899-01-01 00:00 male\n", kExitConversion, {R"({"ok":false,)"}},
        {bom + "\nnonsense\n2000-01-01 12:00 male\n", kExitOk, {R"({"error":")", R"("ok":true)"}},
        // No line at all is not a failure.
        {"", kExitOk, {}},
        {bom + "\n  \r\n", kExitOk, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const CliRun r = RunCli({"--batch", "--fields", "ok,lunarYear", "--now", "2026-12-18 09:00"}, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, "");
        std::istringstream lines(r.out);
        std::vector<std::string> got;
        for (std::string line; std::getline(lines, line);) got.push_back(line);
        ASSERT_EQ(got.size(), c.lines.size()) << r.out;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_THAT(got[i], HasSubstr(c.lines[i])) << i;
    }
}

TEST(BatchLine, ReadsEveryWordAndNamesWhatIsWrong)
{
    std::string_view error;
    const auto r = ParseBatchLine("1984-02-04 23:30 female leap lunar board=1", error);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->year, 1984);
    EXPECT_EQ(r->minute, 30);
    EXPECT_TRUE(r->lunar);
    EXPECT_TRUE(r->leap);
    EXPECT_EQ(r->gender, 1);
    EXPECT_EQ(r->boardMode, 1);

    const struct {
        const char* line;
        const char* says;
    } bad[] = {
        {"1984-02-04", "time"},
        {"1984-02-04 23:30", "gender"},
        {"1984-2-4 23:30 male", "date"},
        {"1984-02-04 23:30 male board=3", "board"},
        {"1984-02-04 23:30 male extra", "unknown"},
        {"1984-02-04 23:30 male leap", "leap"},
        {"", "date"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(ParseBatchLine(c.line, error)) << c.line;
        EXPECT_THAT(std::string(error), HasSubstr(c.says)) << c.line;
    }
}

}  // namespace
}  // namespace twf
