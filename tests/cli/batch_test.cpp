// The batch as its users run it: the real program through pipes. Any number of threads gives the
// same bytes as one; a program that writes one line and waits gets its answer at once; GNU
// parallel's recipe for many machines gives the same bytes too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/chart_cli_run.h"
#include "support/temp_home.h"

extern char** environ;

namespace twf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const char* const kNow = "2026-12-18 09:00";

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Many kinds of line in a random order: births by either calendar at every hour (late 子
// included), leap months, board modes, flows, blank lines, lines that are not births, dates that
// do not exist and births the calendar cannot convert.
std::string MixedInput(int lines)
{
    const std::vector<std::string> odd = {"nonsense",
                                          "2001-02-29 10:00 male",
                                          "2033-11-01 23:45 male lunar leap",
                                          "2004-03-01 00:00 female lunar leap",
                                          "1899-06-01 08:00 female",
                                          "1984-02-04 23:30 male board=9",
                                          "   ",
                                          "",
                                          "2000-01-01 10:00 male flow=2000-13-01T00:00",
                                          "1984-02-04 23:30 female flow=2200-01-01T00:00",
                                          "\r"};
    std::mt19937 random(26);
    std::uniform_int_distribution<int> year(1901, 2099), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
        pick(0, 19);
    std::string input;
    for (int i = 0; i < lines; ++i) {
        char line[128];
        const int kind = pick(random);
        if (kind < static_cast<int>(odd.size()) && kind % 2 == 0) {
            input += odd[static_cast<std::size_t>(kind)];
        } else {
            std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %s%s board=%d", year(random), month(random),
                          day(random), hour(random), minute(random), kind % 3 == 0 ? "female" : "male",
                          kind == 7 ? " lunar" : "", kind % 3);
            input += line;
            if (kind == 9 || kind == 15) {
                std::snprintf(line, sizeof line, " flow=%04d-%02d-%02dT%02d:%02d", year(random), month(random),
                              day(random), hour(random), minute(random));
                input += line;
            }
        }
        input += kind == 5 ? "\r\n" : "\n";
    }
    return input;
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs the program with `input` on its standard input and its output to files, or with `pipe`
// both through pipes from and to a shell's `cat` (the output's pipe is the one the program widens).
ProgramRun RunProgram(const test::TempHome& home, const std::vector<std::string>& args, const std::string& input,
                      bool pipe = false)
{
    const fs::path in = home.Root() / "in.txt", out = home.Root() / "out.txt", err = home.Root() / "err.txt",
                   exit = home.Root() / "status.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string command = "'" TWF_CHART_PROGRAM "'";
    for (const std::string& a : args) command += " '" + a + "'";
    if (pipe) {
        command = "cat '" + in.string() + "' | { " + command + " 2> '" + err.string() + "'; echo $? > '" +
                  exit.string() + "'; } | cat > '" + out.string() + "'";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream statusFile(exit);
        int status = -1;
        statusFile >> status;
        return {status, ReadBytes(out), ReadBytes(err)};
    }
    command += " < '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}

TEST(Batch, EveryNumberOfThreadsGivesTheBytesOfOne)
{
    test::TempHome home;
    const std::string input = MixedInput(3000);
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--place", "臺北", "--correction", "dst", "--flow", "2026-12-18 09:30"},
        {"--longitude", "87.6", "--tz", "Asia/Urumqi", "--correction", "solar", "--zi-rule", "next-day"},
        {"--fields", "ok,lunarYear,hourPosition,lifePalace,flow"},
    };
    for (const auto& options : optionSets) {
        std::vector<std::string> args{"--batch", "--now", kNow};
        args.insert(args.end(), options.begin(), options.end());
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> one = args;
        one.insert(one.end(), {"--jobs", "1"});
        const ProgramRun reference = RunProgram(home, one, input);
        ASSERT_EQ(reference.status, 0) << reference.err;
        // The same as the in-process run through streams, which the other tests check line by line.
        EXPECT_EQ(test::RunCli(one, input).out, reference.out);
        EXPECT_GT(std::count(reference.out.begin(), reference.out.end(), '\n'), 2500);
        EXPECT_THAT(reference.out, HasSubstr(R"({"error":")"));
        EXPECT_THAT(reference.out, HasSubstr(R"("ok":false)"));
        for (const std::vector<std::string>& jobs :
             {std::vector<std::string>{"--jobs", "4"}, std::vector<std::string>{},
              std::vector<std::string>{"--jobs", "3"}}) {
            std::vector<std::string> many = args;
            many.insert(many.end(), jobs.begin(), jobs.end());
            SCOPED_TRACE(testing::PrintToString(jobs));
            for (const bool pipe : {false, true}) {
                const ProgramRun r = RunProgram(home, many, input, pipe);
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_TRUE(r.out == reference.out) << "pipe " << pipe;
            }
        }
    }
}

TEST(Batch, AnOutputThatTakesNoMoreEndsTheBatchWithFourAndSaysWhy)
{
    test::TempHome home;
    const fs::path in = home.Root() / "in.txt", err = home.Root() / "err.txt";
    std::ofstream(in, std::ios::binary) << MixedInput(500);
    for (const char* jobs : {"1", "4"}) {
        const std::string command = "'" TWF_CHART_PROGRAM "' --batch --jobs " + std::string(jobs) +
                                    " --now '2026-12-18 09:00' < '" + in.string() + "' > /dev/full 2> '" +
                                    err.string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << jobs;
        EXPECT_THAT(ReadBytes(err), HasSubstr("--batch: cannot write the output: ")) << jobs;
    }
}

// A child running the program with both ends of a pipe in the test's hands.
class Conversation {
public:
    explicit Conversation(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> words{TWF_CHART_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, TWF_CHART_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Conversation()
    {
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }

    bool Say(const std::string& line) { return ::write(toChild_, line.data(), line.size()) == ssize_t(line.size()); }
    // The next line of the answer, waiting at most `seconds`; empty when none came.
    std::string Hear(int seconds)
    {
        for (;;) {
            if (const std::size_t end = heard_.find('\n'); end != std::string::npos) {
                std::string line = heard_.substr(0, end + 1);
                heard_.erase(0, end + 1);
                return line;
            }
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, seconds * 1000) <= 0) return {};
            char buffer[65536];
            const ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
            if (n <= 0) return {};
            heard_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Closes the child's input; gives its exit status, or -1 when it did not end in time.
    int Finish(int seconds)
    {
        ::close(toChild_);
        toChild_ = -1;
        for (int waited = 0; waited < seconds * 10; ++waited) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(100 * 1000);
        }
        return -1;
    }
    std::string Unheard() const { return heard_; }

private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    std::string heard_;
};

TEST(Batch, AProgramTalkingLineByLineGetsEachAnswerBeforeItWritesTheNext)
{
    test::TempHome home;
    std::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* line;
        const char* answer;
    } talk[] = {
        {"\xEF\xBB\xBF"
         "2000-01-01 12:00 male\n",
         R"({"ok":true,"lunarYear":1999,"lunarMonth":11})"},
        {"nonsense\n", R"({"error":")"},
        {"\n", nullptr},  // a blank line has no answer: the next line's answer comes next
        {"2004-01-01 00:00 female lunar\n", R"({"ok":true,"lunarYear":2004,"lunarMonth":1})"},
        {"1984-02-04 23:30 male\n", R"({"ok":true,"lunarYear":1984,"lunarMonth":1})"},
    };
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        Conversation child({"--batch", "--jobs", jobs, "--now", kNow, "--fields", "ok,lunarYear,lunarMonth"});
        ASSERT_TRUE(child.Started());
        for (const auto& step : talk) {
            ASSERT_TRUE(child.Say(step.line));
            if (step.answer == nullptr) continue;
            // Generous: an answer comes in well under a millisecond; a batch that waits for more
            // input before it writes would never answer.
            // One missing answer ends the test, which then ends the child.
            const std::string answer = child.Hear(30);
            ASSERT_THAT(answer, StartsWith(step.answer)) << step.line;
        }
        EXPECT_EQ(child.Finish(30), 0);
        EXPECT_EQ(child.Unheard(), "");
    }
}

bool HasParallel() { return std::system("parallel --version >/dev/null 2>&1") == 0; }

TEST(Batch, GnuParallelsRecipeGivesTheSameBytes)
{
    if (!HasParallel()) GTEST_SKIP() << "GNU parallel is not installed (scripts/deps installs it): skipped";
    test::TempHome home;
    const std::string input = MixedInput(3000);
    const ProgramRun reference = RunProgram(home, {"--batch", "--now", kNow}, input);
    ASSERT_EQ(reference.status, 0) << reference.err;
    // The recipe, with small blocks so that the input is cut into many chunks.
    const fs::path in = home.Root() / "births.txt", out = home.Root() / "charts.jsonl";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "parallel --will-cite --pipe --keep-order --block 16k -j 4 '" TWF_CHART_PROGRAM
                                "' --batch --jobs 1 --now \"'" +
                                std::string(kNow) + "'\" < '" + in.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(ReadBytes(out) == reference.out);
}

}  // namespace
}  // namespace twf
