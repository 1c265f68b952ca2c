// The two default option sets, the default star flags and the range of every packed entry.

#include "settings/settings_model.h"

namespace twf {

// Rows 庚 辛 壬 癸 甲 乙 丙 丁 戊 己, columns 化祿 化權 化科 化忌 (StarIds), then options 40..47
// and the reserved entries 48..55.
const PackedOptions GeneralDefaults{
    2,  3,  7,  4,               // 庚 太陽 武曲 太陰 天同
    9,  2,  16, 15,              // 辛 巨門 太陽 文曲 文昌
    11, 0,  25, 3,               // 壬 天梁 紫微 左輔 武曲
    13, 9,  7,  8,               // 癸 破軍 巨門 太陰 貪狼
    5,  13, 3,  2,               // 甲 廉貞 破軍 武曲 太陽
    1,  11, 0,  7,               // 乙 天機 天梁 紫微 太陰
    4,  1,  15, 5,               // 丙 天同 天機 文昌 廉貞
    7,  4,  1,  9,               // 丁 太陰 天同 天機 巨門
    8,  7,  26, 1,               // 戊 貪狼 太陰 右弼 天機
    3,  8,  11, 16,              // 己 武曲 貪狼 天梁 文曲
    2,  1,  1,  0,  0, 1, 0, 0,  // 計下月 不分陰陽 子:鈴星 ◎● 顯示 命宮宮支 命宮起始 中州
    0,  0,  0,  0,  0, 0, 0, 0,
};

const PackedOptions ZhongzhouDefaults{
    2,  3,  6,  4,               // 庚 太陽 武曲 天府 天同
    9,  2,  16, 15,              // 辛 巨門 太陽 文曲 文昌
    11, 0,  6,  3,               // 壬 天梁 紫微 天府 武曲
    13, 9,  7,  8,               // 癸 破軍 巨門 太陰 貪狼
    5,  13, 3,  2,               // 甲 廉貞 破軍 武曲 太陽
    1,  11, 0,  7,               // 乙 天機 天梁 紫微 太陰
    4,  1,  15, 5,               // 丙 天同 天機 文昌 廉貞
    7,  4,  1,  9,               // 丁 太陰 天同 天機 巨門
    8,  7,  2,  1,               // 戊 貪狼 太陰 太陽 天機
    3,  8,  11, 16,              // 己 武曲 貪狼 天梁 文曲
    1,  0,  0,  0,  0, 0, 0, 0,  // 16為下月 陽順陰逆 子:火星 ◎● 顯示 生年年支 命宮起始 中州
    0,  0,  0,  0,  0, 0, 0, 0,
};

// 39 minor stars shown, then the symbol of 廟 旺 平 閑 陷 地 得 利 不.
const PackedStarFlags DefaultStarFlags{
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 5, 5, 4, 5, 5, 5, 5,
};

const std::array<int16_t, kPackedOptionCount>
    PackedOptionLimits{
        26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26,
        26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26, 26,
        26, 26, 2,  1,  1,  1,  1,  1,  1,  2,  35, 35, 35, 35, 35, 35, 35, 35,  // reserved: any one-character value is
                                                                                 // kept
    };

const std::array<int16_t, kPackedStarFlagCount> PackedStarFlagLimits{
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7,
};

}  // namespace twf
