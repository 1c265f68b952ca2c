// 四化: each year stem turns four stars into 化祿 化權 化科 化忌; and each star's brightness.

#include "engine/four_transformations.h"

#include "model/chart_state.h"
#include "model/vocabulary.h"

namespace twf {

int16_t BrightnessOf(const ChartSettings& settings, int id, int p) noexcept
{
    if (id < 0 || id >= kBrightnessStars || p < 0 || p >= kPalaceCount) return -1;
    return settings.activeBrightness[static_cast<std::size_t>(id)][static_cast<std::size_t>(p)];
}

}  // namespace twf
