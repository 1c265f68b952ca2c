// Star placement and the fourteen main stars.

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/four_transformations.h"
#include "engine/place_chart.h"
#include "model/vocabulary.h"

namespace twf {

void PlaceStar(ChartState& state, const ChartSettings& settings, int id, int p) noexcept
{
    if (id < 0 || id > star::LastPlaceable || p < 0 || p >= kPalaceCount) return;
    if (IsTransformation(id)) return;
    if (id >= kFirstMinorStar && settings.showStar[static_cast<std::size_t>(id - kFirstMinorStar)] == 0) return;
    StarPlacement& placed = state.stars[static_cast<std::size_t>(id)];
    placed.position = ToInt16(p);
    placed.transformation = TransformationOf(settings, id, state.yearStem);
    const auto palace = static_cast<std::size_t>(p);
    int16_t& count = state.palaceStarCount[palace];
    if (count >= 0 && count < kPalaceSlots) {
        state.palaceStars[palace][static_cast<std::size_t>(count)] = ToInt16(id);
        ++count;
    }
}

// 紫微 stands where the bureau and the day put it; 天府 mirrors it about 寅–申; each group follows
// its leader at fixed steps.
void PlaceMainStars(ChartState& state, const ChartSettings& settings, int ziWei) noexcept
{
    const int tianFu = kTianFuMirror[static_cast<std::size_t>(Wrap12(ziWei))];
    for (const MainStarStep& step : kMainStarSteps)
        PlaceStar(state, settings, step.star, Wrap12((step.fromTianFu != 0 ? tianFu : ziWei) + step.offset));
}

}  // namespace twf
