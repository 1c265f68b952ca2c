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

// Texts in simplified characters take the mainland glyph forms of the same face, with the same
// twelve-pixel lines, so the canvas keeps its layout.
TEST(ChartFont, HasTheMainlandFormsOfTheSameFaceAndMetrics)
{
    ASSERT_TRUE(ChartFontInstalled(GlyphForms::Mainland)) << "fonts-arphic-uming is not installed";
    EXPECT_EQ(ChartFontFamily(GlyphForms::Mainland), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(ChartFontFamily(), ChartFontFamily(GlyphForms::Taiwan));
    for (int scale = 1; scale <= 4; ++scale) {
        const QFont mainland = ChartFont(scale, GlyphForms::Mainland);
        const QFont taiwan = ChartFont(scale);
        EXPECT_EQ(QFontInfo(mainland).family(), ChartFontFamily(GlyphForms::Mainland));
        EXPECT_EQ(mainland.styleStrategy(), taiwan.styleStrategy());
        const QFontMetrics m(mainland), t(taiwan);
        EXPECT_EQ(m.height(), t.height());
        EXPECT_EQ(m.ascent(), t.ascent());
        EXPECT_EQ(m.horizontalAdvance(QStringLiteral("紫微斗数")), t.horizontalAdvance(QStringLiteral("紫微斗數")));
    }
}

}  // namespace
}  // namespace twf
