// The life stages and the three twelve-star series every palace carries.

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/place_chart.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

// Lays twelve consecutive stars from `start`, forward or back.
void LaySeries(PalaceArray& at, int start, bool forward, int firstStar) noexcept
{
    WalkRing(start, forward, [&](int k, std::size_t p) { at[p] = ToInt16(firstStar + k); });
}

}  // namespace

// 長生 starts from the bureau's element (木 亥, 金 巳, 火 寅, 水 and 土 申) and runs with the chart.
void PlaceLifeStages(ChartState& state) noexcept
{
    const int start =
        state.bureau >= 0 && state.bureau < 5 ? kLifeStageStart[static_cast<std::size_t>(state.bureau)] : pos::Shen;
    LaySeries(state.stageAt, start, state.forward == 1, star::ChangSheng);
}

// 歲建 stands at the key year's own branch; 將星 at the 將星 of the key year's group. Both run
// forward. The key year is the selected flowing year, or the birth year.
void PlaceYearSeries(ChartState& state) noexcept
{
    const int key = state.selectedYear != -1 ? state.selectedYearBranch : state.yearBranch;
    const int keyPosition = PositionOfBranch(BranchOf(key));
    LaySeries(state.suijianAt, keyPosition, true, star::Suijian);
    const int group = kBranchGroup[static_cast<std::size_t>(keyPosition)];
    LaySeries(state.jiangxingAt, kJiangxingStart[static_cast<std::size_t>(group)], true, star::Jiangxing);
}

// 博士 starts at 祿存 and runs with the chart.
void PlaceBoshiSeries(ChartState& state) noexcept
{
    LaySeries(state.boshiAt, state.stars[star::LuCun].position, state.forward == 1, star::Boshi);
}

}  // namespace twf
