// Tables of the palace frame: the 寅 stem of each year stem and the five-element bureau.

#include "engine/engine_tables.h"

namespace twf {

// 甲己 years start 寅 at 丙, 乙庚 at 戊, 丙辛 at 庚, 丁壬 at 壬, 戊癸 at 甲.
//                               庚 辛 壬 癸 甲 乙 丙 丁 戊 己
const StemRow kTigerMonthStem{8, 0, 2, 4, 6, 8, 0, 2, 4, 6};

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
