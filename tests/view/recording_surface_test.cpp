// The recording surface keeps what each call drew with the state in force at the time.

#include <gtest/gtest.h>

#include "platform/recording_surface.h"

namespace twf {
namespace {

TEST(RecordingSurface, TextCarriesTheColourAndBackgroundInForce)
{
    RecordingSurface s;
    s.SetTextColour({0, 0, 255});
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.DrawTextAt(u"紫", 164, 22);
    s.SetBackgroundMode(BackgroundMode::Opaque);
    s.SetBackgroundColour({255, 0, 255});
    s.SetTextColour({255, 255, 255});
    s.DrawText(u"命", Rect{3, 68, 60, 80}, TextAlign::Right);

    const RecordedItem* star = s.FindText(u"紫", 164, 22);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Describe(*star), "text 紫 at (164,22) in (0,0,255)");
    const RecordedItem* name = s.FindText(u"命", Rect{3, 68, 60, 80});
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Describe(*name), "text 命 at (3,68) right in (3,68)-(60,80) in (255,255,255) on (255,0,255)");
    EXPECT_EQ(s.FindText(u"紫", 164, 23), nullptr);
    EXPECT_EQ(s.TextsAt(3, 68).size(), 1u);
}

TEST(RecordingSurface, LinesRunFromTheCurrentPointInThePen)
{
    RecordingSurface s;
    s.SetPen({255, 0, 255});
    s.MoveTo(61, 204);
    s.LineTo(177, 176);
    s.LineTo(89, 84);
    const auto lines = s.Of(RecordedKind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Describe(*lines[0]), "line (61,204)-(177,176) in (255,0,255)");
    EXPECT_EQ(Describe(*lines[1]), "line (177,176)-(89,84) in (255,0,255)");
    EXPECT_EQ(lines[1]->Reach(), (Rect{89, 84, 178, 177}));
}

TEST(RecordingSurface, ReachOfTextsByAlignment)
{
    RecordingSurface s;
    s.DrawTextAt(u"新曆1984年", 63, 100);                             // 7 units from the left
    s.DrawText(u"41歲", Rect{143, 190, 176, 204}, TextAlign::Right);  // wider than its room: the rect
    s.DrawText(u"病", Rect{98, 182, 142, 196}, TextAlign::Centre);
    s.DrawText(u"長長長長長長長", Rect{63, 84, 134, 320}, TextAlign::Left);
    const auto& items = s.Items();
    EXPECT_EQ(items[0].Reach(), (Rect{63, 100, 63 + 91, 112}));
    EXPECT_EQ(items[1].Reach(), (Rect{143, 190, 176, 202}));
    EXPECT_EQ(items[2].Reach(), (Rect{113, 182, 126, 194}));
    EXPECT_EQ(items[3].Reach(), (Rect{63, 84, 134, 96}));
}

TEST(RecordingSurface, FailedBitmapDrawsNothingAndSaysSo)
{
    RecordingSurface s;
    s.FailBitmap(BitmapId::GlyphStrip);
    EXPECT_FALSE(s.CopyBitmapAnd(BitmapId::GlyphStrip, 439, 0, 5, 7, 20, 30));
    EXPECT_TRUE(s.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, 8, 8, 47, 26));
    EXPECT_TRUE(s.BitmapsAt(BitmapId::GlyphStrip, 20, 30).empty());
    ASSERT_EQ(s.BitmapsAt(BitmapId::ZiDouGlyph, 47, 26).size(), 1u);
    EXPECT_EQ(Describe(s.Items()[0]), "bitmap 171 [439,0 5x7] at (20,30) (not loaded)");
    s.FailBitmap(BitmapId::GlyphStrip, false);
    EXPECT_TRUE(s.CopyBitmapAnd(BitmapId::GlyphStrip, 439, 0, 5, 7, 20, 30));
    EXPECT_EQ(s.BitmapsAt(BitmapId::GlyphStrip, 20, 30).size(), 1u);
}

}  // namespace
}  // namespace twf
