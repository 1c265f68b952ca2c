// Tables of the auxiliary and minor stars. Each row is one star; each cell the position where the
// star stands for that value of the key.

#include "engine/engine_tables.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"

namespace twf {
using namespace pos;

//                            子 丑    寅 卯 辰 巳    午 未 申 酉    戌 亥
const PositionRow kBranchGroup{1, 2, 0, 3, 1, 2, 0, 3, 1, 2, 0, 3};

// Keyed by year stem:            甲    乙    丙   丁   戊    己   庚    辛   壬    癸
constexpr std::array<StemKeyed, 5> kStemTableA{{
    {27, {Yin, Mao, Si, Wu, Si, Wu, Shen, You, Hai, Zi}},       // 祿存
    {21, {Mao, Chen, Wu, Wei, Wu, Wei, You, Xu, Zi, Chou}},     // 擎羊
    {22, {Chou, Yin, Chen, Si, Chen, Si, Wei, Shen, Xu, Hai}},  // 陀羅
    {17, {Chou, Zi, Hai, Hai, Chou, Zi, Chou, Wu, Mao, Mao}},   // 天魁
    {18, {Wei, Shen, You, You, Wei, Shen, Wei, Yin, Si, Si}},   // 天鉞
}};

constexpr std::array<StemKeyed, 5> kStemTableB{{
    {44, {Wei, Chen, Si, Yin, Mao, You, Hai, You, Xu, Wu}},    // 天官
    {45, {You, Shen, Zi, Hai, Mao, Yin, Wu, Si, Wu, Si}},      // 天福
    {59, {Si, Wu, Zi, Si, Wu, Shen, Yin, Wu, You, Hai}},       // 天廚
    {62, {Shen, Wu, Chen, Yin, Zi, Shen, Wu, Chen, Yin, Zi}},  // 截空
    {63, {You, Wei, Si, Mao, Chou, You, Wei, Si, Mao, Chou}},  // 截空
}};

// Keyed by a period's stem: 流昌 and 流曲. The natal 文昌 and 文曲 go by the birth hour; a period's
// go by its stem: 流昌 from 巳 forward, 流曲 from 酉 backward, 甲 乙 丙 丁 (戊 as 丙, 己 as 丁) 庚 辛 壬
// 癸, never on the four tombs 辰 戌 丑 未.
//                                 甲   乙    丙    丁   戊    己   庚    辛   壬    癸
constexpr std::array<StemKeyed, 2> kPeriodChangQu{{
    {15, {Si, Wu, Shen, You, Shen, You, Hai, Zi, Yin, Mao}},  // 文昌
    {16, {You, Shen, Wu, Si, Wu, Si, Mao, Yin, Zi, Hai}},     // 文曲
}};

// Keyed by the position of the year branch:  子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥
constexpr std::array<TwelveKeyed, 5> kBranchTableA{{
    {14, {Yin, Hai, Shen, Si, Yin, Hai, Shen, Si, Yin, Hai, Shen, Si}},     // 天馬
    {51, {Mao, Yin, Chou, Zi, Hai, Xu, You, Shen, Wei, Wu, Si, Chen}},      // 紅鸞
    {52, {You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai, Xu}},      // 天喜
    {53, {Yin, Yin, Si, Si, Si, Shen, Shen, Shen, Hai, Hai, Hai, Yin}},     // 孤辰
    {54, {Xu, Xu, Chou, Chou, Chou, Chen, Chen, Chen, Wei, Wei, Wei, Xu}},  // 寡宿
}};

constexpr std::array<TwelveKeyed, 12> kBranchTableB{{
    {46, {Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi}},   // 天空
    {47, {Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai, Xu, You, Shen, Wei}},   // 天哭
    {48, {Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen, Si}},   // 天虛
    {49, {Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao}},   // 龍池
    {50, {Xu, You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai}},   // 鳳閣
    {55, {Shen, You, Xu, Si, Wu, Wei, Yin, Mao, Chen, Hai, Zi, Chou}},   // 蜚廉
    {56, {Si, Chou, You, Si, Chou, You, Si, Chou, You, Si, Chou, You}},  // 破碎
    {60, {You, Wu, Mao, Zi, You, Wu, Mao, Zi, You, Wu, Mao, Zi}},        // 咸池
    {61, {Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen}},   // 月德
    {68, {Xu, You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai}},   // 年解
    {69, {Wei, Wu, You, Shen, Hai, Xu, Chou, Zi, Mao, Yin, Si, Chen}},   // 大耗
    {70, {Si, Yin, Hai, Shen, Si, Yin, Hai, Shen, Si, Yin, Hai, Shen}},  // 劫煞
}};

// Keyed by the effective month:  1 2 3 4 5 6 7 8 9 10 11 12
constexpr std::array<TwelveKeyed, 4> kMonthTableA{{
    {25, {Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao}},  // 左輔
    {26, {Xu, You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai}},  // 右弼
    {34, {You, Xu, Hai, Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen}},  // 天刑
    {35, {Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi}},  // 天姚
}};

constexpr std::array<TwelveKeyed, 4> kMonthTableB{{
    {36, {Shen, Shen, Xu, Xu, Zi, Zi, Yin, Yin, Chen, Chen, Wu, Wu}},    // 解神
    {37, {Si, Shen, Yin, Hai, Si, Shen, Yin, Hai, Si, Shen, Yin, Hai}},  // 天巫
    {38, {Xu, Si, Chen, Yin, Wei, Mao, Hai, Wei, Yin, Wu, Xu, Yin}},     // 天月
    {39, {Yin, Zi, Xu, Shen, Wu, Chen, Yin, Zi, Xu, Shen, Wu, Chen}},    // 陰煞
}};

// Keyed by the birth hour:  子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥
constexpr std::array<TwelveKeyed, 4> kHourTableA{{
    {15, {Xu, You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai}},  // 文昌
    {16, {Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao}},  // 文曲
    {23, {Hai, Xu, You, Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi}},  // 地空
    {24, {Hai, Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu}},  // 地劫
}};

constexpr std::array<TwelveKeyed, 2> kHourTableB{{
    {32, {Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen, Si}},  // 台輔
    {33, {Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou}},  // 封誥
}};

//                                      寅午戌 申子辰 巳酉丑 亥卯未
const std::array<int16_t, 4> kFireStarStart{Chou, Yin, Mao, You};
const std::array<int16_t, 4> kBellStarStart{Mao, Xu, Xu, Xu};

// Keyed by the life palace:  子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥
// Normally 天傷 stands in 交友 and 天使 in 疾厄.
constexpr std::array<TwelveKeyed, 2> kShangShiNormal{{
    {64, {Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen}},  // 天傷
    {65, {Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen, Si, Wu}},  // 天使
}};
constexpr std::array<TwelveKeyed, 2> kShangShiSwapped{{
    {64, {Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen, Si, Wu}},  // 天傷
    {65, {Si, Wu, Wei, Shen, You, Xu, Hai, Zi, Chou, Yin, Mao, Chen}},  // 天使
}};

// Every row names a star of the palace lists (not one of the four transformation marks) and
// places it in one of the twelve palaces: the placer takes these rows without checking again.
template <std::size_t Rows, std::size_t Keys>
constexpr bool ArePlaceable(const std::array<KeyedStar<Keys>, Rows>& table)
{
    for (const KeyedStar<Keys>& row : table) {
        if (row.star < 0 || row.star > star::LastPlaceable || IsTransformation(row.star)) return false;
        for (const int16_t p : row.at)
            if (p < 0 || p >= kPalaceCount) return false;
    }
    return true;
}
static_assert(ArePlaceable(kStemTableA) && ArePlaceable(kStemTableB) && ArePlaceable(kBranchTableA) &&
              ArePlaceable(kBranchTableB) && ArePlaceable(kMonthTableA) && ArePlaceable(kMonthTableB) &&
              ArePlaceable(kHourTableA) && ArePlaceable(kHourTableB) && ArePlaceable(kShangShiNormal) &&
              ArePlaceable(kShangShiSwapped));

}  // namespace twf
