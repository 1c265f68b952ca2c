#pragma once
// Hand-built charts and settings for the painter tests, and readers of what a recording surface
// holds (texts by place, digit-glyph strips decoded back to text).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"
#include "platform/recording_surface.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "view/chart_geometry.h"
#include "view/chart_painter.h"
#include "view/chart_palette.h"
#include "view/glyph_strip.h"

namespace twf::test {

using P = Palette;

// The built-in options (中州), all minor stars, default symbols, colour mode.
inline ChartSettings MakeSettings(int colourMode = 1)
{
    ChartSettings settings;
    UnpackOptions(ZhongzhouDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    settings.colourMode = static_cast<int16_t>(colourMode);
    ApplySettings(settings);
    return settings;
}

// A chart of a 甲子 year (lunar 1984, month 2, day 13, 巳 hour), male, life palace 寅, body palace
// 午, 水二局, decades forward from the life palace, age 41 in a 甲辰 present year, at the natal
// level with no stars placed yet.
inline ChartState MakeChart()
{
    ChartState s;
    s.birthTime.year = 1984;
    s.birthTime.month = 3;
    s.birthTime.day = 15;
    s.birthTime.hour = 10;
    s.gender = 0;
    s.boardMode = 0;
    s.lunarYear = 1984;
    s.lunarMonth = 2;
    s.lunarDay = 13;
    s.lunarLeap = 0;
    s.hourPosition = 5;
    s.hourPillarStem = 3, s.hourPillarBranch = 9;    // 癸巳
    s.dayPillarStem = 1, s.dayPillarBranch = 5;      // 辛丑
    s.monthPillarStem = 7, s.monthPillarBranch = 7;  // 丁卯
    s.yearPillarStem = 4, s.yearPillarBranch = 4;    // 甲子
    s.currentLunarYear = 2024;
    s.currentYearStem = 4;    // 甲
    s.currentYearBranch = 8;  // 辰
    s.yearStem = 4;
    s.yearBranch = 4;
    s.forward = 1;
    s.lifePalace = 2;
    s.bodyPalace = 6;
    s.ziDou = 3;
    s.bureau = 0;
    s.age = 41;
    for (int p = 0; p < kPalaceCount; ++p) {
        s.palaceStem[p] = StemOf(p + 2);
        s.palaceRole[p] = Wrap12(p - s.lifePalace);
        s.decadeStart[Wrap12(s.lifePalace + p)] = static_cast<int16_t>(2 + 10 * p);
        s.minorLimitAge[p] = static_cast<int16_t>(p + 1);
        s.stageAt[p] = static_cast<int16_t>(71 + p);
        s.boshiAt[p] = static_cast<int16_t>(83 + p);
        s.jiangxingAt[p] = static_cast<int16_t>(95 + p);
        s.suijianAt[p] = static_cast<int16_t>(107 + p);
        s.palaceStars[p].fill(-1);
        s.palaceStarCount[p] = 0;
        s.decadeYear[p] = -1;
    }
    for (StarPlacement& star : s.stars) star = {-1, -1};
    s.currentDecade = 5;  // ages 32..41
    s.minorLimitPalace = 7;
    s.periodLevel = 0;
    s.highlightPalace = -1;
    s.selectedDecade = -1;
    s.selectedYear = -1;
    s.selectedMonth = 0;
    return s;
}

// Appends `star` to the list of palace p, with a transformation (28..31) or none.
inline void Place(ChartState& s, int star, int p, int transformation = -1)
{
    s.palaceStars[p][s.palaceStarCount[p]++] = static_cast<int16_t>(star);
    s.stars[star] = {static_cast<int16_t>(p), static_cast<int16_t>(transformation)};
}

// Selects the decade at position sd with its ten years, the year at sy and, at level 3, the
// month at sm; fills the period arrays the way the engine would.
inline void SelectPeriods(ChartState& s, int level, int sd, int sy = -1, int sm = -1)
{
    s.periodLevel = static_cast<int16_t>(level);
    s.selectedDecade = static_cast<int16_t>(sd);
    s.selectedYear = static_cast<int16_t>(sy);
    s.selectedMonth = static_cast<int16_t>(sm < 0 ? 0 : sm);
    const int start = s.decadeStart[sd];
    for (int p = 0; p < kPalaceCount; ++p) {
        // The year of branch p within the decade, or none for the two positions it misses.
        const int firstYear = s.lunarYear + start - 1;
        const int offset = Wrap12(p - PositionOfBranch(BranchOf(firstYear)));
        const bool inDecade = offset < 10;
        s.decadeYear[p] = static_cast<int16_t>(inDecade ? firstYear + offset : -1);
        s.decadeYearAge[p] = static_cast<int16_t>(inDecade ? start + offset : 0);
        s.decadeYearStem[p] = StemOf(firstYear + offset);
        s.decadeYearBranch[p] = BranchOf(firstYear + offset);
        s.monthOfPalace[p] = Wrap12(p - 2);  // month 1 at 寅
        s.monthStem[p] = StemOf(p + 4);
        s.monthBranch[p] = BranchOfPosition(p);
    }
}

inline std::u16string Str(std::u16string_view v) { return std::u16string(v); }

inline ::testing::AssertionResult HasText(const RecordingSurface& surface, std::u16string_view text, int x, int y,
                                          Rgb colour)
{
    const RecordedItem* item = surface.FindText(text, x, y);
    if (item == nullptr) {
        std::string at;
        for (const RecordedItem* other : surface.TextsAt(x, y)) at += "\n  there instead: " + Describe(*other);
        return ::testing::AssertionFailure() << "no text " << ToUtf8(text) << " at (" << x << ',' << y << ')' << at;
    }
    if (!(item->colour == colour))
        return ::testing::AssertionFailure() << Describe(*item) << ", expected colour (" << int{colour.r} << ','
                                             << int{colour.g} << ',' << int{colour.b} << ')';
    return ::testing::AssertionSuccess();
}

struct ExpectedText {
    std::u16string_view text;
    int x, y;
    Rgb colour;
};

inline void ExpectTexts(const RecordingSurface& surface, const std::vector<ExpectedText>& expected)
{
    for (const ExpectedText& e : expected) EXPECT_TRUE(HasText(surface, e.text, e.x, e.y, e.colour));
}

// The digit glyphs copied on row y from x on, decoded back to text ("2-11"), with their set.
struct GlyphRun {
    int x = -1;
    std::string text;
    DigitSet set = DigitSet::Black;
    friend bool operator==(const GlyphRun&, const GlyphRun&) = default;
    friend void PrintTo(const GlyphRun& run, std::ostream* os)
    {
        *os << '"' << run.text << "\" at x " << run.x << (run.set == DigitSet::Blue ? " blue" : " black");
    }
};

// The glyphs whose destination lies in [x0, x1) on row y, left to right; a gap of one glyph
// width or more is read as a blank.
inline GlyphRun ReadGlyphs(const RecordingSurface& surface, int x0, int x1, int y)
{
    GlyphRun run;
    int nextX = -1;
    for (const RecordedItem* item : surface.Of(RecordedKind::CopyBitmap)) {
        if (!item->drawn || item->bitmap != BitmapId::GlyphStrip || item->rect.top != y) continue;
        if (item->rect.left < x0 || item->rect.left >= x1 || item->srcX < GlyphStrip::blueDigitsX) continue;
        const bool blue = item->srcX < GlyphStrip::blackDigitsX;
        const int glyph = (item->srcX - (blue ? GlyphStrip::blueDigitsX : GlyphStrip::blackDigitsX)) / 5;
        if (run.x < 0) {
            run.x = item->rect.left;
            run.set = blue ? DigitSet::Blue : DigitSet::Black;
        } else {
            for (int gap = nextX; gap < item->rect.left; gap += 5) run.text += ' ';
        }
        run.text += glyph == 10 ? '-' : static_cast<char>('0' + glyph);
        nextX = item->rect.left + 5;
    }
    return run;
}

// The digit strip of the cell at position p.
inline GlyphRun CellStrip(const RecordingSurface& surface, int p)
{
    const Point o = cellOrigin[p];
    return ReadGlyphs(surface, o.x, o.x + 59, o.y + 51);
}

inline RecordingSurface Paint(const ChartState& state, const ChartSettings& settings)
{
    RecordingSurface surface;
    PaintChart(surface, state, settings);
    return surface;
}

}  // namespace twf::test
