// What the command line's texts do to a run: an empty value is refused naming its option, and a
// message that echoes a value shows its control characters as escapes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "cli/cli_message.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::RunCli;
using ::testing::HasSubstr;

// The options that take a value, as the help lists them ("  --date TEXT", "  --board INT"), so an
// option added later is checked too.
std::vector<std::string> OptionsTakingAValue()
{
    const CliRun help = RunCli({"--help"});
    std::vector<std::string> options;
    const std::regex line(R"(^\s+(--[a-z-]+) [A-Z]+)");
    std::istringstream lines(help.out);
    for (std::string text; std::getline(lines, text);)
        if (std::smatch m; std::regex_search(text, m, line)) options.push_back(m[1]);
    return options;
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

TEST(CommandLineText, AnEmptyValueOfAnyOptionIsAUsageErrorNamingIt)
{
    test::TempHome home;
    const std::vector<std::string> options = OptionsTakingAValue();
    // The help lists at least the options named in the contract; each of them, given "", would
    // otherwise take its default (--longitude 0°, --board 0, --date now) or do nothing (--png).
    for (const char* known : {"--date", "--time", "--board", "--longitude", "--png", "--tz", "--fields", "--tap"})
        EXPECT_NE(std::find(options.begin(), options.end(), known), options.end()) << known;
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        for (const std::string& form : {std::string("separate"), std::string("joined")}) {
            std::vector<std::string> args{"--date", "1984-02-04", "--now", "2026-12-18 09:00", "--json"};
            if (form == "separate") {
                args.push_back(option);
                args.push_back("");
            } else {
                args.push_back(option + "=");
            }
            const CliRun r = RunCli(args);
            EXPECT_EQ(r.status, kExitUsage) << form;
            EXPECT_THAT(r.err, HasSubstr(option + ": ")) << form;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(r.out, "") << form;
        }
    }
    // Nothing was written anywhere: no picture, no store, no registry.
    EXPECT_FALSE(fs::exists(home.DataDir() / "tarnwickfold"));
}

TEST(CommandLineText, MessagesShowControlCharactersOfTheCommandLineAsEscapes)
{
    test::TempHome home;
    const std::string missing = (home.Root() / "no\nsuch.csv").string();
    const struct {
        std::vector<std::string> args;
        const char* shows;
    } cases[] = {
        {{"--longitude", "121.5", "--tz", "Asia/Taipei\n"}, R"(--tz: unknown time zone "Asia/Taipei\n")"},
        {{"--place", "\x1b[31m臺北\x1b[0m"}, R"(--place: unknown place "\x1B[31m臺北\x1B[0m")"},
        {{"--json", "--fields", "ok,\r\x07"}, R"(--fields: unknown key "\r\x07")"},
        {{"--tap", "1,\t2", "--now", "2026-12-18 09:00"}, R"(got "1,\t2")"},
        {{"--gen\nder", "male"}, R"(--gen\nder)"},
        {{"--place",
          "\xC2\x9B"
          "1m"},
         R"("\u009B1m")"},                           // a C1 control: CSI to some terminals
        {{"--place", "\xFF\xC3"}, R"("\xFF\xC3")"},  // bytes that are not UTF-8
        {{"--place", "a\\n"}, R"("a\\n")"},          // a typed backslash stays telling
        {{"--import-records", missing}, R"(no\nsuch.csv)"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        SCOPED_TRACE(c.shows);
        EXPECT_EQ(r.status, c.args[0] == "--import-records" ? 4 : kExitUsage) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.shows));
        ASSERT_FALSE(r.err.empty());
        EXPECT_FALSE(HasControlCharacter(std::string_view(r.err).substr(0, r.err.size() - 1))) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
    }
}

TEST(CommandLineText, PrintableKeepsWhatATerminalShowsAsItIs)
{
    EXPECT_EQ(Printable("臺北 Asia/Taipei 𠀋 ~"), "臺北 Asia/Taipei 𠀋 ~");
    EXPECT_EQ(Printable(std::string("a\0b", 3)), R"(a\x00b)");
    EXPECT_EQ(Printable("\x7F"), R"(\x7F)");
    EXPECT_EQ(Printable("\xE8\x87"), R"(\xE8\x87)");          // cut short
    EXPECT_EQ(Printable("\xC0\x80"), R"(\xC0\x80)");          // overlong
    EXPECT_EQ(Printable("\xED\xA0\x80"), R"(\xED\xA0\x80)");  // a surrogate
}

}  // namespace
}  // namespace twf
