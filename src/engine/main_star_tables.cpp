// Tables of the main stars.

#include "engine/engine_tables.h"

namespace twf {

//                              紫微 at 子 丑 寅 卯 辰 巳  午 未 申 酉 戌 亥
const PositionRow kTianFuMirror{4, 3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 5};

// The 紫微 group runs back from 紫微 with gaps at −2, −6 and −7; the 天府 group runs forward from
// 天府 with gaps at +7, +8 and +9.
const std::array<MainStarStep, 14> kMainStarSteps{{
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

}  // namespace twf
