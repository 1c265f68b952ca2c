// The grid, the cells' labels, stars and marks, the strips and month labels, the 子斗 mark and the
// selected-month frame, as painted by PaintChart.

#include <gtest/gtest.h>

#include "painter_fixture.h"
#include "view/palace_grid_painter.h"

namespace twf::test {
namespace {

// Paints hand-built charts onto a recording surface and checks what the grid and the twelve cells
// leave there: texts, fills, frames and bitmap copies, by place, colour and order. MakeChart gives
// a natal chart without stars; a test then adds stars with Place, moves to a decade, year or month
// with SelectPeriods, or overrides single fields before Paint runs PaintChart on a fresh surface.
// Expectations written as cellOrigin plus an offset follow a change of the cell layout, while
// those written as plain pixel numbers have to be changed by hand. Mode 1 is colour and mode 0
// monochrome throughout.
TEST(PalaceGrid, SixOutlinesInOrderGreyInColourBlackInMonochrome)
{
    // The six rectangles overlap so that their edges together rule the grid: the first spans the
    // full width of the two middle rows, the second the full height of the two middle columns, and
    // the other four close the corners. The list is in painting order, because the comparison
    // below is between vectors.
    const std::vector<Rect> outlines{{1, 83, 238, 206},   {60, 22, 179, 267}, {1, 144, 61, 267},
                                     {178, 22, 238, 145}, {1, 22, 120, 84},   {119, 205, 238, 267}};
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        const RecordingSurface surface = Paint(MakeChart(), MakeSettings(mode));
        std::vector<Rect> frames;
        for (const RecordedItem* f : surface.Of(RecordedKind::FrameRect)) {
            // At the natal level no month frame is drawn, so what is left after these two is the
            // grid alone.
            if (f->rect == kCentreSquare || f->rect == Rect{147, 173, 176, 190}) continue;  // panel frames
            frames.push_back(f->rect);
            EXPECT_EQ(f->colour, mode == 1 ? P::grey : P::black) << Describe(*f);
        }
        EXPECT_EQ(frames, outlines);
    }
}

// Checks the three fixed texts of a natal cell: the branch at offset (45, 45), the stem 12 pixels
// above it and the palace name at the left edge on the branch's row.
TEST(PalaceGrid, NatalStemsBranchesAndPalaceNames)
{
    const ChartState chart = MakeChart();
    const RecordingSurface surface = Paint(chart, MakeSettings());
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE(p);
        const Point o = cellOrigin[p];
        EXPECT_TRUE(HasText(surface, BranchNames[BranchOfPosition(p)], o.x + 45, o.y + 45, P::green));
        EXPECT_TRUE(HasText(surface, StemNames[chart.palaceStem[p]], o.x + 45, o.y + 33, P::blue));
        // Exactly one text may start at the name's place. This stops the test if a name is missing
        // or painted twice, before the single names are looked up.
        ASSERT_EQ(surface.TextsAt(o.x, o.y + 45).size(), 1u);
    }
    // Life palace 寅: 命 at 寅, 父 at 卯 … 兄 at 丑; the body palace 午 is drawn inverse.
    const std::vector<ExpectedText> names{
        {u"命", 3, 251, P::magenta}, {u"父", 3, 190, P::magenta},  {u"福", 3, 129, P::magenta},
        {u"田", 3, 68, P::magenta},  {u"遷", 180, 68, P::magenta}, {u"兄", 62, 251, P::magenta},
        {u"事", 62, 68, P::white},
    };
    // The name follows from palaceRole, which is the position minus the life palace, wrapped to
    // 12: 申 gives 8 - 2 = 6, which is 遷, and 丑 gives 1 - 2 = -1, wrapped to 11, which is 兄.
    ExpectTexts(surface, names);
    EXPECT_EQ(surface.FindText(u"事", 62, 68)->mode, BackgroundMode::Opaque);
    EXPECT_EQ(surface.FindText(u"事", 62, 68)->background, P::magenta);
    EXPECT_EQ(surface.FindText(u"命", 3, 251)->mode, BackgroundMode::Transparent);
}

// The inverse name needs an opaque background and changed colours on the surface. As these are
// surface state, a painter that left them set would give later texts a filled background, so the
// test looks both at the other texts and at the calls that follow the name.
TEST(PalaceGrid, BodyPalaceNameIsInverseAndRestoresTheTextState)
{
    struct Case {
        int body;
        int mode;
        std::u16string_view name;
        Rgb background;
    };
    const std::vector<Case> cases{
        {6, 1, u"事", P::magenta},
        {6, 0, u"事", P::black},
        {2, 1, u"命", P::magenta},  // body palace = life palace
        {2, 0, u"命", P::black},
    };
    for (const Case& c : cases) {
        // Gives the cases distinct trace numbers: 61, 60, 21 and 20.
        SCOPED_TRACE(c.body * 10 + c.mode);
        ChartState chart = MakeChart();
        chart.bodyPalace = static_cast<int16_t>(c.body);
        const RecordingSurface surface = Paint(chart, MakeSettings(c.mode));
        const Point at{static_cast<int16_t>(cellOrigin[c.body].x), static_cast<int16_t>(cellOrigin[c.body].y + 45)};
        const RecordedItem* name = surface.FindText(c.name, at.x, at.y);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->colour, P::white);
        EXPECT_EQ(name->mode, BackgroundMode::Opaque);
        EXPECT_EQ(name->background, c.background);
        // Every other text is transparent.
        for (const RecordedItem* t : surface.Of(RecordedKind::DrawText)) {
            // Compared by address, not by text, so that just the one recorded item is exempt and a
            // second copy of the name elsewhere would still have to be transparent.
            if (t == name) continue;
            EXPECT_EQ(t->mode, BackgroundMode::Transparent) << Describe(*t);
        }
        // Right after it: background white again, the name colour, transparent.
        const auto& items = surface.Items();
        const std::size_t i = surface.IndexOf(name);
        // Guards the indexing below: the three restoring calls have to exist before they are read.
        ASSERT_LT(i + 3, items.size());
        EXPECT_EQ(items[i + 1].kind, RecordedKind::SetBackgroundColour);
        EXPECT_EQ(items[i + 1].colour, P::white);
        EXPECT_EQ(items[i + 2].kind, RecordedKind::SetTextColour);
        // The text colour goes back to that of the ordinary palace names, not to the white of the
        // inverse one, so the names painted next need no colour call of their own.
        EXPECT_EQ(items[i + 2].colour, c.mode == 1 ? P::magenta : P::black);
        EXPECT_EQ(items[i + 3].kind, RecordedKind::SetBackgroundMode);
        EXPECT_EQ(items[i + 3].mode, BackgroundMode::Transparent);
    }
}

// Fixes the layout of the star slots. The first row has four slots from x 164 leftwards in steps
// of 13; the second lies 25 lower and starts at 151, with three slots. Its missing column at 164
// is where the cell's stem and branch stand, at x 166, y 239 and 251. A mark lies 12 below its
// star.
TEST(PalaceGrid, FullCellOfSevenStarsAndNothingBeyond)
{
    ChartState chart = MakeChart();
    // 子 (origin 121, 206): eight stars; 中州 brightness at 子: 紫 平, 火 平, 昌 旺, 台 廟, 輔 旺, 三 平.
    for (const int star : {0, 19, 15, 32, 25, 40, 41, 42}) Place(chart, star, 0);
    ChartSettings settings = MakeSettings();
    settings.brightnessDisplay = 1;  // words
    const RecordingSurface surface = Paint(chart, settings);
    ExpectTexts(surface, {
                             {u"紫", 164, 205, P::blue},
                             {u"平", 164, 217, P::ochre},
                             {u"火", 151, 205, P::red},
                             {u"平", 151, 217, P::ochre},
                             {u"昌", 138, 205, P::black},
                             {u"旺", 138, 217, P::ochre},
                             {u"台", 125, 205, P::green},
                             {u"廟", 125, 217, P::ochre},
                             {u"輔", 151, 230, P::black},
                             {u"旺", 151, 242, P::ochre},
                             {u"三", 138, 230, P::green},
                             {u"平", 138, 242, P::ochre},
                             {u"座", 125, 230, P::green},
                         });
    EXPECT_TRUE(surface.TextsAt(125, 242).empty()) << "the seventh star has no mark";
    // Searched without a place, so the eighth star may not turn up anywhere on the surface.
    EXPECT_EQ(surface.FindText(u"恩"), nullptr) << "the eighth star is not drawn in the cell";
}

TEST(PalaceGrid, StarCountLimitsTheSlotsRead)
{
    ChartState chart = MakeChart();
    Place(chart, 0, 0);
    Place(chart, 1, 0);
    // Place has already written the second star to palaceStars and to its own placement, and both
    // stay as they are. Lowering the count alone must hide it, so the painter may not read on
    // until it meets a -1.
    chart.palaceStarCount[0] = 1;  // the second entry is beyond the count
    const RecordingSurface surface = Paint(chart, MakeSettings());
    EXPECT_NE(surface.FindText(u"紫", 164, 205), nullptr);
    EXPECT_EQ(surface.FindText(u"機"), nullptr);
}

// Fixes which mark wins when several apply: the element if elements are shown, otherwise the
// transformation, otherwise the brightness. The fifth case has all three and expects the element
// without a box.
TEST(PalaceGrid, MarkUnderAStarByModeAndTransformation)
{
    // 太陽 at 午 is 廟 (◎ by default); 紫微 at 午 is 廟 too. 午's origin is (62, 23), slot 0 at (105, 22).
    struct Case {
        const char* label;
        int transformation;
        int showElements;
        int display;
        int colourMode;
        std::u16string_view mark;
        Rgb colour;
        bool box;
    };
    const std::vector<Case> cases{
        {"symbol", -1, 0, 0, 1, u"◎", P::ochre, false},
        {"word", -1, 0, 1, 1, u"廟", P::ochre, false},
        {"transformed beats bright", 28, 0, 1, 1, u"祿", P::red, true},
        {"transformed, symbols", 31, 0, 0, 1, u"忌", P::red, true},
        {"element (火, code 4) red", 28, 1, 1, 1, u"火", P::red, false},
        {"transformed, monochrome", 29, 0, 1, 0, u"權", P::black, true},
        {"word, monochrome", -1, 0, 1, 0, u"廟", P::black, false},
        {"element, monochrome", -1, 1, 0, 0, u"火", P::black, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ChartState chart = MakeChart();
        Place(chart, 2, 6, c.transformation);
        chart.showElements = static_cast<int16_t>(c.showElements);
        ChartSettings settings = MakeSettings(c.colourMode);
        settings.brightnessDisplay = static_cast<int16_t>(c.display);
        const RecordingSurface surface = Paint(chart, settings);
        const auto marks = surface.TextsAt(105, 34);
        // One mark and no more: the losing candidates must not be painted underneath the winner.
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->text, c.mark);
        EXPECT_EQ(marks[0]->colour, c.colour);
        // The box is 11 pixels square and starts 2 below the mark's text position. It stays yellow
        // in monochrome, where only the text turns black.
        const RecordedItem* box = surface.FindRect(RecordedKind::FillRect, Rect{105, 36, 116, 47});
        EXPECT_EQ(box != nullptr, c.box);
        if (box != nullptr) {
            EXPECT_EQ(box->colour, P::markYellow);
            // Painted the other way round, the fill would cover the glyph.
            EXPECT_LT(surface.IndexOf(box), surface.IndexOf(marks[0])) << "the box lies under the mark";
        }
    }
}

// The element code decides both the word and the colour: codes 0 and 4 are red in these tests, 6
// and 8 black. A star without an element keeps its slot and name and leaves the mark's place
// empty.
TEST(PalaceGrid, ElementsByCodeGroupAndStarsWithoutOne)
{
    ChartState chart = MakeChart();
    chart.showElements = 1;
    // 巨門 code 8 → 土, second group black; 天機 code 6 → 木 black; 天同 code 0 → 水 red;
    // 解神 has none.
    for (const int star : {9, 1, 4, 36}) Place(chart, star, 7);
    const RecordingSurface surface = Paint(chart, MakeSettings());
    ExpectTexts(surface, {{u"土", 164, 34, P::black}, {u"木", 151, 34, P::black}, {u"水", 138, 34, P::red}});
    EXPECT_TRUE(surface.TextsAt(125, 34).empty());
    EXPECT_NE(surface.FindText(u"解", 125, 22), nullptr);
}

// The strip has room for seven glyphs of 5 pixels from offset 11, and shorter texts are centred
// with the half pixel dropped: 4 glyphs give 11 + 15 / 2 = 18, and 5 give 11 + 10 / 2 = 16.
TEST(PalaceGrid, NatalStripsInDecadesAndCalendarYears)
{
    struct Case {
        int start;
        int calendarYears;
        std::string text;
        int dx;
    };
    const std::vector<Case> cases{
        {2, 0, "2-11", 18},       // four glyphs: 11 + (3·5)/2
        {12, 0, "12-21", 16},     // five glyphs
        {112, 0, "112-121", 11},  // seven glyphs fill the strip
        {2, 1, "1985-", 16},      // a four-digit year and a dash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChartState chart = MakeChart();
        // Only the start is set; the painter derives the rest. Start 12 ends at 12 + 9 = 21, and
        // start 2 in calendar years is 1984 + 2 - 1 = 1985.
        chart.decadeStart[4] = static_cast<int16_t>(c.start);
        chart.showCalendarYears = static_cast<int16_t>(c.calendarYears);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        EXPECT_EQ(CellStrip(surface, 4), (GlyphRun{cellOrigin[4].x + c.dx, c.text, DigitSet::Black}));
    }
}

// A decade has ten years for twelve positions. Starting in 2015 at 未 (position 7), it runs on to 辰
// (position 4), so 巳 and 午 (5 and 6) get no year, and their strip, stem and branch must all stay
// blank.
TEST(PalaceGrid, DecadeLevelShowsYearsOnlyWhereTheDecadeHasThem)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        ChartState chart = MakeChart();
        SelectPeriods(chart, 1, 5);  // ages 32..41, years 2015..2024 (乙未 … 甲辰)
        const RecordingSurface surface = Paint(chart, MakeSettings(mode));
        const DigitSet set = mode == 1 ? DigitSet::Blue : DigitSet::Black;
        int empty = 0;
        for (int p = 0; p < 12; ++p) {
            SCOPED_TRACE(p);
            const Point o = cellOrigin[p];
            if (chart.decadeYear[p] < 0) {
                ++empty;
                EXPECT_EQ(CellStrip(surface, p).x, -1);
                EXPECT_TRUE(surface.TextsAt(o.x + 45, o.y + 33).empty());
                EXPECT_TRUE(surface.TextsAt(o.x + 45, o.y + 45).empty());
                continue;
            }
            const std::string age = std::to_string(chart.decadeYearAge[p]);
            // The age is centred like the natal strips: two digits start at 11 + 25 / 2 = 23. In
            // colour mode the blue digit set tells it from the black natal decades.
            EXPECT_EQ(CellStrip(surface, p),
                      (GlyphRun{o.x + 11 + (7 - static_cast<int>(age.size())) * 5 / 2, age, set}));
            EXPECT_TRUE(HasText(surface, StemNames[chart.decadeYearStem[p]], o.x + 45, o.y + 33,
                                mode == 1 ? P::blue : P::black));
            EXPECT_TRUE(HasText(surface, BranchNames[BranchOfPosition(p)], o.x + 45, o.y + 45,
                                mode == 1 ? P::green : P::black));
        }
        EXPECT_EQ(empty, 2);
    }
    ChartState chart = MakeChart();
    SelectPeriods(chart, 1, 5);
    chart.showCalendarYears = 1;
    const RecordingSurface surface = Paint(chart, MakeSettings());
    EXPECT_EQ(CellStrip(surface, 8), (GlyphRun{180 + 18, "2016", DigitSet::Blue}));  // 丙申 lies at 申
}

// The month labels of the cells at the year level: label source x and the highlight blocks.
struct MonthLabels {
    std::vector<int> label;          // month index by position, -1 none
    std::vector<int> highlightedAt;  // positions with the green block
};

// Sorts the 32 x 8 copies at the label's place by their source x: highlightX is the green block,
// anything else a label whose month index is the source x divided by 32, so 96 gives 3. A cell
// without a label keeps -1.
MonthLabels ReadMonthLabels(const RecordingSurface& surface)
{
    MonthLabels out{std::vector<int>(12, -1), {}};
    for (int p = 0; p < 12; ++p) {
        const Point o = cellOrigin[p];
        const auto copies = surface.BitmapsAt(BitmapId::GlyphStrip, o.x + 12, o.y + 50);
        for (const RecordedItem* c : copies) {
            EXPECT_EQ(c->srcW, 32);
            EXPECT_EQ(c->srcH, 8);
            if (c->srcX == GlyphStrip::highlightX) {
                out.highlightedAt.push_back(p);
                // The first copy at this place has to be the block; copied later, it would cover
                // the label.
                EXPECT_EQ(c, copies.front()) << "the block goes under the label";
            } else {
                out.label[p] = c->srcX / 32;
            }
        }
    }
    return out;
}

// The leap month m is highlighted at position m + 1, wrapped: month 12 gives 13, which is position
// 1. A leap month of 0 means none, and levels 2 and 3 show the same labels.
TEST(PalaceGrid, YearLevelMonthLabelsWithTheLeapMonthOnGreen)
{
    struct Case {
        int level;
        int leapMonth;
        std::vector<int> highlighted;
    };
    // Month 1 lies at 寅 (position 2), so month m at position m + 1.
    const std::vector<Case> cases{{2, 0, {}}, {2, 4, {5}}, {3, 12, {1}}, {3, 1, {2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leapMonth);
        ChartState chart = MakeChart();
        SelectPeriods(chart, c.level, 5, 7, 3);
        chart.selectedYearLeapMonth = static_cast<int16_t>(c.leapMonth);
        const RecordingSurface surface = Paint(chart, MakeSettings());
        const MonthLabels labels = ReadMonthLabels(surface);
        for (int p = 0; p < 12; ++p) EXPECT_EQ(labels.label[p], chart.monthOfPalace[p]) << p;
        EXPECT_EQ(labels.highlightedAt, c.highlighted);
        // Row 257 is the digit row of the bottom cells, 206 + 51. The labels start one pixel
        // higher, so they are not taken for digits here.
        EXPECT_EQ(ReadGlyphs(surface, 0, 240, 257).x, -1) << "no digits at the year level";
    }
}

TEST(PalaceGrid, YearLevelStemsAndBranchesAreMonthsInBlack)
{
    ChartState chart = MakeChart();
    SelectPeriods(chart, 2, 5, 7);
    const RecordingSurface surface = Paint(chart, MakeSettings());
    for (int p = 0; p < 12; ++p) {
        SCOPED_TRACE(p);
        const Point o = cellOrigin[p];
        // The month stems are filled two steps off the palace stems, so a painter still using the
        // natal ones would fail here. The branches equal the natal ones, and there only the black
        // colour shows the difference.
        EXPECT_TRUE(HasText(surface, StemNames[chart.monthStem[p]], o.x + 45, o.y + 33, P::black));
        EXPECT_TRUE(HasText(surface, BranchNames[chart.monthBranch[p]], o.x + 45, o.y + 45, P::black));
    }
}

TEST(PalaceGrid, ZiDouMarkAtEveryLevelAndInBothModes)
{
    for (const int level : {0, 1, 2, 3}) {
        for (const int mode : {1, 0}) {
            SCOPED_TRACE(level * 10 + mode);
            ChartState chart = MakeChart();
            if (level > 0) SelectPeriods(chart, level, 5, 7, 3);
            // Moved away from the fixture's 3, so the mark has to follow the field. It lies at the
            // cell's origin plus (47, 26): 180 + 47 = 227 and 84 + 26 = 110.
            chart.ziDou = 9;  // 酉, origin (180, 84)
            const RecordingSurface surface = Paint(chart, MakeSettings(mode));
            const auto marks = surface.BitmapsAt(BitmapId::ZiDouGlyph, 227, 110);
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0]->rect, (Rect{227, 110, 235, 118}));
            EXPECT_EQ(marks[0]->srcX, 0);
        }
    }
}

TEST(PalaceGrid, SelectedMonthFrameOnlyAtTheMonthLevelInRed)
{
    for (const int mode : {1, 0}) {
        ChartState chart = MakeChart();
        SelectPeriods(chart, 3, 5, 7, 10);  // 戌, origin (180, 145)
        const RecordingSurface surface = Paint(chart, MakeSettings(mode));
        const RecordedItem* frame = surface.FindRect(RecordedKind::FrameRect, Rect{178, 144, 238, 206});
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->colour, P::red);
        // The frame runs along the cell's grid lines, so anything painted after it could break the
        // red outline.
        EXPECT_EQ(surface.IndexOf(frame), surface.Items().size() - 1) << "drawn last";
    }
    ChartState chart = MakeChart();
    // The same month is selected, but at level 2: the level decides about the frame, not the value
    // of selectedMonth.
    SelectPeriods(chart, 2, 5, 7, 10);
    const RecordingSurface surface = Paint(chart, MakeSettings());
    for (const RecordedItem* f : surface.Of(RecordedKind::FrameRect)) EXPECT_NE(f->colour, P::red) << Describe(*f);
}

}  // namespace
}  // namespace twf::test
