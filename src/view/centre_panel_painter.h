#pragma once
// The centre panel inside the grid: the birth panel at the natal level, the period panel when a
// period is selected, the palace detail panel when a palace is highlighted.

#include <array>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"
#include "platform/surface.h"
#include "view/chart_geometry.h"
#include "view/chart_palette.h"
#include "view/composed_text.h"

namespace twf {

enum class CentrePanel : int16_t { None, Birth, Period, PalaceDetail };

// The panel the selection calls for.
CentrePanel ChooseCentrePanel(const ChartState& state);

// Four points per position on the edge of the centre square: facing the palace itself, its two
// trine palaces (+8 and +4) and the opposite palace (+6).
extern const std::array<std::array<Point, 4>, 12> trinePoints;

// A lunar month written as two characters, one above the other (a day: NameOfLunarDay).
struct TwoCharacters {
    Text first, second;
};
TwoCharacters LunarMonthCharacters(int month);  // 10 → 　十, 11 → 十一

// The short names of the stars taking 化祿, 化權, 化科 and 化忌 under `stem`.
ComposedText<8> FourTransformationText(const ChartSettings& settings, int stem);

void DrawBirthPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                    const ChartBrushes& brushes);
void DrawPeriodPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                     const ChartBrushes& brushes);
void DrawPalaceDetailPanel(Surface& surface, const ChartState& state, const ChartSettings& settings,
                           const ChartBrushes& brushes);

}  // namespace twf
