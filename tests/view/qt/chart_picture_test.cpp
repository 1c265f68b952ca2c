// The picture a user saves or copies is the chart alone: the grid with a white margin of one canvas
// pixel, nothing of the button strip above it and nothing of the blank rows below.

#include <QImage>

#include <gtest/gtest.h>

#include <string>

#include "engine/recompute.h"
#include "support/qt/started_chart.h"
#include "view/chart_geometry.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kStripAqua = qRgb(173, 233, 226);
const QRgb kGrid = qRgb(100, 100, 100);

class ChartPictureTest : public test::StartedChart {
protected:
    void SetUp() override
    {
        StartedChart::SetUp();
        CastSample();
    }
};

TEST_F(ChartPictureTest, IsTheGridWithAOnePixelMarginAndLosesNothingPainted)
{
    struct Case {
        const char* name;
        void (*prepare)(ChartState&);
    };
    const Case cases[] = {
        {"natal", [](ChartState&) {}},
        {"palace detail", [](ChartState& s) { HandleTap(s, cellOrigin[4].x + 20, cellOrigin[4].y + 10); }},
        {"decade", [](ChartState& s) { HandleTap(s, cellOrigin[2].x + 50, cellOrigin[2].y + 40); }},
    };
    for (const Case& c : cases) {
        ChartState s = state;
        c.prepare(s);
        for (int scale = 1; scale <= 4; ++scale) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            const QImage whole = RenderChartImage(s, settings, scale);
            const QImage picture = RenderChartPicture(s, settings, scale);
            ASSERT_EQ(picture.size(), QSize(239 * scale, 247 * scale));
            EXPECT_TRUE(picture == whole.copy(0, 21 * scale, 239 * scale, 247 * scale));

            // The margin is white, and just inside it run the outer grid lines.
            const int w = picture.width(), h = picture.height();
            int margin = 0, line = 0;
            for (int x = 0; x < w; ++x) {
                margin += (picture.pixel(x, 0) != kWhite) + (picture.pixel(x, h - 1) != kWhite);
                if (x >= scale && x < w - scale)
                    line += (picture.pixel(x, scale) != kGrid) + (picture.pixel(x, h - 1 - scale) != kGrid);
            }
            for (int y = 0; y < h; ++y) {
                margin += (picture.pixel(0, y) != kWhite) + (picture.pixel(w - 1, y) != kWhite);
                if (y >= scale && y < h - scale)
                    line += (picture.pixel(scale, y) != kGrid) + (picture.pixel(w - 1 - scale, y) != kGrid);
            }
            EXPECT_EQ(margin, 0);
            EXPECT_EQ(line, 0);

            // Outside the picture the canvas holds only the aqua strip and white.
            int lost = 0, aqua = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const bool inside = x < 239 * scale && y >= 21 * scale && y < 268 * scale;
                    if (inside) {
                        aqua += picture.pixel(x, y - 21 * scale) == kStripAqua;
                        continue;
                    }
                    const QRgb p = whole.pixel(x, y);
                    lost += p != kWhite && p != kStripAqua;
                }
            EXPECT_EQ(lost, 0);
            EXPECT_EQ(aqua, 0);
        }
    }
}

}  // namespace
}  // namespace twf
