// Star placement and the fourteen main stars.

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/place_chart.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr int kFirstTransformation = 28;  // 化祿; 化權 化科 化忌 follow
constexpr int kLastTransformation = 31;   // the four are marks only, never listed
constexpr int kLastPlaceable = 70;

}  // namespace

int16_t TransformationOf(const ChartSettings& settings, int id, int stem) noexcept
{
    if (stem < 0 || stem >= kStemCount) return -1;
    const auto& row = settings.fourTransformations[static_cast<std::size_t>(stem)];
    // 化祿, 化權, 化科, 化忌 in column order; the first column naming the star wins.
    return row[0] == id   ? int16_t{kFirstTransformation}
           : row[1] == id ? int16_t{kFirstTransformation + 1}
           : row[2] == id ? int16_t{kFirstTransformation + 2}
           : row[3] == id ? int16_t{kFirstTransformation + 3}
                          : int16_t{-1};
}

int16_t BrightnessOf(const ChartSettings& settings, int id, int p) noexcept
{
    if (id < 0 || id >= kBrightnessStars || p < 0 || p >= kPalaceCount) return -1;
    return settings.activeBrightness[static_cast<std::size_t>(id)][static_cast<std::size_t>(p)];
}

void PlaceStar(ChartState& state, const ChartSettings& settings, int id, int p) noexcept
{
    if (id < 0 || id > kLastPlaceable || p < 0 || p >= kPalaceCount) return;
    if (id >= kFirstTransformation && id <= kLastTransformation) return;
    if (id >= kFirstMinorStar && settings.showStar[static_cast<std::size_t>(id - kFirstMinorStar)] == 0) return;
    StarPlacement& star = state.stars[static_cast<std::size_t>(id)];
    star.position = ToInt16(p);
    star.transformation = TransformationOf(settings, id, state.yearStem);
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
