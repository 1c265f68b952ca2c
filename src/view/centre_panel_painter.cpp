#include "view/centre_panel_painter.h"

#include "model/lunar_day_name.h"
#include "model/vocabulary.h"
#include "settings/settings_model.h"
#include "view/glyph_strip.h"
#include "view/paint_helpers.h"
#include "view/palace_grid_painter.h"
#include "view/star_marks.h"

namespace twf {

namespace {

constexpr Text kBlank = u"　";
constexpr int kLine = 12;    // line pitch of stacked characters
constexpr int kColumn = 13;  // column pitch of the detail panel's stars

void OpenPanel(Surface& surface, Rgb fill, const ChartBrushes& brushes)
{
    surface.FillRect(kCentreSquare, fill);
    surface.FrameRect(kCentreSquare, brushes.grid);
}

// Stem and branch name of a position, after a heading: "大限甲子".
ComposedText<32> Heading(Text title, Text stem, Text branch)
{
    ComposedText<32> text;
    text << title << stem << branch;
    return text;
}

// -- Birth panel ------------------------------------------------------------------------------

void DrawTrineLines(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    if (settings.trineLines != 0 || !IsPosition(state.lifePalace)) return;
    const auto& pts = trinePoints[state.lifePalace];
    surface.MoveTo(pts[0].x, pts[0].y);
    surface.LineTo(pts[1].x, pts[1].y);
    surface.LineTo(pts[2].x, pts[2].y);
    surface.LineTo(pts[0].x, pts[0].y);
    surface.LineTo(pts[3].x, pts[3].y);
}

void DrawBoardMode(Surface& surface, const ChartState& state, const ChartSettings& settings,
                   const ChartBrushes& brushes)
{
    PutText(surface, NameAt(BoardModeNames, state.boardMode), 150, 174, Ink(Palette::blue, settings));
    surface.FrameRect(Rect{147, 173, 176, 190}, brushes.red);
}

// Two columns read top to bottom: x 165 year, leap, month; x 152 day, hour, yin or yang, gender.
void DrawLunarDate(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb ochre = Ink(Palette::ochre, settings);
    const TwoCharacters month = LunarMonthCharacters(state.lunarMonth);
    const LunarDayName day = NameOfLunarDay(state.lunarDay);
    const std::array<Text, 7> yearColumn{StemName(state.yearStem),
                                         BranchName(state.yearBranch),
                                         u"年",
                                         state.lunarLeap != 0 ? u"閏" : kBlank,
                                         month.first,
                                         month.second,
                                         u"月"};
    const std::array<Text, 7> dayColumn{day.tens,
                                        day.units,
                                        u"日",
                                        BranchName(state.hourPillarBranch),
                                        u"時",
                                        state.yearStem % 2 != 0 ? u"陰" : u"陽",
                                        state.gender == 1 ? u"女" : u"男"};
    for (int i = 0; i < 7; ++i) {
        PutText(surface, yearColumn[i], 165, 84 + kLine * i, ochre);
        PutText(surface, dayColumn[i], 152, 84 + kLine * i, ochre);
    }
}

void DrawGregorian(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb blue = Ink(Palette::blue, settings);
    const SystemTime& t = ChartMoment(state);
    ComposedText<16> year;
    year << u"新曆" << t.year << u"年";
    ComposedText<16> rest;
    rest << t.month << u"月" << t.day << u"日" << t.hour << u"時";
    PutText(surface, year.view(), 63, 100, blue);
    PutText(surface, rest.view(), 63, 112, blue);
}

// Hour, day, month, year from the left, so that from the right they read year to hour.
void DrawPillars(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb green = Ink(Palette::green, settings);
    ComposedText<8> stems;
    stems << StemName(state.hourPillarStem) << StemName(state.dayPillarStem) << StemName(state.monthPillarStem)
          << StemName(state.yearPillarStem);
    ComposedText<8> branches;
    branches << BranchName(state.hourPillarBranch) << BranchName(state.dayPillarBranch)
             << BranchName(state.monthPillarBranch) << BranchName(state.yearPillarBranch);
    PutText(surface, stems.view(), 63, 126, green);
    PutText(surface, branches.view(), 63, 138, green);
}

void DrawBureau(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb blue = Ink(Palette::blue, settings);
    PutText(surface, NameAt(BureauElementNames, state.bureau), 89, 166, blue);
    PutText(surface, NameAt(BureauNumberNames, state.bureau), 89, 178, blue);
    PutText(surface, u"局", 89, 190, blue);
}

// Body master by the birth-year branch; life master by it or by the life palace's branch.
void DrawMasters(Surface& surface, const ChartState& state, const ChartSettings& settings)
{
    const Rgb black = Palette::black;
    const int variant = settings.bodyMasterRule == 1 ? 1 : 0;
    const int lifeBranch = settings.lifeMasterRule == 1
                               ? (IsPosition(state.lifePalace) ? BranchOfPosition(state.lifePalace) : -1)
                               : state.yearBranch;
    ComposedText<4> first;
    first << NameAt(BodyMasterFirst[variant], state.yearBranch) << NameAt(LifeMasterFirst, lifeBranch);
    ComposedText<4> second;
    second << NameAt(BodyMasterSecond, state.yearBranch) << NameAt(LifeMasterSecond, lifeBranch);
    PutText(surface, u"身命", 63, 154, black);
    PutText(surface, u"主主", 63, 166, black);
    PutText(surface, first.view(), 63, 178, black);
    PutText(surface, second.view(), 63, 190, black);
}

// This year's minor limit, decade and flowing year, and the age; only for an age inside the
// twelve decades.
void DrawThisYear(Surface& surface, const ChartState& state)
{
    if (!IsPosition(state.lifePalace)) return;
    if (state.age <= 0 || state.age > state.decadeStart[state.lifePalace] + 119) return;
    const Rgb black = Palette::black;
    const bool inDecade = IsPosition(state.currentDecade);
    ComposedText<4> stems;
    stems << StemName(At(state.palaceStem, state.minorLimitPalace))
          << (inDecade ? StemName(state.palaceStem[state.currentDecade]) : kBlank) << StemName(state.currentYearStem);
    ComposedText<4> branches;
    branches << PositionBranchName(state.minorLimitPalace)
             << (inDecade ? PositionBranchName(state.currentDecade) : kBlank) << BranchName(state.currentYearBranch);
    ComposedText<8> age;
    age << state.age << u"歲";
    PutText(surface, u"小大流", 103, 154, black);
    PutText(surface, u"限限年", 103, 166, black);
    PutText(surface, stems.view(), 103, 178, black);
    PutText(surface, branches.view(), 103, 190, black);
    PutText(surface, age.view(), Rect{143, 190, 176, 204}, TextAlign::Right, black);
}

// -- Period panel -----------------------------------------------------------------------------

// "本命甲子：廉破武陽" and the like.
void DrawTransformationLine(Surface& surface, Text title, int stem, int branch, int y, Rgb colour,
                            const ChartSettings& settings)
{
    ComposedText<32> text = Heading(title, StemName(stem), BranchName(branch));
    text << u"：" << FourTransformationText(settings, stem).view();
    PutText(surface, text.view(), 65, y, colour);
}

// -- Palace detail panel ----------------------------------------------------------------------

void PutMark(Surface& surface, const StarMark& mark, int x, int y) { PutText(surface, mark.text, x, y, mark.colour); }

void DrawMarkedStar(Surface& surface, int star, int x, int palace, const ChartState& state,
                    const ChartSettings& settings)
{
    const StarInfo& info = StarCatalogue[star];
    const Rgb colour = StarColour(star, settings);
    PutText(surface, info.fullFirst, x, 83, colour);
    PutText(surface, info.fullSecond, x, 95, colour);
    PutMark(surface, NatureMark(star, palace, state, settings), x, 107);
    const int t = state.stars[star].transformation;
    if (!IsTransformation(t)) return;
    surface.FillRect(Rect{I16(x), 121, I16(x + 11), 132}, Palette::markYellow);
    PutText(surface, StarCatalogue[t].shortName, x, 119, Ink(Palette::red, settings));
    PutMark(surface, NatureMark(t, palace, state, settings), x, 131);
}

void DrawSeriesStar(Surface& surface, int star, int x, Rgb colour)
{
    if (!IsStar(star)) return;
    PutText(surface, StarCatalogue[star].fullFirst, x, 170, colour);
    PutText(surface, StarCatalogue[star].fullSecond, x, 182, colour);
}

}  // namespace

CentrePanel ChooseCentrePanel(const ChartState& state)
{
    if (state.highlightPalace >= 0)
        return IsPosition(state.highlightPalace) ? CentrePanel::PalaceDetail : CentrePanel::None;
    switch (state.periodLevel) {
        case 0:
            return CentrePanel::Birth;
        case 1:
            return state.selectedDecade >= 0 ? CentrePanel::Period : CentrePanel::None;
        case 2:
            return state.selectedYear >= 0 ? CentrePanel::Period : CentrePanel::None;
        case 3:
            return CentrePanel::Period;
        default:
            return CentrePanel::None;
    }
}

TwoCharacters LunarMonthCharacters(int month)
{
    if (month > 10) return {u"十", NameAt(Numerals, month - 10)};
    return {kBlank, month == 10 ? Text{u"十"} : NameAt(Numerals, month)};
}

ComposedText<8> FourTransformationText(const ChartSettings& settings, int stem)
{
    ComposedText<8> text;
    if (stem < 0 || stem >= kStemCount) return text;
    for (const int16_t star : settings.fourTransformations[stem])
        if (IsStar(star)) text << StarCatalogue[star].shortName;
    return text;
}

void DrawBirthPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                    const ChartBrushes& brushes)
{
    OpenPanel(surface, Palette::paleCyan, brushes);
    DrawTrineLines(surface, state, settings);
    DrawBoardMode(surface, state, settings, brushes);
    DrawLunarDate(surface, state, settings);
    if (!state.personName.empty())
        PutTypedText(surface, state.personName.view(), Rect{63, 84, 134, 320}, TextAlign::Left, Palette::black);
    DrawGregorian(surface, state, settings);
    DrawPillars(surface, state, settings);
    DrawBureau(surface, state, settings);
    DrawMasters(surface, state, settings);
    DrawThisYear(surface, state);
}

void DrawPeriodPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                     const ChartBrushes& brushes)
{
    OpenPanel(surface, Palette::paleCyan, brushes);
    DrawTransformationLine(surface, u"本命", state.yearStem, state.yearBranch, 149, Ink(Palette::magenta, settings),
                           settings);

    const int sd = state.selectedDecade;
    if (IsPosition(sd)) {
        const Rgb blue = Ink(Palette::blue, settings);
        const int stem = state.palaceStem[sd];
        const int branch = BranchOfPosition(sd);
        PutText(surface, Heading(u"大限", StemName(stem), BranchName(branch)).view(), 65, 85, blue);
        DrawTransformationLine(surface, u"大限", stem, branch, 162, blue, settings);
        const int start = state.decadeStart[sd];
        ComposedText<16> ages;
        ages << start << u"-" << start + 9 << u"歲";
        PutText(surface, ages.view(), Rect{116, 85, 176, 99}, TextAlign::Right, blue);
        ComposedText<16> years;
        years << start + state.lunarYear - 1 << u"-" << start + state.lunarYear + 8 << u"年";
        PutText(surface, years.view(), Rect{63, 97, 176, 111}, TextAlign::Right, blue);
    }

    const int sy = state.selectedYear;
    const bool yearShown = (state.periodLevel == 2 && sy >= 0) || state.periodLevel == 3;
    if (yearShown && IsPosition(sy)) {
        const Rgb black = Palette::black;
        const int stem = state.decadeYearStem[sy];
        const int branch = state.decadeYearBranch[sy];
        PutText(surface, Heading(u"流年", StemName(stem), BranchName(branch)).view(), 65, 110, black);
        DrawTransformationLine(surface, u"流年", stem, branch, 175, black, settings);
        ComposedText<8> age;
        age << state.decadeYearAge[sy] << u"歲";
        PutText(surface, age.view(), Rect{116, 110, 176, 124}, TextAlign::Right, black);
        ComposedText<8> year;
        year << state.decadeYear[sy] << u"年";
        PutText(surface, year.view(), Rect{63, 122, 176, 136}, TextAlign::Right, black);
    }

    const int sm = state.selectedMonth;
    if (state.periodLevel == 3 && IsPosition(sm))
        DrawTransformationLine(surface, u"流月", state.monthStem[sm], state.monthBranch[sm], 188,
                               Ink(Palette::green, settings), settings);
}

void DrawPalaceDetailPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                           const ChartBrushes& brushes)
{
    const int s = state.highlightPalace;
    if (!IsPosition(s)) return;
    OpenPanel(surface, Palette::paleGreen, brushes);

    const Rgb magenta = Ink(Palette::magenta, settings);
    PutText(surface, PositionBranchName(s), 166, 182, Ink(Palette::green, settings));
    PutText(surface, StemName(state.palaceStem[s]), 166, 170, Ink(Palette::blue, settings));
    PutText(surface, NameAt(PalaceRoleFullFirst, state.palaceRole[s]), 154, 170, magenta);
    PutText(surface, NameAt(PalaceRoleFullSecond, state.palaceRole[s]), 154, 182, magenta);
    if (s == state.bodyPalace) {
        PutText(surface, u"身", 142, 170, magenta);
        PutText(surface, u"宮", 142, 182, magenta);
    }
    if (s == state.ziDou) {
        PutText(surface, u"子", 62, 144, magenta);
        PutText(surface, u"斗", 62, 156, magenta);
    }

    PutText(surface, DecadeText(state, s).view(), Rect{98, 170, 142, 184}, TextAlign::Centre, Palette::black);

    // Stars 0..8 with full names and marks, 9..16 with full names only; right to left.
    const int count = state.palaceStarCount[s];
    for (int j = 0; j < kPalaceSlots && j < count; ++j) {
        const int star = state.palaceStars[s][j];
        if (!IsStar(star)) continue;
        if (j < 9) {
            DrawMarkedStar(surface, star, 166 - kColumn * j, s, state, settings);
        } else {
            const int x = 166 - kColumn * (j - 9);
            const Rgb colour = StarColour(star, settings);
            PutText(surface, StarCatalogue[star].fullFirst, x, 144, colour);
            PutText(surface, StarCatalogue[star].fullSecond, x, 156, colour);
        }
    }

    if (IsStar(state.stageAt[s]))
        PutText(surface, StarCatalogue[state.stageAt[s]].shortName, Rect{98, 182, 142, 196}, TextAlign::Centre,
                Ink(Palette::ochre, settings));
    const Rgb green = Ink(Palette::green, settings);
    DrawSeriesStar(surface, state.suijianAt[s], 74, green);
    DrawSeriesStar(surface, state.jiangxingAt[s], 86, green);
    DrawSeriesStar(surface, state.boshiAt[s], 62, green);

    // Eight minor-limit ages twelve apart, each followed by a blank that leaves a gap.
    ComposedText<48> ages;
    for (int k = 0; k < 8; ++k) ages << state.minorLimitAge[s] + 12 * k << u" ";
    DrawGlyphDigits(surface, ages.view(), 62, 197, DigitSet::Black, true);
}

}  // namespace twf
