#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <QImage>
#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/chart_cli.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

int RunCli(std::vector<const char*> args)
{
    args.insert(args.begin(), "tarnwickfold-chart");
    std::istringstream in;
    std::ostringstream out, err;
    return RunChartCli(static_cast<int>(args.size()), args.data(), in, out, err);
}

TEST(ChartPng, WritesThePaintedChartAtTheAskedScale)
{
    test::TempHome home;
    const std::string one = (home.Root() / "one.png").string();
    const std::string three = (home.Root() / "three.png").string();
    const char* base[] = {"--date", "1984-02-04",       "--time",     "23:30",
                          "--now",  "2026-12-18 09:00", "--settings", "zhongzhou"};
    std::vector<const char*> args(std::begin(base), std::end(base));
    args.push_back("--png");
    args.push_back(one.c_str());
    ASSERT_EQ(RunCli(args), kExitOk);
    args.back() = three.c_str();
    args.push_back("--scale");
    args.push_back("3");
    ASSERT_EQ(RunCli(args), kExitOk);

    const QImage a(QString::fromStdString(one));
    const QImage b(QString::fromStdString(three));
    ASSERT_EQ(a.size(), QSize(240, 320));
    ASSERT_EQ(b.size(), QSize(720, 960));
    // The strip behind the buttons is strip aqua; the natal background white; the grid grey.
    EXPECT_EQ(a.pixelColor(100, 5), QColor(173, 233, 226));
    EXPECT_EQ(a.pixelColor(100, 150), QColor(180, 255, 255));  // centre panel
    EXPECT_EQ(a.pixelColor(1, 100), QColor(100, 100, 100));
    // A 1-pixel grid line is a 3×3 block at factor 3.
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(b.pixelColor(3 + dx, 300 + dy), QColor(100, 100, 100));
}

TEST(ChartPng, CropWritesTheChartAloneAsTheProgramSavesIt)
{
    test::TempHome home;
    const std::string whole = (home.Root() / "whole.png").string();
    const std::string cropped = (home.Root() / "cropped.png").string();
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        std::vector<const char*> args{"--date",     "1984-02-04", "--time",  "23:30", "--now", "2026-12-18 09:00",
                                      "--settings", "zhongzhou",  "--scale", scale,   "--png", whole.c_str()};
        ASSERT_EQ(RunCli(args), kExitOk);
        args.back() = cropped.c_str();
        args.push_back("--crop");
        ASSERT_EQ(RunCli(args), kExitOk);
        const int s = scale[0] - '0';
        const QImage a = QImage(QString::fromStdString(whole)).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(QString::fromStdString(cropped)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(a.size(), QSize(240 * s, 320 * s));  // --png alone keeps the whole canvas
        ASSERT_EQ(b.size(), QSize(239 * s, 247 * s));
        EXPECT_TRUE(b == a.copy(0, 21 * s, 239 * s, 247 * s));
        EXPECT_EQ(b.pixelColor(1 * s, 1 * s), QColor(100, 100, 100));  // the grid's top left corner
    }
}

// --script simplified paints the same chart in simplified characters: the picture keeps its size
// and layout, and only its texts differ.
TEST(ChartPng, SimplifiedScriptPaintsTheSameChartInSimplifiedCharacters)
{
    test::TempHome home;
    const std::string traditional = (home.Root() / "traditional.png").string();
    const std::string simplified = (home.Root() / "simplified.png").string();
    std::vector<const char*> args{"--date",           "1984-02-04", "--time",    "23:30", "--now",
                                  "2026-12-18 09:00", "--settings", "zhongzhou", "--png", traditional.c_str()};
    ASSERT_EQ(RunCli(args), kExitOk);
    args.back() = simplified.c_str();
    args.push_back("--script");
    args.push_back("simplified");
    ASSERT_EQ(RunCli(args), kExitOk);
    const QImage a = QImage(QString::fromStdString(traditional)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromStdString(simplified)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_NE(b, a);
    // The fills and the grid stay where they were.
    for (const QPoint p : {QPoint(100, 5), QPoint(100, 150), QPoint(1, 100), QPoint(237, 266)})
        EXPECT_EQ(b.pixel(p), a.pixel(p)) << p.x() << "," << p.y();
}

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PngArgs(const std::string& path, const char* scale = "1")
{
    return {"--date", "1984-02-04", "--time", "23:30", "--now", "2026-12-18 09:00",
            "--json", "--scale",    scale,    "--png", path};
}

// A picture that cannot be written: exit status 4, the path in the one-line message, nothing on
// standard output, nothing left behind.
void ExpectRefused(const test::CliRun& r, const std::string& path)
{
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("--png: cannot write " + path));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
}

// The reading chart under --script simplified: the same size, its texts in simplified characters.
TEST(ChartPng, TheReadingChartFollowsTheScript)
{
    test::TempHome home;
    const std::string traditional = (home.Root() / "traditional.png").string();
    const std::string simplified = (home.Root() / "simplified.png").string();
    const std::vector<std::string> base{"--date",     "1984-02-04", "--time", "23:30",   "--now",  "2026-12-18 09:00",
                                        "--settings", "zhongzhou",  "--face", "reading", "--size", "800"};
    auto args = base;
    args.insert(args.end(), {"--png", traditional});
    ASSERT_EQ(test::RunCli(args).status, kExitOk);
    args = base;
    args.insert(args.end(), {"--png", simplified, "--script", "simplified"});
    ASSERT_EQ(test::RunCli(args).status, kExitOk);
    const QImage a(QString::fromStdString(traditional));
    const QImage b(QString::fromStdString(simplified));
    ASSERT_EQ(b.size(), a.size());
    EXPECT_NE(b, a);
}

// --face reading paints the reading chart at the side asked; the canvas stays the default face,
// and the options that belong to one face are refused with the other.
TEST(ChartPng, TheReadingFaceIsPaintedAtTheSizeAskedAndTheCanvasStaysTheDefault)
{
    test::TempHome home;
    const std::string canvas = (home.Root() / "canvas.png").string();
    const std::string plain = (home.Root() / "plain.png").string();
    const std::string reading = (home.Root() / "reading.png").string();
    const std::string flowing = (home.Root() / "flowing.png").string();
    const std::vector<std::string> base{"--date", "1984-02-04",       "--time",     "23:30",
                                        "--now",  "2026-12-18 09:00", "--settings", "zhongzhou"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return test::RunCli(args);
    };
    const test::CliRun defaultRun = with({"--png", plain});
    ASSERT_EQ(defaultRun.status, kExitOk);
    ASSERT_EQ(with({"--png", canvas, "--face", "canvas"}).status, kExitOk);
    const test::CliRun readingRun = with({"--png", reading, "--face", "reading", "--size", "700"});
    ASSERT_EQ(readingRun.status, kExitOk) << readingRun.err;
    EXPECT_EQ(readingRun.out, defaultRun.out);  // the readable chart is the same whichever face is painted
    ASSERT_EQ(with({"--png", flowing, "--face", "reading", "--flow", "2026-12-18 09:30"}).status, kExitOk);

    const QImage a(QString::fromStdString(plain));
    EXPECT_EQ(a, QImage(QString::fromStdString(canvas)));
    ASSERT_EQ(a.size(), QSize(240, 320));
    const QImage r(QString::fromStdString(reading));
    ASSERT_EQ(r.size(), QSize(700, 700));
    const QImage f(QString::fromStdString(flowing));
    ASSERT_EQ(f.size(), QSize(1000, 1000));  // the default side
    // White ground with ink in every palace; the flow's periods make the chart differ.
    EXPECT_LT(qGray(r.pixel(350, 1)), 200);  // the outer frame
    EXPECT_NE(f.scaled(700, 700), r);

    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--face", "reading"}, "--face: needs --png"},
             {{"--png", reading, "--face", "page"}, "--face: expected canvas or reading"},
             {{"--png", reading, "--size", "800"}, "--size: needs --face reading"},
             {{"--png", reading, "--face", "reading", "--size", "300"}, "--size: expected 640 to 8000 pixels"},
             {{"--png", reading, "--face", "reading", "--scale", "2"}, "--face reading: takes --size"},
             {{"--png", reading, "--face", "reading", "--crop"}, "--face reading: takes --size"},
         }) {
        const test::CliRun run = with(args);
        EXPECT_EQ(run.status, kExitUsage) << message;
        EXPECT_THAT(run.err, ::testing::HasSubstr(message));
    }
}

TEST(ChartPng, AFolderThatCannotBeWrittenExitsWithFourAndLeavesNothing)
{
    test::TempHome home;
    const fs::path file = home.Root() / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path locked = home.Root() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes into any folder whatever its mode; sysfs refuses new files even to it.
    const fs::path readOnly = ::geteuid() == 0 ? fs::path("/sys") : locked;
    for (const fs::path& path : {file / "x.png", home.Root() / "no-such-folder" / "x.png", readOnly / "x.png"}) {
        SCOPED_TRACE(path.string());
        ExpectRefused(test::RunCli(PngArgs(path.string())), path.string());
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_TRUE(Entries(locked).empty());
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(ChartPng, AWriteThatFailsKeepsTheEarlierPictureWhole)
{
    test::TempHome home;
    const fs::path folder = home.Root() / "pictures";
    fs::create_directory(folder);
    const std::string path = (folder / "chart.png").string();
    ASSERT_EQ(test::RunCli(PngArgs(path)).status, kExitOk);
    const std::string good = ReadBytes(path);
    ASSERT_GT(good.size(), 1000u);

    // A file-size limit below the new picture's size: the write fails part way, as on a full disk.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const test::CliRun r = test::RunCli(PngArgs(path, "3"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ExpectRefused(r, path);
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"chart.png"});
}

TEST(ChartPng, ADeviceThatRefusesTheBytesIsReportedAndStaysADevice)
{
    test::TempHome home;
    ExpectRefused(test::RunCli(PngArgs("/dev/full")), "/dev/full");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(ChartPng, ReplacingAPictureKeepsTheFilesModeAndTakesTheNewOneWhole)
{
    test::TempHome home;
    const fs::path path = home.Root() / "chart.png";
    ASSERT_EQ(test::RunCli(PngArgs(path.string())).status, kExitOk);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const test::CliRun r = test::RunCli(PngArgs(path.string(), "2"));
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(QImage(QString::fromStdString(path.string())).size(), QSize(480, 640));
    for (const std::string& name : Entries(home.Root()))  // no temporary file left beside it
        EXPECT_TRUE(name == "chart.png" || name.find("chart.png") == std::string::npos) << name;
}

}  // namespace
}  // namespace twf

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
