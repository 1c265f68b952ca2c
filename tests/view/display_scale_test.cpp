#include "view/display_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace twf {
namespace {

TEST(DisplayScale, TheViewIsTheCanvasTimesTheFactorInDevicePixels)
{
    struct Case {
        int scale;
        double ratio;
        PixelSize logical;
    };
    const Case cases[] = {
        {1, 1.0, {240, 320}},
        {3, 1.0, {720, 960}},
        {4, 1.0, {960, 1280}},
        {2, 2.0, {240, 320}},
        {3, 2.0, {360, 480}},
        {1, 2.0, {120, 160}},
        {3, 1.5, {480, 640}},
        {1, 1.5, {160, 214}},  // 213.3 rounded up: the whole image shows
        {2, 1.25, {384, 512}},
        {0, 1.0, {240, 320}},
        {9, 1.0, {960, 1280}},
        {2, 0.5, {480, 640}},
        {2, std::numeric_limits<double>::quiet_NaN(), {480, 640}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewSizeAt(c.scale, c.ratio), c.logical) << "scale " << c.scale << " ratio " << c.ratio;
}

TEST(DisplayScale, OpensAtTheLargestFactorWhoseWindowFits)
{
    // A frame of 2 × 2 border, 70 pixels of bars and title, and tool images of 16 canvas pixels.
    const FrameChrome chrome{4, 70, 16};
    EXPECT_EQ(WindowSizeAt(2, 1.0, chrome), (PixelSize{484, 640 + 70 + 32}));
    EXPECT_EQ(WindowSizeAt(4, 2.0, chrome), (PixelSize{484, 640 + 70 + 32}));
    struct Case {
        PixelSize available;
        double ratio;
        int expected;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.0, 3},  // 3 needs 960 + 70 + 48 = 1078 of the 1080
        {{1920, 1040}, 1.0, 2}, {{1920, 1078}, 1.0, 3}, {{1920, 1077}, 1.0, 2},
        {{2560, 1400}, 1.0, 3},                                                // 4 needs 1280 + 70 + 64 = 1414
        {{2560, 1440}, 1.0, 4}, {{800, 600}, 1.0, 1},   {{200, 200}, 1.0, 1},  // nothing fits: still 1
        {{1920, 1080}, 2.0, 4},  // a 4K screen of ratio 2 shows 1920 × 1080 logical pixels
        {{1280, 720}, 2.0, 3},   // 4: 640 + 70 + 32 = 742 > 720; 3: 480 + 70 + 24
        {{1280, 720}, 1.5, 2},   // 3 at 1.5 needs 640 + 70 + 32 = 742
    };
    for (const Case& c : cases) {
        const int fit = FitDisplayScale(c.available, c.ratio, chrome);
        EXPECT_EQ(fit, c.expected) << c.available.width << "x" << c.available.height << " at " << c.ratio;
        // Whatever fits really fits, and one more does not (unless at the top).
        if (fit > 1) {
            const PixelSize window = WindowSizeAt(fit, c.ratio, chrome);
            EXPECT_LE(window.height, c.available.height);
            EXPECT_LE(window.width, c.available.width);
        }
        if (fit < kMaxDisplayScale) {
            const PixelSize larger = WindowSizeAt(fit + 1, c.ratio, chrome);
            EXPECT_TRUE(larger.height > c.available.height || larger.width > c.available.width);
        }
    }
}

TEST(DisplayScale, TheBarsTextAtEachFactorCountsInTheWindowSize)
{
    // Bars whose two text lines are 30, 60, 90 and 120 pixels high at the four factors.
    const FrameChrome chrome{4, 40, 16, {30, 60, 90, 120}};
    EXPECT_EQ(WindowSizeAt(1, 1.0, chrome), (PixelSize{244, 320 + 40 + 16 + 30}));
    EXPECT_EQ(WindowSizeAt(3, 1.0, chrome), (PixelSize{724, 960 + 40 + 48 + 90}));
    struct Case {
        int height;
        int expected;
    };
    // The window is 772 high at 2, 1138 at 3 and 1504 at 4; without the bars' text 3 would fit 1048.
    const Case cases[] = {{1024, 2}, {1137, 2}, {1138, 3}, {1503, 3}, {1504, 4}, {771, 1}};
    for (const Case& c : cases) EXPECT_EQ(FitDisplayScale({2000, c.height}, 1.0, chrome), c.expected) << c.height;
}

TEST(DisplayScale, ASavedFactorIsKeptOnlyWhileItFits)
{
    struct Case {
        std::optional<int> saved;
        int fitting;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, 3, 3}, {2, 3, 2}, {3, 3, 3}, {4, 3, 3}, {4, 1, 1}, {0, 2, 2}, {-3, 2, 2}, {7, 4, 4}, {1, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartDisplayScale(c.saved, c.fitting), c.expected) << c.saved.value_or(-99) << " / " << c.fitting;
}

TEST(DisplayScale, ZoomStepsStayBetweenOneAndFour)
{
    EXPECT_EQ(SteppedDisplayScale(1, +1), 2);
    EXPECT_EQ(SteppedDisplayScale(3, +1), 4);
    EXPECT_EQ(SteppedDisplayScale(4, +1), 4);
    EXPECT_EQ(SteppedDisplayScale(4, -1), 3);
    EXPECT_EQ(SteppedDisplayScale(1, -1), 1);
}

TEST(DisplayScale, APositionInTheViewMapsToTheCanvasPixelUnderIt)
{
    struct Case {
        double x, y;
        int scale;
        double ratio;
        PixelPoint canvas;
    };
    const Case cases[] = {
        {0, 0, 1, 1.0, {0, 0}},
        {239.9, 319.9, 1, 1.0, {239, 319}},
        {3 * 50 + 1, 3 * 60 + 1, 3, 1.0, {50, 60}},
        {3 * 50 + 2.99, 3 * 60, 3, 1.0, {50, 60}},
        {3 * 50 - 0.01, 180, 3, 1.0, {49, 60}},
        {719, 959, 3, 1.0, {239, 319}},
        // Ratio 2: a logical pixel is two device pixels.
        {100, 150, 2, 2.0, {100, 150}},
        {100.5, 150.5, 2, 2.0, {100, 150}},
        {90, 120, 3, 2.0, {60, 80}},
        {91, 121, 3, 2.0, {60, 80}},
        {91.5, 121.5, 3, 2.0, {61, 81}},
        {160, 213, 1, 1.5, {240, 319}},  // past the canvas edge stays past it
        // Outside the view, left of or above it, is outside the canvas too.
        {-0.5, 10, 2, 1.0, {-1, 5}},
        {-7, -7, 3, 1.0, {-3, -3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasPointAt(c.x, c.y, c.scale, c.ratio), c.canvas)
            << c.x << "," << c.y << " at " << c.scale << " ratio " << c.ratio;
}

TEST(DisplayScale, DialogsFollowTheFactorInLogicalPixels)
{
    struct Case {
        int scale;
        double ratio;
        int expected;
    };
    const Case cases[] = {{1, 1.0, 1}, {3, 1.0, 3}, {4, 1.0, 4}, {2, 2.0, 1}, {4, 2.0, 2},
                          {3, 2.0, 2}, {1, 2.0, 1}, {3, 1.5, 2}, {4, 1.25, 3}};
    for (const Case& c : cases) EXPECT_EQ(WidgetScaleAt(c.scale, c.ratio), c.expected) << c.scale << " " << c.ratio;
}

TEST(DisplayScale, AWindowOpensWhereItWasWhileItsTitleBarIsOnAScreen)
{
    const std::vector<PixelRect> screens{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const PixelRect fallback = screens[0];
    const PixelSize size{500, 750};
    const PixelPoint centred{710, 145};
    struct Case {
        std::optional<PixelPoint> saved;
        PixelPoint expected;
    };
    const Case cases[] = {
        {PixelPoint{100, 50}, {100, 50}},
        {PixelPoint{2500, 200}, {2500, 200}},  // on the second screen
        {PixelPoint{1700, 100}, {1700, 100}},  // across both
        {PixelPoint{-436, 10}, {-436, 10}},    // 64 pixels of it still on the first
        {PixelPoint{-437, 10}, centred},       // 63: too little to grab
        {PixelPoint{3136, 10}, {3136, 10}},    // 64 on the right edge of the second
        {PixelPoint{3137, 10}, centred},
        {PixelPoint{100, -1}, centred},        // its title bar above the screen
        {PixelPoint{100, 1024}, {100, 1024}},  // the title bar's 16 rows just on it
        {PixelPoint{100, 1025}, centred},      // one row of it below the screen
        {PixelPoint{5000, 5000}, centred},     // a screen that is no longer there
        {std::nullopt, centred},
    };
    for (const Case& c : cases) {
        const PixelPoint at = PlaceWindow(c.saved, size, screens, fallback);
        EXPECT_EQ(at, c.expected) << (c.saved ? c.saved->x : -1) << "," << (c.saved ? c.saved->y : -1);
    }
    // A window larger than the fallback screen keeps its top left on it.
    EXPECT_EQ(PlaceWindow(std::nullopt, {2000, 1200}, screens, fallback), (PixelPoint{0, 0}));
    EXPECT_EQ(PlaceWindow(PixelPoint{10, 10}, size, {}, PixelRect{100, 30, 700, 900}), (PixelPoint{200, 105}));
}

TEST(DisplayScale, AWindowReachingPastItsScreenIsMovedBackOntoItByAsLittleAsItTakes)
{
    const PixelRect area{1920, 30, 1280, 994};  // a second screen below a 30-row panel
    const PixelSize size{480, 757};
    struct Case {
        PixelPoint at;
        PixelPoint expected;
    };
    const Case cases[] = {
        {{2000, 100}, {2000, 100}},   // all of it on the area: stays
        {{2000, 267}, {2000, 267}},   // its last row on the area's last row
        {{2000, 268}, {2000, 267}},   // one row below
        {{2000, 600}, {2000, 267}},   // the bottom far below: up by as much
        {{3000, 100}, {2720, 100}},   // past the right edge: left
        {{3100, 700}, {2720, 267}},   // past both
        {{1800, 10}, {1920, 30}},     // above and left of it: down and right
        {{-500, 5000}, {1920, 267}},  // nowhere near it
    };
    for (const Case& c : cases) EXPECT_EQ(KeepWindowOn(c.at, size, area), c.expected) << c.at.x << "," << c.at.y;
    // Larger than the area: its top left on the area's, whichever way it reached past.
    EXPECT_EQ(KeepWindowOn({2500, 400}, {1400, 1100}, area), (PixelPoint{1920, 30}));
    EXPECT_EQ(KeepWindowOn({1000, -300}, {1400, 1100}, area), (PixelPoint{1920, 30}));
}

}  // namespace
}  // namespace twf
