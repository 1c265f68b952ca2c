// The canvas painted under 简体 keeps its pixel layout: only the pixels of its texts differ from
// the 繁體 picture, at every scale, and the texts are drawn in the mainland glyph forms.

#include <QImage>

#include <gtest/gtest.h>

#include "model/qt/shown_text.h"
#include "platform/recording_surface.h"
#include "support/qt/started_chart.h"
#include "view/chart_painter.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_picture.h"

namespace twf {
namespace {

class SimplifiedPictureTest : public test::StartedChart {};

// Whether canvas pixel (x, y) lies in the reach of a text the traditional paint drew.
bool InAText(const RecordingSurface& texts, int x, int y)
{
    for (const RecordedItem* item : texts.Of(RecordedKind::DrawText)) {
        const Rect r = item->Reach();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

TEST_F(SimplifiedPictureTest, OnlyTheTextsChangeAtEveryScale)
{
    CastSample();
    state.personName.assign(u"張國榮");
    struct Case {
        const char* label;
        int highlight, level;
    };
    for (const Case& c : {Case{"birth panel", -1, 0}, Case{"palace detail", 4, 0}}) {
        SCOPED_TRACE(c.label);
        state.highlightPalace = static_cast<int16_t>(c.highlight);
        RecordingSurface texts;
        PaintChart(texts, state, settings);
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(scale);
            ChartSettings simplifiedSettings = settings;
            simplifiedSettings.displayScript = DisplayScript::Simplified;
            const QImage traditional = RenderChartImage(state, settings, scale);
            const QImage simplified = RenderChartImage(state, simplifiedSettings, scale);
            ASSERT_EQ(simplified.size(), traditional.size());
            int changed = 0, outside = 0;
            for (int y = 0; y < simplified.height(); ++y)
                for (int x = 0; x < simplified.width(); ++x) {
                    if (simplified.pixel(x, y) == traditional.pixel(x, y)) continue;
                    ++changed;
                    if (!InAText(texts, x / scale, y / scale)) ++outside;
                }
            EXPECT_GT(changed, 100);
            EXPECT_EQ(outside, 0);
        }
    }
}

// The name a picture is offered under follows the script; a person's name is kept as typed.
TEST(SimplifiedPictureName, FollowsTheScriptButKeepsTheName)
{
    SetShownScript(DisplayScript::Simplified);
    EXPECT_EQ(PictureFileName(QString()), QStringLiteral("紫微斗数命盘.png"));
    EXPECT_EQ(PictureFileName(QStringLiteral("張國榮")), QStringLiteral("張國榮.png"));
    SetShownScript(DisplayScript::Traditional);
    EXPECT_EQ(PictureFileName(QString()), QStringLiteral("紫微斗數命盤.png"));
}

}  // namespace
}  // namespace twf
