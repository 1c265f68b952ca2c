// The chart at factor 3 is the factor-1 chart enlarged block by block wherever no text is drawn,
// and a click at factor 3 does what a click on the same canvas pixel does at factor 1.

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/recompute.h"
#include "platform/recording_surface.h"
#include "support/qt/started_chart.h"
#include "view/chart_geometry.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

constexpr int kFactor = 3;

// What last decided a canvas pixel's colour, as far as the blocks go.
enum class Source : char { Ground, Fill, Frame, Bitmap, Text };

// Replays the painter's calls on a canvas map: fills and frames set their pixels, text spoils
// every pixel it may reach (its glyphs are drawn from a larger font at factor 3, not enlarged),
// AND-copied bitmaps keep what was under them, and mark their pixels when that was a block.
// Lines leave the map alone: their pixels are blocks, and they keep a spoiled pixel spoiled.
std::vector<Source> SourceMap(const RecordingSurface& recording)
{
    std::vector<Source> map(kChartWidth * kChartHeight, Source::Ground);
    const auto paint = [&](int left, int top, int right, int bottom, auto&& rule) {
        for (int y = std::max(0, top); y < std::min(kChartHeight, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(kChartWidth, right); ++x) rule(map[y * kChartWidth + x]);
    };
    for (const RecordedItem& item : recording.Items()) {
        const Rect r = item.rect;
        switch (item.kind) {
            case RecordedKind::FillRect:
                paint(r.left, r.top, r.right, r.bottom, [](Source& s) { s = Source::Fill; });
                break;
            case RecordedKind::FrameRect: {
                const auto frame = [](Source& s) { s = Source::Frame; };
                paint(r.left, r.top, r.right, r.top + 1, frame);
                paint(r.left, r.bottom - 1, r.right, r.bottom, frame);
                paint(r.left, r.top, r.left + 1, r.bottom, frame);
                paint(r.right - 1, r.top, r.right, r.bottom, frame);
                break;
            }
            case RecordedKind::CopyBitmap:
                if (item.drawn)
                    paint(r.left, r.top, r.right, r.bottom, [](Source& s) {
                        if (s != Source::Text) s = Source::Bitmap;
                    });
                break;
            case RecordedKind::DrawText: {
                // Its columns as the recording reckons them (13 pixels a character), a full line of
                // 12 rows and more whatever the rectangle, and one pixel of margin all round.
                const Rect reach = item.Reach(13, 14);
                paint(reach.left - 1, r.top - 1, reach.right + 1, r.top + 14, [](Source& s) { s = Source::Text; });
                break;
            }
            default:
                break;
        }
    }
    return map;
}

struct Comparison {
    std::array<int, 5> compared{};  // by Source
    std::string firstMismatch;
};

Comparison CompareBlocks(const QImage& one, const QImage& scaled, const std::vector<Source>& map)
{
    Comparison result;
    for (int y = 0; y < kChartHeight; ++y)
        for (int x = 0; x < kChartWidth; ++x) {
            const Source source = map[y * kChartWidth + x];
            if (source == Source::Text) continue;
            ++result.compared[static_cast<std::size_t>(source)];
            const QRgb expected = one.pixel(x, y);
            for (int dy = 0; dy < kFactor; ++dy)
                for (int dx = 0; dx < kFactor; ++dx)
                    if (scaled.pixel(kFactor * x + dx, kFactor * y + dy) != expected && result.firstMismatch.empty())
                        result.firstMismatch = "canvas " + std::to_string(x) + "," + std::to_string(y) + " source " +
                                               std::to_string(static_cast<int>(source));
        }
    return result;
}

class ChartScaleTest : public test::StartedChart {
protected:
    void SetUp() override
    {
        StartedChart::SetUp();
        CastSample();
    }
};

TEST_F(ChartScaleTest, AtFactorThreeFillsGridAndBitmapsAreTheFactorOnePixelsAsBlocks)
{
    struct Case {
        const char* name;
        void (*prepare)(ChartState&, ChartSettings&);
    };
    const Case cases[] = {
        {"natal", [](ChartState&, ChartSettings&) {}},
        {"highlighted palace", [](ChartState& s, ChartSettings&) { Tap(s, 4, 20, 10); }},
        {"decade, calendar years",
         [](ChartState& s, ChartSettings&) {
             Tap(s, 2, 50, 40);
             Tap(s, 2, 20, 50);
         }},
        {"month level",
         [](ChartState& s, ChartSettings&) {
             Tap(s, 2, 50, 40);
             for (int p = 0; p < 12 && s.periodLevel < 2; ++p) Tap(s, p, 50, 40);
             Tap(s, 7, 50, 40);
         }},
        {"monochrome, elements, 人盤",
         [](ChartState& s, ChartSettings& options) {
             options.colourMode = 0;
             s.showElements = 1;
             s.boardMode = 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartState s = state;
        ChartSettings options = settings;
        c.prepare(s, options);

        RecordingSurface recording;
        PaintChart(recording, s, options);
        const std::vector<Source> map = SourceMap(recording);
        const QImage one = RenderChartImage(s, options, 1);
        const QImage scaled = RenderChartImage(s, options, kFactor);
        ASSERT_EQ(scaled.size(), one.size() * kFactor);

        const Comparison result = CompareBlocks(one, scaled, map);
        EXPECT_TRUE(result.firstMismatch.empty()) << result.firstMismatch;
        // The comparison covers what it is meant to. Of the 76800 canvas pixels the text takes about a
        // third with its margins; the fills are most of the rest, then the margins the painter
        // leaves (row 21, the side columns and all below row 266), the grid lines and the digits.
        const auto count = [&](Source source) { return result.compared[static_cast<std::size_t>(source)]; };
        EXPECT_GT(count(Source::Fill), 15000);
        EXPECT_GT(count(Source::Frame), 1000);
        EXPECT_GT(count(Source::Bitmap), 1000);
        EXPECT_GT(count(Source::Ground), 12000);
    }
}

// Tap targets in canvas pixels, walking through every kind of rectangle and onto the edges of
// some: upper halves, stem-and-branch columns at every level, digit strips, name corners, the
// centre, and pixels just outside a rectangle.
std::vector<Point> TapWalk()
{
    std::vector<Point> walk;
    const auto at = [&](int palace, int dx, int dy) {
        const Point o = cellOrigin[static_cast<std::size_t>(palace)];
        walk.push_back(Point{static_cast<int16_t>(o.x + dx), static_cast<int16_t>(o.y + dy)});
    };
    at(3, 20, 10);                               // highlight
    at(3, 56, 29);                               // the last pixel of the upper half: highlight off
    at(3, 57, 29);                               // just right of it
    walk.push_back(Point{120, 150});             // centre
    at(5, 45, 34);                               // the corner pixel of the stem column: decade
    at(5, 11, 47);                               // digit strip, first pixel
    at(5, 10, 47);                               // just left of it
    for (int p = 0; p < 12; ++p) at(p, 54, 56);  // last pixel of each stem column: year, month …
    at(9, 0, 45);                                // name corner: back to the natal chart
    at(1, 50, 40);
    at(8, 44, 40);                    // just left of a stem column
    walk.push_back(Point{62, 84});    // first pixel of the centre
    walk.push_back(Point{179, 205});  // last pixel of the centre
    walk.push_back(Point{180, 205});  // just outside it
    at(0, 9, 56);                     // the last pixel of a name corner
    walk.push_back(Point{239, 319});
    walk.push_back(Point{0, 0});
    return walk;
}

TEST_F(ChartScaleTest, AClickAtFactorThreeDoesWhatTheSameCanvasPixelDoesAtFactorOne)
{
    ChartState oneState = state, threeState = state;
    CTarnwickfoldView one(oneState, settings, clock, messages, 1);
    CTarnwickfoldView three(threeState, settings, clock, messages, kFactor);
    ASSERT_EQ(three.size(), QSize(720, 960));
    std::vector<Point> oneTaps, threeTaps;
    one.SetTapHook([&](int x, int y) {
        oneTaps.push_back(Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        HandleTap(oneState, x, y);
    });
    three.SetTapHook([&](int x, int y) {
        threeTaps.push_back(Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        HandleTap(threeState, x, y);
    });

    // Into the middle of the 3 × 3 block, and onto both of its edges.
    constexpr int kOffsets[] = {1, 0, 2};
    int step = 0, changes = 0;
    std::array<bool, 4> levels{};
    for (const Point p : TapWalk()) {
        SCOPED_TRACE(testing::Message() << "step " << step << " at " << p.x << "," << p.y);
        const int offset = kOffsets[step++ % 3];
        const ChartState before = oneState;
        QTest::mouseClick(&one, Qt::LeftButton, {}, QPoint(p.x, p.y));
        QTest::mouseClick(&three, Qt::LeftButton, {}, QPoint(kFactor * p.x + offset, kFactor * p.y + offset));
        ASSERT_EQ(oneTaps.size(), threeTaps.size());
        EXPECT_EQ(threeTaps.back(), p);
        EXPECT_EQ(threeState.periodLevel, oneState.periodLevel);
        EXPECT_EQ(threeState.highlightPalace, oneState.highlightPalace);
        EXPECT_EQ(threeState.selectedDecade, oneState.selectedDecade);
        EXPECT_EQ(threeState.selectedYear, oneState.selectedYear);
        EXPECT_EQ(threeState.selectedMonth, oneState.selectedMonth);
        EXPECT_EQ(threeState.showCalendarYears, oneState.showCalendarYears);
        // And everything the chart shows of the state is the same.
        EXPECT_TRUE(RenderChartImage(threeState, settings, 1) == RenderChartImage(oneState, settings, 1));
        if (!(RenderChartImage(before, settings, 1) == RenderChartImage(oneState, settings, 1))) ++changes;
        if (oneState.periodLevel >= 0 && oneState.periodLevel < 4)
            levels[static_cast<std::size_t>(oneState.periodLevel)] = true;
    }
    // The walk went somewhere: highlights, every period level and back.
    EXPECT_GE(changes, 10);
    EXPECT_EQ(levels, (std::array<bool, 4>{true, true, true, true}));
}

}  // namespace
}  // namespace twf
