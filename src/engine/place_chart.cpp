// PlaceChart: the whole chart from the calendar fields of the birth, in a fixed order. The order
// of the star steps is also the order of each palace's list.

#include "engine/place_chart.h"

#include "engine/chart_steps.h"
#include "engine/star_placer.h"

namespace twf {

void PlaceChart(ChartState& state, const ChartSettings& settings, MessageBox& messages) noexcept
{
    state.periodLevel = 0;
    state.highlightPalace = -1;
    state.selectedDecade = -1;
    state.selectedYear = -1;
    for (auto& list : state.palaceStars) list.fill(-1);
    state.palaceStarCount.fill(0);

    PlaceYearFrame(state);
    const int16_t month = PlaceEffectiveMonth(state, settings, messages);
    PlacePalaces(state, month);
    PlaceDecades(state, settings);
    PlaceMinorLimits(state);
    StarPlacer place(state, settings);
    PlaceMainStars(place, ZiWeiPosition(state.bureau, state.lunarDay));
    PlaceOtherStars(place, state, settings, month);
    PlaceLifeStages(state);
    PlaceYearSeries(state);
    PlaceBoshiSeries(state);
}

}  // namespace twf
