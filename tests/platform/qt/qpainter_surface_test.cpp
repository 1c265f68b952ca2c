// The vector surface on a QPainter whose transform enlarges canvas pixels: fills and frames cover
// exactly the blocks the raster surface covers, bitmaps are blocks of their ink with white left
// transparent, text keeps to its rectangle's columns.

#include "platform/qt/qpainter_surface.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "platform/qt/qimage_surface.h"

namespace twf {
namespace {

constexpr Rgb kGround{1, 2, 3};
constexpr Rgb kInk{255, 0, 0};
constexpr int kScale = 3;

QRgb Q(Rgb c) { return qRgb(c.r, c.g, c.b); }

QImage Canvas(int scale = kScale)
{
    QImage image(240 * scale, 320 * scale, QImage::Format_RGB32);
    image.fill(Q(kGround));
    return image;
}

Rect R(int l, int t, int r, int b)
{
    return Rect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// Paints with the vector surface on `image`, enlarged by the scale.
template <typename Draw>
void Vector(QImage& image, Draw draw, QPainterSurface::BitmapLoader loader = {})
{
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    QPainterSurface surface(painter, std::move(loader));
    draw(static_cast<Surface&>(surface));
}

template <typename Draw>
void Raster(QImage& image, Draw draw, QImageSurface::BitmapLoader loader = {})
{
    QImageSurface surface(image, kScale, std::move(loader));
    draw(static_cast<Surface&>(surface));
}

TEST(QPainterSurface, FillsAndFramesCoverTheBlocksTheRasterSurfaceCovers)
{
    const auto draw = [](Surface& s) {
        s.FillRect(R(10, 20, 30, 25), kInk);
        s.FillRect(R(50, 50, 50, 60), kInk);  // empty: nothing
        s.FrameRect(R(60, 70, 100, 90), Rgb{0, 0, 255});
        s.FrameRect(R(110, 70, 112, 90), Rgb{0, 150, 0});  // two wide: all frame
        s.FillRect(R(1, 22, 2, 266), Rgb{100, 100, 100});  // a grid line
    };
    QImage vector = Canvas(), raster = Canvas();
    Vector(vector, draw);
    Raster(raster, draw);
    EXPECT_TRUE(vector == raster);
    EXPECT_EQ(vector.pixel(10 * kScale, 20 * kScale), Q(kInk));
    EXPECT_EQ(vector.pixel(30 * kScale, 20 * kScale), Q(kGround));
    EXPECT_EQ(vector.pixel(61 * kScale, 71 * kScale), Q(kGround));  // inside the frame
}

// A 4×2 bitmap: white, red, red, blue / green, white, white, black.
QImage SmallBitmap(BitmapId)
{
    QImage image(4, 2, QImage::Format_RGB32);
    const QRgb row0[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    const QRgb row1[] = {qRgb(0, 150, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, row0[x]);
        image.setPixel(x, 1, row1[x]);
    }
    return image;
}

TEST(QPainterSurface, BitmapsAreBlocksOfTheirInkAndTheirWhiteLeavesTheGround)
{
    const auto draw = [](Surface& s) {
        EXPECT_TRUE(s.CopyBitmapAnd(BitmapId::GlyphStrip, 0, 0, 4, 2, 20, 30));
        EXPECT_TRUE(s.CopyBitmapAnd(BitmapId::GlyphStrip, 1, 0, 2, 2, 40, 30));  // the middle only
    };
    QImage vector(240 * kScale, 320 * kScale, QImage::Format_RGB32);
    vector.fill(Qt::white);
    QImage raster = vector.copy();
    Vector(vector, draw, SmallBitmap);
    Raster(raster, draw, SmallBitmap);
    // On white the AND copy and the ink drawn over are the same picture.
    EXPECT_TRUE(vector == raster);
    EXPECT_EQ(vector.pixel(21 * kScale, 30 * kScale), qRgb(255, 0, 0));
    EXPECT_EQ(vector.pixel(23 * kScale + 2, 30 * kScale + 2), qRgb(0, 0, 255));
    EXPECT_EQ(vector.pixel(40 * kScale, 31 * kScale), qRgb(255, 255, 255));

    // On another ground the white stays transparent.
    QImage grey = Canvas();
    Vector(grey, draw, SmallBitmap);
    EXPECT_EQ(grey.pixel(20 * kScale + 1, 30 * kScale + 1), Q(kGround));
    EXPECT_EQ(grey.pixel(20 * kScale + 1, 31 * kScale + 1), qRgb(0, 150, 0));
}

TEST(QPainterSurface, AMissingBitmapReportsFalseAndDrawsNothing)
{
    QImage image = Canvas();
    const QImage before = image.copy();
    Vector(
        image, [](Surface& s) { EXPECT_FALSE(s.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, 8, 8, 10, 10)); },
        [](BitmapId) { return QImage(); });
    EXPECT_TRUE(image == before);
}

// The columns of the image with a pixel other than the ground.
std::pair<int, int> InkColumns(const QImage& image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Q(kGround)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(QPainterSurface, TextKeepsToTheColumnsOfItsRectangleAndAlignsInThem)
{
    QImage cut = Canvas();
    Vector(cut, [](Surface& s) {
        s.SetTextColour(kInk);
        s.SetBackgroundMode(BackgroundMode::Transparent);
        s.DrawText(u"紫微天機太陽", R(100, 100, 125, 110), TextAlign::Left);  // two characters and a bit
    });
    const auto [left, right] = InkColumns(cut);
    EXPECT_GE(left, 100 * kScale);
    EXPECT_LT(right, 125 * kScale);
    EXPECT_GT(right, 113 * kScale);  // the second character is there

    QImage aligned = Canvas();
    Vector(aligned, [](Surface& s) {
        s.SetTextColour(kInk);
        s.SetBackgroundMode(BackgroundMode::Transparent);
        s.DrawText(u"紫", R(100, 100, 160, 112), TextAlign::Right);
    });
    const auto [l, r] = InkColumns(aligned);
    EXPECT_GT(l, 147 * kScale);
    EXPECT_LT(r, 160 * kScale);

    // An opaque ground fills the text's 12-pixel cell behind it.
    QImage opaque = Canvas();
    Vector(opaque, [](Surface& s) {
        s.SetTextColour(Rgb{255, 255, 255});
        s.SetBackgroundColour(Rgb{255, 0, 255});
        s.SetBackgroundMode(BackgroundMode::Opaque);
        s.DrawText(u"命", R(30, 40, 240, 320), TextAlign::Left);
    });
    EXPECT_EQ(opaque.pixel(30 * kScale, 40 * kScale), qRgb(255, 0, 255));
    EXPECT_EQ(opaque.pixel(41 * kScale + 2, 51 * kScale + 2), qRgb(255, 0, 255));
    EXPECT_EQ(opaque.pixel(42 * kScale + 1, 45 * kScale), Q(kGround));
}

TEST(QPainterSurface, ALineRunsThroughTheMiddlesOfItsPixels)
{
    QImage image = Canvas();
    Vector(image, [](Surface& s) {
        s.SetPen(Rgb{255, 0, 255});
        s.MoveTo(10, 50);
        s.LineTo(40, 50);
    });
    EXPECT_EQ(image.pixel(11 * kScale + 1, 50 * kScale + 1), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(30 * kScale + 1, 50 * kScale + 1), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(30 * kScale + 1, 51 * kScale + 1), Q(kGround));
    EXPECT_EQ(image.pixel(41 * kScale + 1, 50 * kScale + 1), Q(kGround));
}

TEST(QPainterSurface, ThePaintersStateIsLeftAsItWas)
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.scale(2, 2);
    const QTransform before = painter.transform();
    const QFont font = painter.font();
    {
        QPainterSurface surface(painter);
        surface.SetPen(kInk);
        surface.MoveTo(0, 0);
        surface.LineTo(5, 5);
        surface.DrawText(u"紫微", R(0, 0, 10, 10), TextAlign::Left);
    }
    EXPECT_EQ(painter.transform(), before);
    EXPECT_EQ(painter.font(), font);
    EXPECT_FALSE(painter.hasClipping());
}

}  // namespace
}  // namespace twf
