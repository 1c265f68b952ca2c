#include "platform/qt/qimage_surface.h"

#include <QImage>

#include <gtest/gtest.h>

#include "platform/qt/bitmaps.h"

namespace twf {
namespace {

constexpr Rgb kGround{1, 2, 3};
constexpr Rgb kInk{255, 0, 0};

QRgb Q(Rgb c) { return qRgb(c.r, c.g, c.b); }

QImage Canvas(int scale = 1, Rgb ground = kGround)
{
    QImage image(240 * scale, 320 * scale, QImage::Format_RGB32);
    image.fill(Q(ground));
    return image;
}

Rect R(int l, int t, int r, int b)
{
    return Rect{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
}

// Counts the pixels of the image region that differ from `ground`.
int InkIn(const QImage& image, QRect region, Rgb ground = kGround)
{
    int n = 0;
    region = region.intersected(image.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) != Q(ground)) ++n;
    return n;
}

TEST(QImageSurface, FillCoversLeftAndTopButNotRightAndBottom)
{
    QImage image = Canvas();
    {
        QImageSurface surface(image, 1);
        surface.FillRect(R(10, 20, 30, 25), kInk);
        surface.FillRect(R(50, 50, 50, 60), kInk);  // empty: nothing
        surface.FillRect(R(70, 70, 60, 80), kInk);  // inverted: nothing
    }
    EXPECT_EQ(image.pixel(10, 20), Q(kInk));
    EXPECT_EQ(image.pixel(29, 24), Q(kInk));
    EXPECT_EQ(image.pixel(30, 20), Q(kGround));
    EXPECT_EQ(image.pixel(10, 25), Q(kGround));
    EXPECT_EQ(image.pixel(9, 20), Q(kGround));
    EXPECT_EQ(image.pixel(10, 19), Q(kGround));
    EXPECT_EQ(InkIn(image, image.rect()), 20 * 5);
}

TEST(QImageSurface, FrameIsOnePixelInsideTheRectangle)
{
    QImage image = Canvas();
    {
        QImageSurface surface(image, 1);
        surface.FrameRect(R(10, 10, 20, 16), kInk);
    }
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(image.pixel(x, 10), Q(kInk)) << x;
        EXPECT_EQ(image.pixel(x, 15), Q(kInk)) << x;
    }
    for (int y = 10; y < 16; ++y) {
        EXPECT_EQ(image.pixel(10, y), Q(kInk)) << y;
        EXPECT_EQ(image.pixel(19, y), Q(kInk)) << y;
    }
    EXPECT_EQ(InkIn(image, QRect(11, 11, 8, 4)), 0);  // the inside stays
    EXPECT_EQ(InkIn(image, image.rect()), 2 * 10 + 2 * 4);
}

struct LineCase {
    int x0, y0, x1, y1;
    int drawn;  // pixels drawn: the points from the start up to but not including the end
};

TEST(QImageSurface, LineToDrawsEveryPointButTheEnd)
{
    const LineCase cases[] = {
        {5, 5, 15, 5, 10},     // horizontal, rightwards
        {15, 8, 5, 8, 10},     // horizontal, leftwards
        {20, 30, 20, 40, 10},  // vertical
        {30, 30, 35, 35, 5},   // diagonal
        {40, 40, 48, 44, 8},   // shallow
        {60, 60, 60, 60, 0},   // a line to where the pen stands draws nothing
    };
    for (const LineCase& c : cases) {
        QImage image = Canvas();
        {
            QImageSurface surface(image, 1);
            surface.SetPen(kInk);
            surface.MoveTo(c.x0, c.y0);
            surface.LineTo(c.x1, c.y1);
        }
        EXPECT_EQ(InkIn(image, image.rect()), c.drawn) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(image.pixel(c.x1, c.y1), Q(kGround)) << "end point drawn";
        if (c.drawn > 0) {
            EXPECT_EQ(image.pixel(c.x0, c.y0), Q(kInk)) << "start point missing";
        }
    }
}

TEST(QImageSurface, ANextLineStartsWhereTheLastOneEnded)
{
    QImage image = Canvas();
    {
        QImageSurface surface(image, 1);
        surface.SetPen(kInk);
        surface.MoveTo(10, 10);
        surface.LineTo(20, 10);
        surface.LineTo(20, 20);
    }
    EXPECT_EQ(image.pixel(20, 10), Q(kInk));  // the corner, drawn by the second line
    EXPECT_EQ(image.pixel(20, 20), Q(kGround));
    EXPECT_EQ(InkIn(image, image.rect()), 20);
}

TEST(QImageSurface, BitmapsAreCompiledInWithTheirSizes)
{
    const QImage strip = LoadBitmapResource(kGlyphStripBitmap);
    const QImage dou = LoadBitmapResource(kZiDouBitmap);
    ASSERT_FALSE(strip.isNull());
    ASSERT_FALSE(dou.isNull());
    EXPECT_EQ(strip.size(), QSize(526, 8));
    EXPECT_EQ(dou.size(), QSize(8, 8));
    EXPECT_EQ(strip.format(), QImage::Format_RGB32);
    EXPECT_EQ(LoadBitmapResource(kToolBarBitmap).size(), QSize(32, 16));
    EXPECT_EQ(LoadBitmapResource(kHelpBitmap).size(), QSize(218, 156));
    EXPECT_TRUE(LoadBitmapResource(1).isNull());
}

TEST(QImageSurface, AndCopyLetsWhiteShowTheBackgroundAndInksIt)
{
    constexpr Rgb paleYellow{254, 255, 223};
    const QImage dou = LoadBitmapResource(kZiDouBitmap);
    ASSERT_FALSE(dou.isNull());
    QImage image = Canvas(1, paleYellow);
    {
        QImageSurface surface(image, 1);
        EXPECT_TRUE(surface.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, 8, 8, 100, 50));
    }
    int ink = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb src = dou.pixel(x, y);
            const QRgb expected = qRgb(qRed(src) & paleYellow.r, qGreen(src) & paleYellow.g, qBlue(src) & paleYellow.b);
            EXPECT_EQ(image.pixel(100 + x, 50 + y), expected) << x << "," << y;
            if (src != qRgb(255, 255, 255)) ++ink;
        }
    EXPECT_GT(ink, 8);  // the glyph has ink, so the comparison above saw both cases
    EXPECT_EQ(InkIn(image, image.rect(), paleYellow), ink);
}

TEST(QImageSurface, AndCopyTakesTheAskedPartOfTheBitmap)
{
    // A 4×1 bitmap: white, black, white, blue.
    QImage bitmap(4, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(255, 255, 255));
    bitmap.setPixel(1, 0, qRgb(0, 0, 0));
    bitmap.setPixel(2, 0, qRgb(255, 255, 255));
    bitmap.setPixel(3, 0, qRgb(0, 0, 255));
    QImage image = Canvas(1, Rgb{200, 200, 200});
    {
        QImageSurface surface(image, 1, [&](BitmapId) { return bitmap; });
        EXPECT_TRUE(surface.CopyBitmapAnd(BitmapId::GlyphStrip, 2, 0, 2, 1, 10, 10));
    }
    EXPECT_EQ(image.pixel(10, 10), qRgb(200, 200, 200));
    EXPECT_EQ(image.pixel(11, 10), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(12, 10), qRgb(200, 200, 200));
}

TEST(QImageSurface, AMissingBitmapReportsFalseAndDrawsNothing)
{
    QImage image = Canvas();
    int loads = 0;
    {
        QImageSurface surface(image, 1, [&](BitmapId) {
            ++loads;
            return QImage();
        });
        EXPECT_FALSE(surface.CopyBitmapAnd(BitmapId::GlyphStrip, 0, 0, 32, 8, 0, 0));
        EXPECT_FALSE(surface.CopyBitmapAnd(BitmapId::GlyphStrip, 383, 0, 5, 7, 40, 0));
        surface.FillRect(R(0, 100, 10, 110), kInk);  // the surface still draws everything else
    }
    EXPECT_EQ(loads, 1);  // a failed load is not retried within one paint
    EXPECT_EQ(InkIn(image, QRect(0, 0, 240, 100)), 0);
    EXPECT_EQ(image.pixel(0, 100), Q(kInk));
}

// The rows and columns of the image that hold ink.
struct InkBox {
    int left = 9999, top = 9999, right = -1, bottom = -1;
};
InkBox InkBounds(const QImage& image, Rgb ground = kGround)
{
    InkBox box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Q(ground)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

QImage DrawOne(std::u16string_view text, Rect r, TextAlign align, int scale = 1)
{
    QImage image = Canvas(scale);
    QImageSurface surface(image, scale);
    surface.SetBackgroundMode(BackgroundMode::Transparent);
    surface.SetTextColour(kInk);
    surface.DrawText(text, r, align);
    return image;
}

TEST(QImageSurface, TextIsTopAlignedAndKeepsTheGlyphsBottomRow)
{
    // 紫 fills rows 1..11 of its 12-pixel line.
    const InkBox box = InkBounds(DrawOne(u"紫", R(20, 30, 240, 320), TextAlign::Left));
    EXPECT_GE(box.top, 30);
    EXPECT_LE(box.top, 32);
    EXPECT_EQ(box.bottom, 41);
    EXPECT_GE(box.left, 20);
    EXPECT_LE(box.right, 32);

    // A rectangle lower than the font still shows the glyph down to its last row.
    const InkBox low = InkBounds(DrawOne(u"紫", R(20, 30, 60, 36), TextAlign::Left));
    EXPECT_EQ(low.bottom, 41);
}

TEST(QImageSurface, TextIsClippedToTheRectanglesColumns)
{
    const QImage image = DrawOne(u"紫微斗數", R(20, 30, 44, 50), TextAlign::Left);
    EXPECT_GT(InkIn(image, QRect(20, 30, 24, 12)), 20);
    EXPECT_EQ(InkIn(image, QRect(44, 0, 196, 320)), 0);
    EXPECT_EQ(InkIn(image, QRect(0, 0, 20, 320)), 0);
}

struct AlignCase {
    TextAlign align;
    int inkLeftMin, inkRightMax;
};

TEST(QImageSurface, TextIsAlignedInItsRectangle)
{
    // One 12-pixel character in a 50-pixel rectangle from x = 10.
    const AlignCase cases[] = {
        {TextAlign::Left, 10, 21},
        {TextAlign::Right, 48, 59},
        {TextAlign::Centre, 29, 40},
    };
    for (const AlignCase& c : cases) {
        const InkBox box = InkBounds(DrawOne(u"田", R(10, 10, 60, 24), c.align));
        EXPECT_GE(box.left, c.inkLeftMin) << static_cast<int>(c.align);
        EXPECT_LE(box.right, c.inkRightMax) << static_cast<int>(c.align);
        EXPECT_GT(box.right, box.left);
    }
}

TEST(QImageSurface, OpaqueTextFillsItsCellTransparentTextDoesNot)
{
    constexpr Rgb magenta{255, 0, 255}, white{255, 255, 255};
    QImage opaque = Canvas();
    QImage transparent = Canvas();
    for (QImage* image : {&opaque, &transparent}) {
        QImageSurface surface(*image, 1);
        surface.SetBackgroundMode(image == &opaque ? BackgroundMode::Opaque : BackgroundMode::Transparent);
        surface.SetBackgroundColour(magenta);
        surface.SetTextColour(white);
        surface.DrawText(u"命", R(3, 251, 240, 320), TextAlign::Left);
    }
    // The whole 12×12 cell is magenta or white ink; nothing of the ground shows through.
    int inkPixels = 0;
    for (int y = 251; y < 263; ++y)
        for (int x = 3; x < 15; ++x) {
            const QRgb px = opaque.pixel(x, y);
            EXPECT_TRUE(px == Q(magenta) || px == Q(white)) << x << "," << y;
            if (px == Q(white)) ++inkPixels;
        }
    EXPECT_GT(inkPixels, 10);
    EXPECT_EQ(InkIn(opaque, QRect(15, 251, 20, 12)), 0);  // no fill beyond the text
    EXPECT_EQ(InkIn(transparent, QRect(3, 251, 12, 12)), inkPixels);
}

TEST(QImageSurface, OpaqueCellIsOneTwelvePixelLineAtEveryScale)
{
    // The body palace's name: its background covers exactly 12×12 canvas pixels, scaled, whatever
    // line height the scaled font reports; no background shows outside that cell.
    constexpr Rgb magenta{255, 0, 255}, white{255, 255, 255};
    for (int scale = QImageSurface::kMinScale; scale <= QImageSurface::kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        QImage image = Canvas(scale);
        {
            QImageSurface surface(image, scale);
            surface.SetBackgroundMode(BackgroundMode::Opaque);
            surface.SetBackgroundColour(magenta);
            surface.SetTextColour(white);
            surface.DrawText(u"命", R(3, 251, 240, 320), TextAlign::Left);
        }
        const QRect cell(3 * scale, 251 * scale, 12 * scale, 12 * scale);
        EXPECT_EQ(InkIn(image, cell), cell.width() * cell.height());
        int background = 0, backgroundOutside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == Q(magenta)) {
                    ++background;
                    if (!cell.contains(x, y)) ++backgroundOutside;
                }
        EXPECT_GT(background, cell.width() * cell.height() / 2);
        EXPECT_EQ(backgroundOutside, 0);
    }
}

TEST(QImageSurface, AtScaleThreeEveryCanvasPixelIsABlock)
{
    QImage image = Canvas(3);
    {
        QImageSurface surface(image, 3);
        EXPECT_EQ(surface.Scale(), 3);
        surface.FillRect(R(1, 1, 2, 2), kInk);
        surface.FrameRect(R(10, 10, 13, 13), kInk);
        surface.SetPen(kInk);
        surface.MoveTo(20, 20);
        surface.LineTo(22, 22);
    }
    const auto blockIs = [&](int cx, int cy, QRgb colour) {
        for (int y = 3 * cy; y < 3 * cy + 3; ++y)
            for (int x = 3 * cx; x < 3 * cx + 3; ++x)
                if (image.pixel(x, y) != colour) return false;
        return true;
    };
    EXPECT_TRUE(blockIs(1, 1, Q(kInk)));
    EXPECT_TRUE(blockIs(0, 1, Q(kGround)));
    EXPECT_TRUE(blockIs(2, 1, Q(kGround)));
    EXPECT_TRUE(blockIs(10, 10, Q(kInk)));
    EXPECT_TRUE(blockIs(12, 12, Q(kInk)));
    EXPECT_TRUE(blockIs(11, 11, Q(kGround)));
    EXPECT_TRUE(blockIs(20, 20, Q(kInk)));
    EXPECT_TRUE(blockIs(21, 21, Q(kInk)));
    EXPECT_TRUE(blockIs(22, 22, Q(kGround)));
    EXPECT_EQ(InkIn(image, image.rect()), 9 * (1 + 8 + 2));
}

TEST(QImageSurface, AtScaleThreeBitmapsAndTextGrowToo)
{
    const QImage dou = LoadBitmapResource(kZiDouBitmap);
    QImage image = Canvas(3, Rgb{255, 255, 255});
    {
        QImageSurface surface(image, 3);
        ASSERT_TRUE(surface.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, 8, 8, 10, 10));
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(image.pixel(30 + x, 30 + y), dou.pixel(x / 3, y / 3)) << x << "," << y;

    const InkBox box = InkBounds(DrawOne(u"紫", R(20, 30, 240, 320), TextAlign::Left, 3));
    EXPECT_GE(box.top, 90);
    EXPECT_GE(box.left, 60);
    EXPECT_GT(box.bottom - box.top, 24);  // a 36-pixel glyph
    EXPECT_LE(box.right, 60 + 36);
}

TEST(QImageSurface, ScaleIsKeptBetweenOneAndFour)
{
    QImage small = Canvas(1);
    EXPECT_EQ(QImageSurface(small, 0).Scale(), 1);
    QImage large = Canvas(4);
    EXPECT_EQ(QImageSurface(large, 9).Scale(), 4);
}

}  // namespace
}  // namespace twf
