// The painter as a whole: the order of its steps, the backgrounds, the pixels it must leave alone,
// the colour-mode rule, missing bitmaps, and charts computed through the recompute cycle.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/place_chart.h"
#include "engine/recompute.h"
#include "painter_fixture.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "support/moments.h"

namespace twf::test {
namespace {

struct NamedChart {
    const char* name;
    ChartState state;
};

// A chart with stars (some transformed) in several palaces and a name, at every level and with a
// palace highlighted.
std::vector<NamedChart> ChartsAtEveryLevel()
{
    ChartState natal = MakeChart();
    natal.personName.assign(u"司馬長長長長長長名字");
    for (int star = 0; star < 17; ++star) Place(natal, star, 11, star == 5 ? 31 : -1);
    for (const int star : {19, 20, 32, 33, 34, 35, 36, 37, 38}) Place(natal, star, 8, star == 19 ? 29 : -1);
    for (const int star : {21, 22, 23, 24}) Place(natal, star, 2);
    natal.ziDou = 11;
    natal.bodyPalace = 11;

    ChartState decade = natal;
    SelectPeriods(decade, 1, 5);
    ChartState year = natal;
    SelectPeriods(year, 2, 5, 7);
    year.selectedYearLeapMonth = 6;
    ChartState month = natal;
    SelectPeriods(month, 3, 5, 7, 11);
    ChartState highlighted = natal;
    highlighted.highlightPalace = 11;
    ChartState highlightedAtMonth = month;
    highlightedAtMonth.highlightPalace = 8;
    ChartState calendarYears = natal;
    calendarYears.showCalendarYears = 1;
    calendarYears.showElements = 1;
    return {{"natal", natal},
            {"decade", decade},
            {"year", year},
            {"month", month},
            {"highlighted", highlighted},
            {"highlighted at month", highlightedAtMonth},
            {"calendar years and elements", calendarYears}};
}

bool Overlaps(Rect a, Rect b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

TEST(ChartPainter, StepsInOrder)
{
    ChartState chart = ChartsAtEveryLevel()[3].state;  // month level: every step draws
    const RecordingSurface surface = Paint(chart, MakeSettings());
    const auto& items = surface.Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, RecordedKind::SetPen);
    EXPECT_EQ(items[0].colour, P::magenta);
    EXPECT_EQ(items[1].kind, RecordedKind::FillRect);
    EXPECT_EQ(items[1].rect, (Rect{0, 0, 240, 21}));
    EXPECT_EQ(items[2].kind, RecordedKind::FillRect);
    EXPECT_EQ(items[2].rect, (Rect{1, 22, 237, 266}));
    for (std::size_t i = 3; i < 9; ++i) EXPECT_EQ(items[i].kind, RecordedKind::FrameRect) << i;
    EXPECT_EQ(items[9].kind, RecordedKind::SetBackgroundMode);
    EXPECT_EQ(items[9].mode, BackgroundMode::Transparent);

    const auto index = [&](const RecordedItem* item) {
        EXPECT_NE(item, nullptr);
        return item == nullptr ? 0 : surface.IndexOf(item);
    };
    const std::size_t firstLabel = index(surface.Of(RecordedKind::CopyBitmap).front());
    const std::size_t ziDou = index(surface.BitmapsAt(BitmapId::ZiDouGlyph, 180 + 47, 206 + 26).front());
    const std::size_t stem = index(surface.TextsAt(121 + 45, 206 + 33).front());
    const std::size_t star = index(surface.FindText(u"火"));
    const std::size_t panel = index(surface.FindRect(RecordedKind::FillRect, kCentreSquare));
    const std::size_t frame = index(surface.FindRect(RecordedKind::FrameRect, Rect{178, 205, 238, 267}));
    EXPECT_LT(9u, firstLabel);
    EXPECT_LT(firstLabel, ziDou);
    EXPECT_LT(ziDou, stem);
    EXPECT_LT(stem, star);
    EXPECT_LT(star, panel);
    EXPECT_LT(panel, frame);
    EXPECT_EQ(frame, items.size() - 1);

    // At the natal level the birth panel comes before the cell labels.
    const RecordingSurface natal = Paint(ChartsAtEveryLevel()[0].state, MakeSettings());
    const std::size_t birthPanel = natal.IndexOf(natal.FindRect(RecordedKind::FillRect, kCentreSquare));
    EXPECT_LT(natal.IndexOf(natal.BitmapsAt(BitmapId::ZiDouGlyph, 180 + 47, 206 + 26).front()), birthPanel);
    EXPECT_LT(birthPanel, natal.IndexOf(natal.TextsAt(121 + 45, 206 + 33).front()));
}

TEST(ChartPainter, StripAndBackgroundByLevel)
{
    for (const NamedChart& c : ChartsAtEveryLevel()) {
        SCOPED_TRACE(c.name);
        for (const int mode : {1, 0}) {
            const RecordingSurface surface = Paint(c.state, MakeSettings(mode));
            const RecordedItem* strip = surface.FindRect(RecordedKind::FillRect, Rect{0, 0, 240, 21});
            const RecordedItem* back = surface.FindRect(RecordedKind::FillRect, Rect{1, 22, 237, 266});
            ASSERT_NE(strip, nullptr);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(strip->colour, P::stripAqua);
            EXPECT_EQ(back->colour, c.state.periodLevel == 0 ? P::white : P::paleYellow);
        }
    }
}

TEST(ChartPainter, LeavesRow21TheOuterColumnsAndTheBottomAlone)
{
    const std::vector<Rect> untouched{{0, 21, 240, 22}, {0, 21, 1, 320}, {238, 21, 240, 320}, {0, 267, 240, 320}};
    for (const NamedChart& c : ChartsAtEveryLevel()) {
        SCOPED_TRACE(c.name);
        for (const int mode : {1, 0}) {
            const RecordingSurface surface = Paint(c.state, MakeSettings(mode));
            std::size_t drawn = 0;
            for (const RecordedItem& item : surface.Items()) {
                const Rect reach = item.Reach();
                if (reach.right <= reach.left) continue;  // a state change
                ++drawn;
                for (const Rect& r : untouched) EXPECT_FALSE(Overlaps(reach, r)) << Describe(item);
            }
            EXPECT_GT(drawn, 100u);
        }
    }
}

TEST(ChartPainter, MonochromeMakesTextsAndGridBlackAndKeepsTheRest)
{
    for (const NamedChart& c : ChartsAtEveryLevel()) {
        SCOPED_TRACE(c.name);
        const RecordingSurface surface = Paint(c.state, MakeSettings(0));
        int inverse = 0;
        for (const RecordedItem* t : surface.Of(RecordedKind::DrawText)) {
            if (t->mode == BackgroundMode::Opaque) {
                ++inverse;
                EXPECT_EQ(t->colour, P::white) << Describe(*t);
                EXPECT_EQ(t->background, P::black) << Describe(*t);
            } else {
                EXPECT_EQ(t->colour, P::black) << Describe(*t);
            }
        }
        EXPECT_EQ(inverse, 1);
        const std::vector<Rgb> fills{P::stripAqua, P::white, P::paleYellow, P::paleCyan, P::paleGreen, P::markYellow};
        for (const RecordedItem* f : surface.Of(RecordedKind::FillRect))
            EXPECT_NE(std::find(fills.begin(), fills.end(), f->colour), fills.end()) << Describe(*f);
        // The grid black, the centre frame grey, the board-mode box and the month frame red.
        for (const RecordedItem* f : surface.Of(RecordedKind::FrameRect)) {
            const bool grid = std::find(gridOutlines.begin(), gridOutlines.end(), f->rect) != gridOutlines.end();
            const Rgb expected = grid ? P::black : f->rect == kCentreSquare ? P::grey : P::red;
            EXPECT_EQ(f->colour, expected) << Describe(*f);
        }
        for (const RecordedItem* l : surface.Of(RecordedKind::LineTo)) EXPECT_EQ(l->colour, P::magenta);
        // The decade digits come from the black set.
        for (const RecordedItem* b : surface.Of(RecordedKind::CopyBitmap))
            EXPECT_FALSE(b->srcX >= GlyphStrip::blueDigitsX && b->srcX < GlyphStrip::blackDigitsX) << Describe(*b);
    }
}

TEST(ChartPainter, MonochromeKeepsTheMarkBoxTheRedBoxAndTheTrineLines)
{
    const RecordingSurface surface = Paint(ChartsAtEveryLevel()[0].state, MakeSettings(0));
    EXPECT_EQ(surface.Of(RecordedKind::LineTo).size(), 4u);
    const RecordedItem* box = surface.FindRect(RecordedKind::FrameRect, Rect{147, 173, 176, 190});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->colour, P::red);
    // 廉貞 (slot 5 of 亥: origin 180, 206, place 197, 230) takes 化忌: its box stays yellow.
    const RecordedItem* mark = surface.FindRect(RecordedKind::FillRect, Rect{197, 244, 208, 255});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->colour, P::markYellow);
}

// Everything but the copies of one bitmap, as text.
std::vector<std::string> AllBut(const RecordingSurface& surface, BitmapId bitmap)
{
    std::vector<std::string> out;
    for (const RecordedItem& item : surface.Items())
        if (item.kind != RecordedKind::CopyBitmap || item.bitmap != bitmap) out.push_back(Describe(item));
    return out;
}

TEST(ChartPainter, MissingBitmapSkipsOnlyItsItems)
{
    for (const NamedChart& c : ChartsAtEveryLevel()) {
        SCOPED_TRACE(c.name);
        for (const BitmapId missing : {BitmapId::GlyphStrip, BitmapId::ZiDouGlyph}) {
            SCOPED_TRACE(static_cast<int>(missing));
            const RecordingSurface whole = Paint(c.state, MakeSettings());
            RecordingSurface without;
            without.FailBitmap(missing);
            PaintChart(without, c.state, MakeSettings());

            EXPECT_EQ(AllBut(without, missing), AllBut(whole, missing));
            std::size_t attempts = 0, otherCopies = 0;
            for (const RecordedItem* b : without.Of(RecordedKind::CopyBitmap)) {
                if (b->bitmap == missing) {
                    EXPECT_FALSE(b->drawn);
                    ++attempts;
                } else {
                    ++otherCopies;
                }
            }
            EXPECT_GT(otherCopies, 0u) << "the other bitmap is still drawn";
            // One failed load ends the strip step; the detail panel's ages try once more.
            EXPECT_LE(attempts, 2u);
        }
    }
}

TEST(ChartPainter, StateOutsideItsRangesReadsNoTablePastItsEnd)
{
    // The all-zero record before the first recompute highlights palace 0.
    const RecordingSurface zero = Paint(ChartState{}, MakeSettings());
    EXPECT_NE(zero.FindRect(RecordedKind::FillRect, kCentreSquare), nullptr);

    ChartState wild = MakeChart();
    wild.lifePalace = 12;
    wild.ziDou = -1;
    wild.boardMode = 5;
    wild.bureau = 9;
    wild.lunarMonth = 13;
    wild.lunarDay = 31;
    wild.yearBranch = 12;
    wild.palaceStem[3] = 10;
    wild.palaceStars[0][0] = 200;
    wild.palaceStarCount[0] = 30;
    wild.stars[0].transformation = 40;
    Place(wild, 0, 1);
    wild.stars[0].transformation = 40;
    const RecordingSurface natal = Paint(wild, MakeSettings());
    EXPECT_TRUE(natal.Of(RecordedKind::LineTo).empty()) << "no trine lines without a life palace";
    for (const RecordedItem* b : natal.Of(RecordedKind::CopyBitmap)) EXPECT_NE(b->bitmap, BitmapId::ZiDouGlyph);
    // Names outside their tables are left out; the rest of the panel stands.
    EXPECT_TRUE(natal.TextsAt(150, 174).empty());          // board mode 5
    EXPECT_TRUE(natal.TextsAt(89, 166).empty());           // bureau 9
    EXPECT_TRUE(natal.TextsAt(165, 96).empty());           // branch 12
    EXPECT_TRUE(natal.TextsAt(152, 84).empty());           // day 31
    EXPECT_TRUE(natal.TextsAt(3 + 45, 145 + 33).empty());  // stem 10 at 卯
    EXPECT_NE(natal.FindText(u"局", 89, 190), nullptr);
    EXPECT_NE(natal.FindRect(RecordedKind::FrameRect, Rect{147, 173, 176, 190}), nullptr);
    // Id 200 is skipped and the count of 30 reads no slot past the seventh; 紫 in 丑 shows its
    // brightness, a transformation outside 化祿..化忌 being none.
    EXPECT_NE(natal.FindText(u"紫", 62 + 43, 206 - 1), nullptr);
    EXPECT_TRUE(HasText(natal, u"◎", 62 + 43, 206 + 11, P::ochre));
    EXPECT_EQ(natal.FindRect(RecordedKind::FillRect, Rect{105, 219, 116, 230}), nullptr);

    wild.periodLevel = 3;
    wild.selectedDecade = 14;
    wild.selectedYear = 20;
    wild.selectedMonth = -4;
    wild.highlightPalace = 12;
    for (int p = 0; p < 12; ++p) wild.monthOfPalace[p] = 13;
    const RecordingSurface month = Paint(wild, MakeSettings());
    EXPECT_EQ(month.FindRect(RecordedKind::FillRect, kCentreSquare), nullptr) << "no palace 12 to detail";
    for (const RecordedItem* f : month.Of(RecordedKind::FrameRect)) EXPECT_NE(f->colour, P::red) << Describe(*f);
}

// -- Charts computed through the recompute cycle ------------------------------------------------

struct RealChart {
    ChartState state;
    ChartSettings settings;
};

RealChart Compute(SystemTime birth, int gender, SystemTime now)
{
    RealChart chart{ChartState{}, MakeSettings()};
    chart.state.birthTime = birth;
    chart.state.gender = static_cast<int16_t>(gender);
    const FixedClock clock(now);
    RecordingMessageBox messages;
    EXPECT_TRUE(Recompute(chart.state, chart.settings, clock, messages, birth));
    EXPECT_EQ(messages.Count(), 0u);
    return chart;
}

TEST(ChartPainterWithRecompute, BirthOf15March1984AtTenInTheMorning)
{
    // Lunar 1984 (甲子), month 2, day 13, 巳 hour. Life palace: from 寅 forward to month 2 (卯),
    // back to the 巳 hour: 戌. Body palace: from 卯 forward to 巳: 申, the 夫妻 palace.
    const RealChart chart = Compute(Moment(1984, 3, 15, 10), 0, Moment(2024, 6, 1, 12));
    ASSERT_EQ(chart.state.lifePalace, 10);
    ASSERT_EQ(chart.state.bodyPalace, 8);
    const RecordingSurface surface = Paint(chart.state, chart.settings);
    ExpectTexts(surface, {
                             {u"新曆1984年", 63, 100, P::blue},
                             {u"3月15日10時", 63, 112, P::blue},
                             {u"甲", 165, 84, P::ochre},
                             {u"子", 165, 96, P::ochre},
                             {u"二", 165, 144, P::ochre},
                             {u"十", 152, 84, P::ochre},
                             {u"三", 152, 96, P::ochre},
                             {u"巳", 152, 120, P::ochre},
                             {u"陽", 152, 144, P::ochre},
                             {u"男", 152, 156, P::ochre},
                             {u"命", 180, 190, P::magenta},
                             {u"妻", 180, 68, P::white},
                             {u"天盤", 150, 174, P::blue},
                         });
    // Every palace shows the first seven entries of its list at the star places.
    for (int p = 0; p < 12; ++p) {
        for (int s = 0; s < std::min<int>(7, chart.state.palaceStarCount[p]); ++s) {
            const int star = chart.state.palaceStars[p][s];
            const Point at{static_cast<int16_t>(cellOrigin[p].x + starSlot[s].x),
                           static_cast<int16_t>(cellOrigin[p].y + starSlot[s].y)};
            EXPECT_TRUE(HasText(surface, StarCatalogue[star].shortName, at.x, at.y, StarColour(star, chart.settings)))
                << "palace " << p << " slot " << s;
        }
    }
    // The trine lines start facing 戌.
    const auto moves = surface.Of(RecordedKind::MoveTo);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->x, 177);
    EXPECT_EQ(moves[0]->y, 174);
}

TEST(ChartPainterWithRecompute, EveryLevelStaysInsideTheChart)
{
    RealChart chart = Compute(Moment(1990, 11, 2, 23, 30), 1, Moment(2025, 2, 10, 9));
    const std::vector<Rect> untouched{{0, 21, 240, 22}, {0, 21, 1, 320}, {238, 21, 240, 320}, {0, 267, 240, 320}};
    auto check = [&](const char* label) {
        SCOPED_TRACE(label);
        const RecordingSurface surface = Paint(chart.state, chart.settings);
        for (const RecordedItem& item : surface.Items())
            for (const Rect& r : untouched) EXPECT_FALSE(Overlaps(item.Reach(), r)) << Describe(item);
        return surface;
    };
    check("natal");
    ChartState& s = chart.state;
    s.periodLevel = 1;
    s.selectedDecade = s.lifePalace;
    ComputeDecadeYears(s);
    const RecordingSurface decade = check("decade");
    const auto heading = decade.TextsAt(65, 85);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0]->text.substr(0, 2), u"大限");
    int year = 0;
    while (s.decadeYear[year] < 0) ++year;
    s.periodLevel = 2;
    s.selectedYear = static_cast<int16_t>(year);
    ComputeYearMonths(s);
    PlaceYearSeries(s);
    check("year");
    s.periodLevel = 3;
    s.selectedMonth = static_cast<int16_t>(Wrap12(year + 3));
    const RecordingSurface month = check("month");
    EXPECT_NE(month.FindRect(RecordedKind::FrameRect, Rect{static_cast<int16_t>(cellOrigin[s.selectedMonth].x - 2),
                                                           static_cast<int16_t>(cellOrigin[s.selectedMonth].y - 1),
                                                           static_cast<int16_t>(cellOrigin[s.selectedMonth].x + 58),
                                                           static_cast<int16_t>(cellOrigin[s.selectedMonth].y + 61)}),
              nullptr);
    s.highlightPalace = s.bodyPalace;
    const RecordingSurface detail = check("detail");
    EXPECT_NE(detail.FindText(u"身", 142, 170), nullptr);
}

}  // namespace
}  // namespace twf::test
