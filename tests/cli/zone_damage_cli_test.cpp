// A birthplace whose zone file is damaged: the command line casts all the same, says so in the
// JSON's messages and on stderr, and never stops inside the time-zone reader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::ZoneDamage;
using ::testing::HasSubstr;

const std::vector<std::string> kTaipei = {"--now", "2026-12-18 09:00", "--date", "1975-06-01", "--time",
                                          "12:00", "--place",          "臺北",   "--json"};

std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more)
{
    args.insert(args.end(), more);
    return args;
}

TEST(ZoneDamageCli, CastsByTheClockAndSaysWhichZoneCouldNotBeRead)
{
    for (const ZoneDamage damage : {ZoneDamage::RandomBytes, ZoneDamage::Truncated, ZoneDamage::CountChanged}) {
        test::TempHome home;
        test::ZoneFolder zones;
        zones.CopyDamaged("Asia/Taipei", damage);
        const test::CliRun run = test::RunCli(With(kTaipei, {"--correction", "dst"}));
        const int kind = static_cast<int>(damage);
        ASSERT_EQ(run.status, kExitOk) << kind << run.err;
        const rapidjson::Document d = test::Json(run.out);
        EXPECT_TRUE(d["ok"].GetBool());
        ASSERT_EQ(d["messages"].Size(), 1u) << kind;
        EXPECT_STREQ(d["messages"][0].GetString(), "時區 Asia/Taipei 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。");
        EXPECT_EQ(d["birthTime"]["hour"].GetInt(), 12);  // the clock time, not a silent correction
        EXPECT_EQ(d["correctionMinutes"].GetInt(), 0);
        EXPECT_THAT(run.err, HasSubstr("Asia/Taipei")) << kind;
    }
}

TEST(ZoneDamageCli, TrueSolarTimeStartsFromTheZonesStandardTimeWhenTheSourceGivesIt)
{
    test::TempHome home;
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", ZoneDamage::RandomBytes);
    zones.Copy("tzdata.zi");
    const test::CliRun run = test::RunCli(With(kTaipei, {"--correction", "solar"}));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const rapidjson::Document d = test::Json(run.out);
    EXPECT_TRUE(d["ok"].GetBool());
    EXPECT_EQ(d["correctionMinutes"].GetInt(), 9);  // from UTC+8; −51 with the zone's daylight saving
    ASSERT_EQ(d["messages"].Size(), 1u);
    EXPECT_THAT(d["messages"][0].GetString(), HasSubstr("UTC+8"));
    EXPECT_THAT(run.err, HasSubstr("Asia/Taipei"));

    // Without --json the message goes to stderr with the readable chart.
    const test::CliRun text = test::RunCli({"--now", "2026-12-18 09:00", "--date", "1975-06-01", "--time", "12:00",
                                            "--place", "臺北", "--correction", "solar"});
    EXPECT_EQ(text.status, kExitOk);
    EXPECT_THAT(text.err, HasSubstr("時區 Asia/Taipei 的資料檔無法讀取"));
}

TEST(ZoneDamageCli, AReadableZoneSaysNothing)
{
    test::TempHome home;
    const test::CliRun run = test::RunCli(With(kTaipei, {"--correction", "dst"}));
    ASSERT_EQ(run.status, kExitOk);
    const rapidjson::Document d = test::Json(run.out);
    EXPECT_EQ(d["messages"].Size(), 0u);
    EXPECT_EQ(d["correctionMinutes"].GetInt(), -60);
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// In a batch each line is a chart of its own: every line says that the zone could not be read, on
// one thread and on several.
TEST(ZoneDamageCli, EveryLineOfABatchSaysWhichZoneCouldNotBeRead)
{
    test::TempHome home;
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", ZoneDamage::RandomBytes);
    std::string input;
    for (int hour = 10; hour < 24; ++hour) input += "1975-06-01 " + std::to_string(hour) + ":00 male\n";
    for (const char* jobs : {"1", "4"}) {
        const test::CliRun run = test::RunCli({"--batch", "--jobs", jobs, "--now", "2026-12-18 09:00", "--place",
                                               "臺北", "--correction", "dst", "--fields", "ok,messages"},
                                              input);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        std::istringstream lines(run.out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_EQ(line,
                      R"({"ok":true,"messages":["時區 Asia/Taipei 的資料檔無法讀取：未能扣除夏令，本盤按鐘點起盤。"]})")
                << "jobs " << jobs << " line " << count;
        EXPECT_EQ(count, 14) << jobs;
    }
}

// "clockAmbiguity" is there only for a clock time the birthplace's clock showed twice or never,
// under a correction; Taipei put its clock back at 24:00 on 30 September 1975 and forward at 0:00
// on 1 April.
TEST(ClockAmbiguityCli, NamesAClockTimeShownTwiceOrNeverOnlyWhenItWas)
{
    test::TempHome home;
    struct Case {
        const char* date;
        const char* time;
        const char* correction;
        const char* ambiguity;  // nullptr: no key
        int castMinute;
    };
    const Case cases[] = {
        {"1975-09-30", "23:30", "dst", "repeated", 22 * 60 + 30},
        {"1975-04-01", "00:30", "dst", "skipped", 30},
        {"1975-09-30", "23:30", "none", nullptr, 23 * 60 + 30},
        {"1975-06-01", "12:00", "dst", nullptr, 11 * 60},
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunCli({"--now", "2026-12-18 09:00", "--date", c.date, "--time", c.time,
                                               "--place", "臺北", "--correction", c.correction, "--json"});
        ASSERT_EQ(run.status, kExitOk) << run.err;
        const rapidjson::Document d = test::Json(run.out);
        const std::string what = std::string(c.date) + " " + c.time + " " + c.correction;
        if (c.ambiguity) {
            ASSERT_TRUE(d.HasMember("clockAmbiguity")) << what;
            EXPECT_STREQ(d["clockAmbiguity"].GetString(), c.ambiguity) << what;
        } else {
            EXPECT_FALSE(d.HasMember("clockAmbiguity")) << what;
        }
        EXPECT_EQ(d["birthTime"]["hour"].GetInt() * 60 + d["birthTime"]["minute"].GetInt(), c.castMinute) << what;
    }
    // Without a birthplace the JSON is as it always was.
    const test::CliRun plain =
        test::RunCli({"--now", "2026-12-18 09:00", "--date", "1975-09-30", "--time", "23:30", "--json"});
    EXPECT_EQ(plain.out.find("clockAmbiguity"), std::string::npos);
}

}  // namespace
}  // namespace twf
