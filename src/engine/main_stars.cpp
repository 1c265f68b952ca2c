// Star placement and the fourteen main stars.

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/four_transformations.h"
#include "engine/place_chart.h"
#include "engine/star_placer.h"
#include "model/vocabulary.h"

namespace twf {

void PlaceStar(ChartState& state, const ChartSettings& settings, int id, int p) noexcept
{
    StarPlacer(state, settings)(id, p);
}

// 紫微 stands where the bureau and the day put it; 天府 mirrors it about 寅–申; each group follows
// its leader at fixed steps.
void PlaceMainStars(ChartState& state, const ChartSettings& settings, int ziWei) noexcept
{
    StarPlacer place(state, settings);
    PlaceMainStars(place, ziWei);
}

void PlaceMainStars(StarPlacer& place, int ziWei) noexcept
{
    const auto& positions = kMainStarPositions[static_cast<std::size_t>(Wrap12(ziWei))];
    for (std::size_t i = 0; i < kMainStarSteps.size(); ++i) place.PlaceChecked(kMainStarSteps[i].star, positions[i]);
}

}  // namespace twf
