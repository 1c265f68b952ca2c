#include "view/palace_grid_painter.h"

#include "model/vocabulary.h"
#include "settings/settings_model.h"
#include "view/chart_geometry.h"
#include "view/glyph_strip.h"
#include "view/paint_helpers.h"
#include "view/star_marks.h"

namespace twf {

namespace {

constexpr Point Offset(Point origin, Point d) { return {I16(origin.x + d.x), I16(origin.y + d.y)}; }

// A digit strip is centred over the seven glyph widths from x + 11 (the division truncates).
bool DrawDigitStrip(Surface& surface, std::u16string_view text, Point origin, DigitSet set)
{
    const int n = static_cast<int>(text.size());
    const int x = origin.x + CellItems::digitStripX + ((CellItems::digitStripGlyphs - n) * GlyphStrip::digitWidth) / 2;
    return DrawGlyphDigits(surface, text, x, origin.y + CellItems::digitStripY, set);
}

// Month label m over its green highlight when m is the year's leap month.
bool DrawMonthLabel(Surface& surface, int month, bool leap, Point origin)
{
    const Point at = Offset(origin, CellItems::monthLabel);
    if (leap && !surface.CopyBitmapAnd(BitmapId::GlyphStrip, GlyphStrip::highlightX, 0, GlyphStrip::monthLabelWidth,
                                       GlyphStrip::monthLabelHeight, at.x, at.y))
        return false;
    return surface.CopyBitmapAnd(BitmapId::GlyphStrip, GlyphStrip::monthLabelX + GlyphStrip::monthLabelWidth * month, 0,
                                 GlyphStrip::monthLabelWidth, GlyphStrip::monthLabelHeight, at.x, at.y);
}

void DrawStemAndBranch(Surface& surface, Text stem, Text branch, Point origin, Rgb stemColour, Rgb branchColour)
{
    const Point b = Offset(origin, CellItems::branch);
    const Point s = Offset(origin, CellItems::stem);
    PutText(surface, branch, b.x, b.y, branchColour);
    PutText(surface, stem, s.x, s.y, stemColour);
}

// The mark under a star in its cell: the transformation on mark yellow, else the brightness; or
// the element when elements are shown.
void DrawCellMark(Surface& surface, int star, int position, Point at, const ChartState& state,
                  const ChartSettings& settings)
{
    const int markY = at.y + CellItems::markDy;
    if (state.showElements != 0) {
        const StarMark mark = ElementMark(star, settings);
        PutText(surface, mark.text, at.x, markY, mark.colour);
        return;
    }
    const int t = state.stars[star].transformation;
    if (IsTransformation(t)) {
        surface.FillRect(Rect{at.x, I16(at.y + CellItems::boxTop), I16(at.x + CellItems::boxSize),
                              I16(at.y + CellItems::boxTop + CellItems::boxSize)},
                         Palette::markYellow);
        PutText(surface, StarCatalogue[t].shortName, at.x, markY, Ink(Palette::red, settings));
        return;
    }
    const StarMark mark = BrightnessMark(star, position, settings);
    PutText(surface, mark.text, at.x, markY, mark.colour);
}

}  // namespace

ComposedText<16> DecadeText(const ChartState& state, int p)
{
    ComposedText<16> text;
    if (!IsPosition(p)) return text;
    const int start = state.decadeStart[p];
    if (state.showCalendarYears != 0)
        text << start + state.lunarYear - 1 << u"-";
    else
        text << start << u"-" << start + 9;
    return text;
}

void DrawPalaceGrid(Surface& surface, const ChartSettings& settings, const ChartBrushes& brushes)
{
    const Rgb colour = brushes.GridLines(settings);
    for (const Rect& r : gridOutlines) surface.FrameRect(r, colour);
}

void DrawCellStrips(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const DigitSet decadeSet = settings.colourMode != 0 ? DigitSet::Blue : DigitSet::Black;
    for (int p = 0; p < kPalaceCount; ++p) {
        const Point origin = cellOrigin[p];
        bool loaded = true;
        if (state.periodLevel == 0) {
            loaded = DrawDigitStrip(surface, DecadeText(state, p).view(), origin, DigitSet::Black);
        } else if (state.periodLevel == 1) {
            if (state.decadeYear[p] < 0) continue;
            ComposedText<8> text;
            text << (state.showCalendarYears != 0 ? state.decadeYear[p] : state.decadeYearAge[p]);
            loaded = DrawDigitStrip(surface, text.view(), origin, decadeSet);
        } else if (state.periodLevel == 2 || state.periodLevel == 3) {
            const int month = state.monthOfPalace[p];
            if (month < 0 || month >= kPalaceCount) continue;
            loaded = DrawMonthLabel(surface, month, month == state.selectedYearLeapMonth - 1, origin);
        }
        if (!loaded) return;  // the strip bitmap is missing: none of its items can be drawn
    }
}

void DrawZiDouMark(Surface& surface, const ChartState& state)
{
    if (!IsPosition(state.ziDou)) return;
    const Point at = Offset(cellOrigin[state.ziDou], CellItems::ziDouMark);
    surface.CopyBitmapAnd(BitmapId::ZiDouGlyph, 0, 0, ZiDouGlyph::size, ZiDouGlyph::size, at.x, at.y);
}

void DrawCellLabels(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb stemColour = Ink(Palette::blue, settings);
    const Rgb branchColour = Ink(Palette::green, settings);
    const Rgb nameColour = Ink(Palette::magenta, settings);
    for (int i = 0; i < kPalaceCount; ++i) {
        const Point origin = cellOrigin[i];
        switch (state.periodLevel) {
            case 0:
                DrawStemAndBranch(surface, StemName(state.palaceStem[i]), PositionBranchName(i), origin, stemColour,
                                  branchColour);
                break;
            case 1:
                if (state.decadeYear[i] >= 0)
                    DrawStemAndBranch(surface, StemName(state.decadeYearStem[i]), PositionBranchName(i), origin,
                                      stemColour, branchColour);
                break;
            case 2:
            case 3:
                DrawStemAndBranch(surface, StemName(state.monthStem[i]), BranchName(state.monthBranch[i]), origin,
                                  Palette::black, Palette::black);
                break;
            default:
                break;
        }

        if (!IsPosition(state.lifePalace)) continue;
        const int q = Wrap12(state.lifePalace + i);
        const Point at = Offset(cellOrigin[q], CellItems::palaceName);
        if (q != state.bodyPalace) {
            PutText(surface, PalaceRoleShort[i], at.x, at.y, nameColour);
            continue;
        }
        // The body palace's name: white on magenta (on black in monochrome).
        surface.SetBackgroundMode(BackgroundMode::Opaque);
        surface.SetBackgroundColour(settings.colourMode != 0 ? Palette::magenta : Palette::black);
        PutText(surface, PalaceRoleShort[i], at.x, at.y, Palette::white);
        surface.SetBackgroundColour(Palette::white);
        surface.SetTextColour(nameColour);
        surface.SetBackgroundMode(BackgroundMode::Transparent);
    }
}

void DrawCellStars(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    for (int p = 0; p < kPalaceCount; ++p) {
        const Point origin = cellOrigin[p];
        for (int s = 0; s < static_cast<int>(starSlot.size()) && s < state.palaceStarCount[p]; ++s) {
            const int star = state.palaceStars[p][s];
            if (!IsStar(star)) continue;
            const Point at = Offset(origin, starSlot[s]);
            PutText(surface, StarCatalogue[star].shortName, at.x, at.y, StarColour(star, settings));
            if (s < CellItems::markedSlots) DrawCellMark(surface, star, p, at, state, settings);
        }
    }
}

void DrawSelectedMonthFrame(Surface& surface, const ChartState& state, const ChartBrushes& brushes)
{
    if (state.periodLevel != 3 || !IsPosition(state.selectedMonth)) return;
    const Point o = cellOrigin[state.selectedMonth];
    const Rect f = CellItems::monthFrame;
    surface.FrameRect(Rect{I16(o.x + f.left), I16(o.y + f.top), I16(o.x + f.right), I16(o.y + f.bottom)}, brushes.red);
}

}  // namespace twf
