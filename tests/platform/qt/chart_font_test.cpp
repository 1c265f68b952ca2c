#include "platform/qt/chart_font.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace twf {
namespace {

TEST(ChartFont, IsTheInstalledMingFaceWithTwelvePixelLines)
{
    ASSERT_TRUE(ChartFontInstalled()) << "fonts-arphic-uming is not installed";
    const QFont font = ChartFont(1);
    EXPECT_EQ(QFontInfo(font).family(), ChartFontFamily());
    EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.height(), 12);
    EXPECT_EQ(metrics.lineSpacing(), 12);
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("紫")), 13);
}

TEST(ChartFont, GrowsWithTheScaleAndMaySmoothAboveOne)
{
    for (int scale = 2; scale <= 4; ++scale) {
        const QFont font = ChartFont(scale);
        EXPECT_EQ(font.pixelSize(), 12 * scale);
        EXPECT_NE(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }
}

}  // namespace
}  // namespace twf
