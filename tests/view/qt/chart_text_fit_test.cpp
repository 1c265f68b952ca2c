// Text at factors 2 to 4 stays in the box it has at factor 1: no glyph of the larger font covers a
// pixel of a grid line, a frame or a digit that the factor-1 chart shows.

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/recompute.h"
#include "platform/qt/qimage_surface.h"
#include "platform/recording_surface.h"
#include "support/moments.h"
#include "support/qt/started_chart.h"
#include "view/chart_geometry.h"
#include "view/chart_painter.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

enum class Kept : char { No, FrameLine, BitmapInk };

// The canvas pixels that a frame (grid lines, panel frames, the red boxes) or an AND-copied bitmap
// painted last, by the painter's calls; text is left out, since it is what must keep off them.
std::vector<Kept> KeptPixels(const RecordingSurface& recording)
{
    std::vector<Kept> map(kChartWidth * kChartHeight, Kept::No);
    const auto paint = [&](int left, int top, int right, int bottom, Kept kept) {
        for (int y = std::max(0, top); y < std::min(kChartHeight, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(kChartWidth, right); ++x) map[y * kChartWidth + x] = kept;
    };
    for (const RecordedItem& item : recording.Items()) {
        const Rect r = item.rect;
        if (item.kind == RecordedKind::FillRect) paint(r.left, r.top, r.right, r.bottom, Kept::No);
        if (item.kind == RecordedKind::FrameRect) {
            paint(r.left, r.top, r.right, r.top + 1, Kept::FrameLine);
            paint(r.left, r.bottom - 1, r.right, r.bottom, Kept::FrameLine);
            paint(r.left, r.top, r.left + 1, r.bottom, Kept::FrameLine);
            paint(r.right - 1, r.top, r.right, r.bottom, Kept::FrameLine);
        }
        if (item.kind == RecordedKind::CopyBitmap && item.drawn)
            paint(r.left, r.top, r.right, r.bottom, Kept::BitmapInk);
    }
    return map;
}

struct Damage {
    int checked = 0;
    int damaged = 0;
    std::string first;
};

// Passes everything but text on to another surface: the chart as it looks without its texts.
class WithoutText final : public Surface {
public:
    explicit WithoutText(Surface& to) : to_(to) {}
    void FillRect(Rect r, Rgb c) override { to_.FillRect(r, c); }
    void FrameRect(Rect r, Rgb c) override { to_.FrameRect(r, c); }
    void SetPen(Rgb c) override { to_.SetPen(c); }
    void MoveTo(int x, int y) override { to_.MoveTo(x, y); }
    void LineTo(int x, int y) override { to_.LineTo(x, y); }
    void SetTextColour(Rgb c) override { to_.SetTextColour(c); }
    void SetBackgroundMode(BackgroundMode m) override { to_.SetBackgroundMode(m); }
    void SetBackgroundColour(Rgb c) override { to_.SetBackgroundColour(c); }
    void DrawText(std::u16string_view, Rect, TextAlign) override {}
    bool CopyBitmapAnd(BitmapId b, int sx, int sy, int w, int h, int x, int y) override
    {
        return to_.CopyBitmapAnd(b, sx, sy, w, h, x, y);
    }

private:
    Surface& to_;
};

QImage WithoutTextAtFactorOne(const ChartState& s, const ChartSettings& o)
{
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImageSurface surface(image, 1);
    WithoutText bare(surface);
    PaintChart(bare, s, o);
    return image;
}

// Whether text changed a pixel of the factor-1 chart within `reach` pixels of (x, y).
bool TextNear(const QImage& one, const QImage& bare, int x, int y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < kChartWidth && py < kChartHeight && one.pixel(px, py) != bare.pixel(px, py))
                return true;
        }
    return false;
}

// Every kept pixel of the factor-1 chart that no text reaches there must come out as a whole block
// of its colour at `factor`. Digits count where they have ink and no text touches them at factor 1:
// where a glyph meets a digit already at factor 1, a stroke of the larger font may meet it too.
Damage CompareKept(const QImage& one, const QImage& bare, const QImage& scaled, int factor,
                   const std::vector<Kept>& map)
{
    Damage d;
    for (int y = 0; y < kChartHeight; ++y)
        for (int x = 0; x < kChartWidth; ++x) {
            const Kept kept = map[y * kChartWidth + x];
            const QRgb expected = one.pixel(x, y);
            if (kept == Kept::No || expected != bare.pixel(x, y)) continue;
            if (kept == Kept::BitmapInk && (expected == qRgb(255, 255, 255) || TextNear(one, bare, x, y, 1))) continue;
            ++d.checked;
            bool intact = true;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    intact = intact && scaled.pixel(factor * x + dx, factor * y + dy) == expected;
            if (!intact && d.damaged++ == 0)
                d.first = std::string(kept == Kept::FrameLine ? "line" : "digit") + " pixel " + std::to_string(x) +
                          "," + std::to_string(y);
        }
    return d;
}

using ChartTextFitTest = test::StartedChart;

TEST_F(ChartTextFitTest, AtFactorsTwoToFourNoTextCoversALineAFrameOrADigit)
{
    struct Case {
        const char* name;
        SystemTime birth;
        int16_t gender;
        void (*prepare)(ChartState&, ChartSettings&);
    };
    const Case cases[] = {
        // Its decades run to 104-113, whose last digit stands beside the branch.
        {"1984-02-04 23:30 male", test::Moment(1984, 2, 4, 23, 30), 0, [](ChartState&, ChartSettings&) {}},
        {"1984 male, palace detail", test::Moment(1984, 2, 4, 23, 30), 0,
         [](ChartState& s, ChartSettings&) { Tap(s, 4, 20, 10); }},
        {"1984 male, decade in calendar years", test::Moment(1984, 2, 4, 23, 30), 0,
         [](ChartState& s, ChartSettings&) {
             Tap(s, 2, 50, 40);
             Tap(s, 2, 20, 50);
         }},
        {"1984 male, month level", test::Moment(1984, 2, 4, 23, 30), 0,
         [](ChartState& s, ChartSettings&) {
             Tap(s, 2, 50, 40);
             for (int p = 0; p < 12 && s.periodLevel < 2; ++p) Tap(s, p, 50, 40);
             Tap(s, 7, 50, 40);
         }},
        {"1990-07-15 06:10 female, monochrome, text brightness", test::Moment(1990, 7, 15, 6, 10), 1,
         [](ChartState&, ChartSettings& o) {
             o.colourMode = 0;
             o.brightnessDisplay = 1;
         }},
        {"2001-11-30 12:00 male, elements, 人盤", test::Moment(2001, 11, 30, 12, 0), 0,
         [](ChartState& s, ChartSettings&) {
             s.showElements = 1;
             s.boardMode = 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartState s = state;
        ChartSettings options = settings;
        s.gender = c.gender;
        ASSERT_TRUE(Recompute(s, options, clock, messages, c.birth));
        c.prepare(s, options);

        RecordingSurface recording;
        PaintChart(recording, s, options);
        const std::vector<Kept> map = KeptPixels(recording);
        const QImage one = RenderChartImage(s, options, 1);
        const QImage bare = WithoutTextAtFactorOne(s, options);
        for (int factor = 2; factor <= 4; ++factor) {
            SCOPED_TRACE(factor);
            const QImage scaled = RenderChartImage(s, options, factor);
            ASSERT_EQ(scaled.size(), one.size() * factor);
            const Damage d = CompareKept(one, bare, scaled, factor, map);
            EXPECT_EQ(d.damaged, 0) << "first: " << d.first;
            // The grid alone has more than 1400 line pixels; the digit strips several hundred of ink.
            EXPECT_GT(d.checked, 1500);
        }
    }
}

}  // namespace
}  // namespace twf
