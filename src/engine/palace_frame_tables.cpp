// Tables of the palace frame: the five-element bureau.

#include "engine/engine_tables.h"

namespace twf {

// 0 水二 1 木三 2 金四 3 土五 4 火六.
const std::array<StemRow, 6> kBureauTable{{
    //  庚 辛 壬 癸 甲 乙 丙 丁 戊 己
    {4, 3, 1, 2, 0, 4, 3, 1, 2, 0},  // 子 丑
    {3, 1, 2, 0, 4, 3, 1, 2, 0, 4},  // 寅 卯
    {2, 0, 4, 3, 1, 2, 0, 4, 3, 1},  // 辰 巳
    {1, 2, 0, 4, 3, 1, 2, 0, 4, 3},  // 午 未
    {0, 4, 3, 1, 2, 0, 4, 3, 1, 2},  // 申 酉
    {3, 1, 2, 0, 4, 3, 1, 2, 0, 4},  // 戌 亥
}};

}  // namespace twf
