#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include <QImage>
#include <QString>

#include "cli/chart_cli.h"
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

TEST(ChartPng, UnwritablePathIsReported)
{
    test::TempHome home;
    EXPECT_EQ(RunCli({"--now", "2026-12-18 09:00", "--png", "/nonexistent-folder/x.png"}), kExitUsage);
}

}  // namespace
}  // namespace twf

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
