// The command line's birthplace, correction and 夜子 rule options.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sstream>
#include <string>
#include <vector>

#include "calendar/birth_place_text.h"
#include "cli/chart_cli.h"
#include "model/chart_settings.h"
#include "settings/settings_store.h"
#include "support/chart_cli_run.h"
#include "support/moments.h"
#include "support/temp_home.h"

namespace twf {
namespace {

using ::testing::HasSubstr;

using test::CliRun;
using test::Json;

// Every run here is at the same fixed now.
CliRun RunCli(std::vector<std::string> args, const std::string& input = "")
{
    args.insert(args.begin(), {"--now", "2026-12-18 09:00"});
    return test::RunCli(args, input);
}

int MinuteOfDay(const rapidjson::Value& time) { return time["hour"].GetInt() * 60 + time["minute"].GetInt(); }

class BirthMomentCli : public ::testing::Test {
protected:
    test::TempHome home;
};

// Expected moments: longitude × 4 min + the equation of time (PyEphem) − the zone's offset, as in
// the calendar's own tests.
TEST_F(BirthMomentCli, CastsForTheCorrectedMomentAndSaysFromWhat)
{
    struct Case {
        std::vector<std::string> args;
        int castDay, castMinute, offset;
        bool daylightSaving;
        const char* correction;
    };
    const Case cases[] = {
        {{"--date", "1988-06-01", "--time", "10:00", "--place", "北京"}, 1, 600, 0, true, "none"},
        {{"--date", "1988-06-01", "--time", "10:00", "--place", "北京", "--correction", "dst"},
         1,
         540,
         -60,
         true,
         "dst"},
        {{"--date", "1988-06-01", "--time", "10:00", "--place", "北京", "--correction", "solar"},
         1,
         8 * 60 + 48,
         -72,
         true,
         "solar"},
        {{"--date", "1975-06-01", "--time", "12:00", "--longitude", "121.56", "--tz", "Asia/Taipei", "--correction",
          "solar"},
         1,
         11 * 60 + 9,
         -51,
         true,
         "solar"},
        {{"--date", "1955-06-01", "--time", "12:00", "--longitude", "114.17", "--tz", "Asia/Hong_Kong", "--correction",
          "dst"},
         1,
         11 * 60,
         -60,
         true,
         "dst"},
        {{"--date", "1993-07-01", "--time", "12:00", "--place", "北京", "--correction", "dst"},
         1,
         720,
         0,
         false,
         "dst"},
        // Back across midnight and the end of a leap February.
        {{"--date", "2000-03-01", "--time", "01:00", "--longitude", "87.62", "--tz", "Asia/Shanghai", "--correction",
          "solar"},
         29,
         22 * 60 + 38,
         -142,
         false,
         "solar"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const CliRun r = RunCli(args);
        ASSERT_EQ(r.status, kExitOk) << r.err;
        const auto d = Json(r.out);
        SCOPED_TRACE(r.out.substr(0, 400));
        EXPECT_EQ(d["birthTime"]["day"].GetInt(), c.castDay);
        EXPECT_EQ(MinuteOfDay(d["birthTime"]), c.castMinute);
        EXPECT_EQ(MinuteOfDay(d["enteredTime"]), std::stoi(c.args[3].substr(0, 2)) * 60);
        EXPECT_EQ(d["correctionMinutes"].GetInt(), c.offset);
        EXPECT_EQ(d["daylightSaving"].GetBool(), c.daylightSaving);
        EXPECT_STREQ(d["correction"].GetString(), c.correction);
        EXPECT_TRUE(d["place"].IsObject());
        EXPECT_TRUE(d["place"]["longitude"].IsNumber());
    }
    const auto beijing = Json(RunCli({"--date", "1988-06-01", "--place", "北京", "--json"}).out);
    EXPECT_STREQ(beijing["place"]["name"].GetString(), "北京");
    EXPECT_STREQ(beijing["place"]["timeZone"].GetString(), "Asia/Shanghai");
    EXPECT_NEAR(beijing["place"]["longitude"].GetDouble(), 116.4, 0.05);
    EXPECT_NEAR(beijing["place"]["latitude"].GetDouble(), 39.9, 0.05);
}

TEST_F(BirthMomentCli, PlaceTakesSimplifiedCharactersEndingsAndOtherNames)
{
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"花蓮", "花蓮縣"}, {"乌鲁木齐", "烏魯木齊"}, {"悉尼", "雪梨"}, {"三藩市", "舊金山"}, {"台北市", "臺北"}};
    for (const auto& c : cases) {
        const CliRun r = RunCli({"--date", "1988-06-01", "--place", c.typed, "--json", "--fields", "place"});
        ASSERT_EQ(r.status, kExitOk) << c.typed << ": " << r.err;
        EXPECT_STREQ(Json(r.out)["place"]["name"].GetString(), c.name);
    }
}

TEST_F(BirthMomentCli, APlaceGivenByLongitudeAndZoneHasNoLatitude)
{
    const std::vector<std::string> byHand{"--date", "1975-06-01", "--longitude", "121.56", "--tz", "Asia/Taipei"};
    for (const std::vector<std::string>& extra :
         std::vector<std::vector<std::string>>{{"--json"}, {"--json", "--fields", "place,correctionMinutes"}}) {
        std::vector<std::string> args = byHand;
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = RunCli(args);
        ASSERT_EQ(r.status, kExitOk) << r.err;
        EXPECT_NE(r.out.find("\"latitude\":null"), std::string::npos) << r.out.substr(0, 300);
        const auto d = Json(r.out);
        EXPECT_TRUE(d["place"]["latitude"].IsNull());
        EXPECT_NEAR(d["place"]["longitude"].GetDouble(), 121.56, 1e-9);
        EXPECT_STREQ(d["place"]["timeZone"].GetString(), "Asia/Taipei");
    }
    const CliRun batch = RunCli({"--batch", "--longitude", "-74.01", "--tz", "America/New_York", "--fields", "place"},
                                "1988-06-01 10:00 male\n1993-06-01 10:00 female\n");
    ASSERT_EQ(batch.status, kExitOk) << batch.err;
    std::istringstream lines(batch.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(Json(line)["place"]["latitude"].IsNull()) << line;
    }
    EXPECT_EQ(count, 2);
    // A listed place keeps its latitude, even one on the equator's doorstep.
    const auto pontianak = Json(RunCli({"--date", "1988-06-01", "--place", "坤甸", "--json"}).out);
    EXPECT_NEAR(pontianak["place"]["latitude"].GetDouble(), -0.03, 0.02);
}

TEST_F(BirthMomentCli, TheNewKeysComeOnlyWithTheNewOptions)
{
    const std::vector<std::string> base{"--date", "1988-06-01", "--time", "10:00", "--json"};
    const auto plain = Json(RunCli(base).out);
    for (const char* key : {"enteredTime", "place", "correction", "correctionMinutes", "daylightSaving"})
        EXPECT_FALSE(plain.HasMember(key)) << key;
    // Any of them brings all five, right after birthTime.
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"--correction", "none"}, {"--zi-rule", "same-day"}, {"--place", "香港"}}) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun r = RunCli(args);
        ASSERT_EQ(r.status, kExitOk) << r.err;
        EXPECT_NE(r.out.find("\"birthTime\":{"), std::string::npos);
        EXPECT_LT(r.out.find("\"birthTime\""), r.out.find("\"enteredTime\""));
        EXPECT_LT(r.out.find("\"daylightSaving\""), r.out.find("\"gender\""));
        const auto d = Json(r.out);
        for (const char* key : {"enteredTime", "place", "correction", "correctionMinutes", "daylightSaving"})
            EXPECT_TRUE(d.HasMember(key)) << key << " with " << extra[0];
    }
    EXPECT_TRUE(Json(RunCli({"--date", "1988-06-01", "--zi-rule", "next-day", "--json"}).out)["place"].IsNull());
    // The readable chart says where and from which clock time only for a corrected chart.
    EXPECT_EQ(RunCli({"--date", "1988-06-01"}).out.find("出生地"), std::string::npos);
    const std::string text =
        RunCli({"--date", "1988-06-01", "--time", "10:00", "--place", "北京", "--correction", "solar"}).out;
    EXPECT_THAT(text, HasSubstr("新曆：1988年6月1日8時48分"));
    EXPECT_THAT(text, HasSubstr("出生地：北京"));
    EXPECT_THAT(text, HasSubstr("輸入：1988年6月1日10時0分（夏令）　真太陽時（−72分）"));
}

TEST_F(BirthMomentCli, UnknownPlacesZonesAndWordsAreUsageErrorsThatNameThem)
{
    const struct {
        std::vector<std::string> args;
        const char* names;
    } cases[] = {
        {{"--place", "亞特蘭提斯"}, "亞特蘭提斯"},
        {{"--longitude", "120", "--tz", "Asia/Atlantis"}, "Asia/Atlantis"},
        {{"--longitude", "190", "--tz", "Asia/Taipei"}, "--longitude"},
        {{"--longitude", "120"}, "--tz"},
        {{"--tz", "Asia/Taipei"}, "--longitude"},
        {{"--place", "臺北", "--tz", "Asia/Taipei"}, "--place"},
        {{"--correction", "lunar"}, "--correction"},
        {{"--correction", "solar"}, "--correction"},  // needs a place
        {{"--zi-rule", "midnight"}, "--zi-rule"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--date", "1990-01-01"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.status, kExitUsage) << c.names;
        EXPECT_THAT(r.err, HasSubstr(c.names));
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(BirthMomentCli, ZiRuleMovesALateBirthToTheNextDay)
{
    const std::vector<std::string> base{
        "--date", "2001-01-23", "--time", "23:30", "--json", "--fields", "lunarYear,lunarMonth,lunarDay,hourPosition"};
    auto same = base, next = base;
    same.insert(same.end(), {"--zi-rule", "same-day"});
    next.insert(next.end(), {"--zi-rule", "next-day"});
    const auto a = Json(RunCli(same).out);
    const auto b = Json(RunCli(next).out);
    EXPECT_EQ(a["lunarYear"].GetInt(), 2000);
    EXPECT_EQ(a["lunarMonth"].GetInt(), 12);
    EXPECT_EQ(b["lunarYear"].GetInt(), 2001);
    EXPECT_EQ(b["lunarMonth"].GetInt(), 1);
    EXPECT_EQ(b["lunarDay"].GetInt(), 1);
    EXPECT_EQ(a["hourPosition"].GetInt(), 0);
    EXPECT_EQ(b["hourPosition"].GetInt(), 0);
}

TEST_F(BirthMomentCli, BatchLinesShareThePlaceAndLastTakesTheSavedOne)
{
    const CliRun batch = RunCli(
        {"--batch", "--place", "北京", "--correction", "dst", "--fields", "birthTime,correctionMinutes,daylightSaving"},
        "1988-06-01 10:00 male\n1993-06-01 10:00 female\n");
    ASSERT_EQ(batch.status, kExitOk) << batch.err;
    std::istringstream lines(batch.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(Json(first)["correctionMinutes"].GetInt(), -60);
    EXPECT_EQ(MinuteOfDay(Json(first)["birthTime"]), 9 * 60);
    EXPECT_FALSE(Json(second)["daylightSaving"].GetBool());
    EXPECT_EQ(MinuteOfDay(Json(second)["birthTime"]), 10 * 60);

    // The registry's last input with its place and correction.
    ChartSettings settings;
    ChartState state;
    state.birthTime = test::Moment(1975, 6, 1, 12, 0);
    state.birthPlace = *ParseBirthPlace(u"臺北|121.56|25.04|Asia/Taipei");
    state.birthCorrection = BirthCorrection::DaylightSaving;
    ASSERT_TRUE(SaveSettings(settings, state));
    const auto last = Json(RunCli({"--last", "--json"}).out);
    EXPECT_EQ(MinuteOfDay(last["birthTime"]), 11 * 60);
    EXPECT_EQ(MinuteOfDay(last["enteredTime"]), 12 * 60);
    EXPECT_STREQ(last["correction"].GetString(), "dst");
    // A correction on the command line replaces the saved one.
    const auto solar = Json(RunCli({"--last", "--json", "--place", "臺北", "--correction", "solar"}).out);
    EXPECT_STREQ(solar["correction"].GetString(), "solar");
    EXPECT_EQ(solar["correctionMinutes"].GetInt(), -51);
    // A correction alone keeps the saved place; a place alone keeps the saved correction.
    const auto none = Json(RunCli({"--last", "--json", "--correction", "none"}).out);
    EXPECT_STREQ(none["place"]["timeZone"].GetString(), "Asia/Taipei");
    EXPECT_EQ(none["correctionMinutes"].GetInt(), 0);
    const auto hongKong = Json(RunCli({"--last", "--json", "--place", "香港"}).out);
    EXPECT_STREQ(hongKong["correction"].GetString(), "dst");
    EXPECT_STREQ(hongKong["place"]["timeZone"].GetString(), "Asia/Hong_Kong");
    // Without a saved place, --last still needs one for a correction.
    state.birthPlace = {};
    state.birthCorrection = BirthCorrection::None;
    ASSERT_TRUE(SaveSettings(settings, state));
    EXPECT_EQ(RunCli({"--last", "--json", "--correction", "solar"}).status, kExitUsage);
}

}  // namespace
}  // namespace twf
