// The regions and colours of the bitmaps the chart copies from: a glyph in the wrong colour or a
// stray pixel in a neighbour's region shows on every chart.
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include "platform/qt/bitmaps.h"

namespace twf {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);

struct Region {
    const char* what;
    int x, width, height;
    QRgb ink;
};

// The colours found in the region.
QSet<QRgb> Colours(const QImage& image, int x, int width, int height)
{
    QSet<QRgb> colours;
    for (int y = 0; y < height; ++y)
        for (int i = x; i < x + width; ++i) colours.insert(image.pixel(i, y));
    return colours;
}

TEST(PixelArt, GlyphStripRegionsHoldOnlyTheirInkOnWhite)
{
    const QImage strip = LoadBitmapResource(kGlyphStripBitmap);
    ASSERT_EQ(strip.size(), QSize(526, 8));
    std::vector<Region> regions;
    for (int m = 0; m < 12; ++m) regions.push_back({"month label", 32 * m, 32, 8, qRgb(0, 0, 0)});
    for (int d = 0; d <= 10; ++d) {
        regions.push_back({"blue digit", 383 + 5 * d, 5, 7, qRgb(0, 0, 255)});
        regions.push_back({"black digit", 439 + 5 * d, 5, 7, qRgb(0, 0, 0)});
    }
    for (const Region& r : regions) {
        const QSet<QRgb> colours = Colours(strip, r.x, r.width, r.height);
        EXPECT_EQ(colours, (QSet<QRgb>{kWhite, r.ink})) << r.what << " at " << r.x;
    }
    // The twelfth label's last column is the first blue digit's first column: white, so neither
    // shows a piece of the other.
    EXPECT_EQ(Colours(strip, 383, 1, 8), QSet<QRgb>{kWhite});
    EXPECT_EQ(Colours(strip, 494, 32, 8), QSet<QRgb>{qRgb(0, 255, 0)});
    // Every digit glyph differs from every other.
    QSet<QByteArray> shapes;
    for (int d = 0; d <= 10; ++d)
        shapes.insert(
            QByteArray(reinterpret_cast<const char*>(strip.copy(439 + 5 * d, 0, 5, 7).constBits()), 5 * 7 * 4));
    EXPECT_EQ(shapes.size(), 11);
}

TEST(PixelArt, ZiDouIsOrangeOnWhite)
{
    const QImage dou = LoadBitmapResource(kZiDouBitmap);
    ASSERT_EQ(dou.size(), QSize(8, 8));
    EXPECT_EQ(Colours(dou, 0, 8, 8), (QSet<QRgb>{kWhite, qRgb(224, 128, 64)}));
}

TEST(PixelArt, ToolImagesAreYellowSignsOverABlueHourOnLightGrey)
{
    const QImage bar = LoadBitmapResource(kToolBarBitmap);
    ASSERT_EQ(bar.size(), QSize(32, 16));
    const QSet<QRgb> expected{qRgb(192, 192, 192), qRgb(255, 255, 0), qRgb(0, 0, 0), qRgb(0, 0, 255)};
    EXPECT_EQ(Colours(bar, 0, 16, 16), expected);
    EXPECT_EQ(Colours(bar, 16, 16, 16), expected);
    EXPECT_NE(bar.copy(0, 0, 16, 16), bar.copy(16, 0, 16, 16));
    EXPECT_EQ(LoadProgramIcon().size(), QSize(32, 32));
}

}  // namespace
}  // namespace twf
