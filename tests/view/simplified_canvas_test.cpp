// The canvas under 简体: the same drawing as under 繁體, item for item, with every text of the art in
// simplified characters and the person's name as typed.

#include <gtest/gtest.h>

#include "model/simplified_text.h"
#include "painter_fixture.h"
#include "view/simplified_surface.h"

namespace twf {
namespace {

using test::MakeChart;
using test::MakeSettings;
using test::Paint;
using test::Place;
using test::SelectPeriods;

// A chart with stars, transformations and a name, at each panel and mark mode.
struct CanvasCase {
    const char* label;
    ChartState state;
    ChartSettings settings;
};

std::vector<CanvasCase> Cases()
{
    ChartState chart = MakeChart();
    chart.personName.assign(u"張國榮");
    Place(chart, 1, 2, 28);   // 天機 化祿
    Place(chart, 2, 2);       // 太陽
    Place(chart, 27, 6, 29);  // 祿存 化權
    Place(chart, 50, 6);      // 鳳閣
    Place(chart, 5, 9, 31);   // 廉貞 化忌
    Place(chart, 20, 9);      // 鈴星

    std::vector<CanvasCase> cases;
    cases.push_back({"birth panel", chart, MakeSettings()});
    ChartSettings words = MakeSettings(0);
    words.brightnessDisplay = 1;
    cases.push_back({"words in monochrome", chart, words});
    ChartState elements = chart;
    elements.showElements = 1;
    cases.push_back({"elements", elements, MakeSettings()});
    ChartState month = chart;
    SelectPeriods(month, 3, 4, 6, 9);
    cases.push_back({"month level", month, MakeSettings()});
    ChartState detail = chart;
    detail.highlightPalace = 6;
    cases.push_back({"palace detail", detail, MakeSettings()});
    for (CanvasCase& c : cases) c.settings.displayScript = DisplayScript::Simplified;
    return cases;
}

bool StillTraditional(std::u16string_view text)
{
    for (char16_t c : text)
        if (SimplifiedCharacter(c) != c) return true;
    return false;
}

TEST(SimplifiedCanvas, DrawsTheSameChartWithEveryTextOfTheArtSimplified)
{
    for (const CanvasCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        ChartSettings traditionalSettings = c.settings;
        traditionalSettings.displayScript = DisplayScript::Traditional;
        const RecordingSurface traditional = Paint(c.state, traditionalSettings);
        const RecordingSurface simplified = Paint(c.state, c.settings);
        ASSERT_EQ(simplified.Items().size(), traditional.Items().size());
        int converted = 0;
        for (std::size_t i = 0; i < traditional.Items().size(); ++i) {
            const RecordedItem& t = traditional.Items()[i];
            const RecordedItem& s = simplified.Items()[i];
            RecordedItem expected = t;
            if (t.kind == RecordedKind::DrawText && t.text != c.state.personName.view()) {
                expected.text.assign(t.text.size(), u'\0');
                SimplifyText(t.text, expected.text);
                EXPECT_FALSE(StillTraditional(s.text)) << Describe(s);
                if (expected.text != t.text) ++converted;
            }
            EXPECT_EQ(Describe(s), Describe(expected));
        }
        EXPECT_GT(converted, 0);
    }
}

TEST(SimplifiedCanvas, ShowsTheBirthPanelInSimplifiedCharactersAndTheNameAsTyped)
{
    const CanvasCase c = Cases()[0];
    const RecordingSurface surface = Paint(c.state, c.settings);
    test::ExpectTexts(surface, {{u"新历1984年", 63, 100, Palette::blue}});
    EXPECT_NE(surface.FindText(u"張國榮", 63, 84), nullptr);  // the user's own text stays as typed
    EXPECT_EQ(surface.FindText(u"张国荣", 63, 84), nullptr);
    test::ExpectTexts(surface, {
                                   {u"机", 46, 205, Palette::blue},  // 天機 in its cell
                                   {u"禄", 46, 217, Palette::red},   // its 化祿
                                   {u"阳", 33, 205, Palette::blue},
                                   {u"迁", 180, 68, Palette::magenta},  // 遷移's short name
                                   {u"41岁", 143, 190, Palette::black},
                               });
}

TEST(SimplifiedCanvas, PassesEveryOtherOperationOnUnchanged)
{
    RecordingSurface target;
    SimplifiedSurface surface(target);
    surface.SetTextColour(Palette::red);
    surface.SetBackgroundMode(BackgroundMode::Opaque);
    surface.SetBackgroundColour(Palette::paleCyan);
    surface.DrawTextAt(u"化祿", 5, 6);
    surface.DrawTypedText(u"鄧麗君", Rect{1, 2, 100, 20}, TextAlign::Right);
    surface.FillRect(Rect{1, 2, 3, 4}, Palette::blue);
    surface.FrameRect(Rect{5, 6, 7, 8}, Palette::green);
    surface.SetPen(Palette::magenta);
    surface.MoveTo(1, 1);
    surface.LineTo(9, 9);
    EXPECT_TRUE(surface.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, 8, 8, 10, 10));
    ASSERT_GE(target.Items().size(), 10u);
    EXPECT_NE(target.FindText(u"化禄", 5, 6), nullptr);
    EXPECT_NE(target.FindText(u"鄧麗君", 1, 2), nullptr);
    EXPECT_EQ(target.Of(RecordedKind::LineTo).size(), 1u);
    EXPECT_EQ(target.Of(RecordedKind::FrameRect).size(), 1u);
    EXPECT_EQ(target.Of(RecordedKind::CopyBitmap).size(), 1u);
}

}  // namespace
}  // namespace twf
