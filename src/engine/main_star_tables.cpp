// Tables of the main stars.

#include "engine/engine_tables.h"
#include "model/vocabulary.h"

namespace twf {

//                              紫微 at 子 丑 寅 卯 辰 巳  午 未 申 酉 戌 亥
constexpr PositionRow kTianFuMirror{4, 3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 5};

// The 紫微 group runs back from 紫微 with gaps at −2, −6 and −7; the 天府 group runs forward from
// 天府 with gaps at +7, +8 and +9.
constexpr std::array<MainStarStep, 14> kMainStarSteps{{
    {0, 0, 0},    // 紫微
    {1, 0, -1},   // 天機
    {2, 0, -3},   // 太陽
    {3, 0, -4},   // 武曲
    {4, 0, -5},   // 天同
    {5, 0, -8},   // 廉貞
    {6, 1, 0},    // 天府
    {7, 1, 1},    // 太陰
    {8, 1, 2},    // 貪狼
    {9, 1, 3},    // 巨門
    {10, 1, 4},   // 天相
    {11, 1, 5},   // 天梁
    {12, 1, 6},   // 七殺
    {13, 1, 10},  // 破軍
}};

// Each step names a star of the palace lists: the placer takes them without checking again.
constexpr bool ArePlaceable(const std::array<MainStarStep, 14>& steps)
{
    for (const MainStarStep& step : steps)
        if (step.star < 0 || step.star > star::LastPlaceable || IsTransformation(step.star)) return false;
    return true;
}
static_assert(ArePlaceable(kMainStarSteps));

constexpr std::array<std::array<int16_t, 14>, 12> kMainStarPositions = [] {
    std::array<std::array<int16_t, 14>, 12> positions{};
    for (int ziWei = 0; ziWei < 12; ++ziWei) {
        const int tianFu = kTianFuMirror[static_cast<std::size_t>(ziWei)];
        for (std::size_t i = 0; i < kMainStarSteps.size(); ++i) {
            const MainStarStep& step = kMainStarSteps[i];
            positions[static_cast<std::size_t>(ziWei)][i] =
                Wrap12((step.fromTianFu != 0 ? tianFu : ziWei) + step.offset);
        }
    }
    return positions;
}();

}  // namespace twf
