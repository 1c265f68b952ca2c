#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/chart_font.h"
#include "platform/qt/qimage_surface.h"
#include "platform/qt/text_run_cache.h"

namespace twf {
namespace {

// Text drawn through the cache looks exactly like text drawn by Qt straight onto the image, in
// every colour and at scale 1, where there is no antialiasing to round differently.
TEST(TextRunCache, CachedTextMatchesTextDrawnDirectly)
{
    for (const QRgb colour : {qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 0, 0)}) {
        QImage viaCache(60, 20, QImage::Format_RGB32);
        viaCache.fill(Qt::white);
        {
            QImageSurface surface(viaCache, 1);
            surface.SetBackgroundMode(BackgroundMode::Transparent);
            surface.SetTextColour(Rgb{static_cast<uint8_t>(qRed(colour)), static_cast<uint8_t>(qGreen(colour)),
                                      static_cast<uint8_t>(qBlue(colour))});
            surface.DrawText(u"紫微斗", Rect{2, 3, 60, 20}, TextAlign::Left);
        }
        QImage direct(60, 20, QImage::Format_RGB32);
        direct.fill(Qt::white);
        {
            QPainter painter(&direct);
            const QFont font = ChartFont(1);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(colour));
            painter.drawText(QPoint(2, 3 + QFontMetrics(font).ascent()), QStringLiteral("紫微斗"));
        }
        EXPECT_TRUE(viaCache == direct) << std::hex << colour;
    }
}

TEST(TextRunCache, KeepsOneRunPerTextAndColour)
{
    TextRunCache& cache = TextRunCache::ForScale(2);
    const TextRun& blue = cache.Get(u"命", qRgb(0, 0, 255));
    EXPECT_EQ(&cache.Get(u"命", qRgb(0, 0, 255)), &blue);
    EXPECT_NE(&cache.Get(u"命", qRgb(255, 0, 0)), &blue);
    EXPECT_NE(&cache.Get(u"身", qRgb(0, 0, 255)), &blue);
    EXPECT_EQ(blue.advance, 24);
    EXPECT_GE(blue.ink.height(), 24);
}

// The two glyph forms keep their runs apart: a text drawn in the mainland forms never takes the
// run drawn in Taiwan's, and a surface of either forms draws as Qt draws that font.
TEST(TextRunCache, KeepsTheGlyphFormsApart)
{
    for (int scale : {1, 3}) {
        EXPECT_NE(&TextRunCache::ForScale(scale, GlyphForms::Mainland), &TextRunCache::ForScale(scale));
        EXPECT_EQ(&TextRunCache::ForScale(scale, GlyphForms::Taiwan), &TextRunCache::ForScale(scale));
    }
    int differ = 0;
    for (std::u16string_view text : {u"骨", u"直", u"户", u"这", u"说", u"令", u"角", u"没"}) {
        const TextRun& taiwan = TextRunCache::ForScale(1).Get(text, qRgb(0, 0, 0));
        const TextRun& mainland = TextRunCache::ForScale(1, GlyphForms::Mainland).Get(text, qRgb(0, 0, 0));
        EXPECT_EQ(mainland.advance, taiwan.advance);
        if (mainland.ink != taiwan.ink) ++differ;
    }
    EXPECT_GT(differ, 0);

    QImage viaCache(60, 20, QImage::Format_RGB32);
    viaCache.fill(Qt::white);
    {
        QImageSurface surface(viaCache, 1, GlyphForms::Mainland);
        surface.SetBackgroundMode(BackgroundMode::Transparent);
        surface.DrawText(u"骨直说", Rect{2, 3, 60, 20}, TextAlign::Left);
    }
    QImage direct(60, 20, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        const QFont font = ChartFont(1, GlyphForms::Mainland);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, 3 + QFontMetrics(font).ascent()), QStringLiteral("骨直说"));
    }
    EXPECT_TRUE(viaCache == direct);
}

}  // namespace
}  // namespace twf
