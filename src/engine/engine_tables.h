#pragma once
// The constant tables of the chart engine. Positions count from 子 (0) to 亥 (11); stem-keyed
// tables run 甲 first (甲 乙 丙 丁 戊 己 庚 辛 壬 癸) unless they say 庚 first; month-keyed tables
// run month 1 to 12.

#include <array>
#include <cstdint>

#include "calendar/calendar_tables.h"

namespace twf {

// Palace positions by their branch, for writing the tables.
namespace pos {
inline constexpr int16_t Zi = 0, Chou = 1, Yin = 2, Mao = 3, Chen = 4, Si = 5, Wu = 6, Wei = 7, Shen = 8, You = 9,
                         Xu = 10, Hai = 11;
}  // namespace pos

using PositionRow = std::array<int16_t, 12>;
using StemRow = std::array<int16_t, 10>;

// One star's row of a keyed placement table: the position for each value of the key.
template <std::size_t Keys>
struct KeyedStar {
    int16_t star;
    std::array<int16_t, Keys> at;
};
using StemKeyed = KeyedStar<10>;
using TwelveKeyed = KeyedStar<12>;

// ---- Palace frame (palace_frame_tables.cpp) ----

// Stem of the 寅 palace (and of month 1) by year stem, 庚 first: 甲己 years start 寅 at 丙, 乙庚
// at 戊, 丙辛 at 庚, 丁壬 at 壬, 戊癸 at 甲. The calendar's month pillars count from the same table.
inline constexpr const StemRow& kTigerMonthStem = MonthStemStartTable;
// Bureau 0..4 (水二 木三 金四 土五 火六) by life-palace pair (子丑, 寅卯 … 戌亥) and year stem, 庚 first.
extern const std::array<StemRow, 6> kBureauTable;

// ---- Main stars (main_star_tables.cpp) ----

// 天府 by the position of 紫微: the mirror about the 寅–申 axis.
extern const PositionRow kTianFuMirror;
// The fourteen main stars in placement order, each as a step from 紫微 or from 天府.
struct MainStarStep {
    int16_t star;
    int16_t fromTianFu;  // 0: counted from 紫微, 1: from 天府
    int16_t offset;      // positions forward (negative: back)
};
extern const std::array<MainStarStep, 14> kMainStarSteps;
// The steps taken from each position of 紫微 (made from the two tables above at compile time): the
// position of each main star, in the order of kMainStarSteps.
extern const std::array<std::array<int16_t, 14>, 12> kMainStarPositions;

// ---- Auxiliary and minor stars (other_star_tables.cpp) ----

// The birth-year branch group of each position: 0 寅午戌, 1 申子辰, 2 巳酉丑, 3 亥卯未.
extern const PositionRow kBranchGroup;

enum StemTableARow { kRowLuCun, kRowQingYang, kRowTuoLuo, kRowTianKui, kRowTianYue };
extern const std::array<StemKeyed, 5> kStemTableA;  // 祿存 擎羊 陀羅 天魁 天鉞
extern const std::array<StemKeyed, 5> kStemTableB;  // 天官 天福 天廚 截空 截空

enum BranchTableARow { kRowTianMa, kRowHongLuan, kRowTianXi, kRowGuChen, kRowGuaSu };
extern const std::array<TwelveKeyed, 5> kBranchTableA;   // 天馬 紅鸞 天喜 孤辰 寡宿
extern const std::array<TwelveKeyed, 12> kBranchTableB;  // 天空 … 劫煞, in placement order
enum BranchTableBRow {
    kRowTianKong,
    kRowTianKu,
    kRowTianXu,
    kRowLongChi,
    kRowFengGe,
    kRowFeiLian,
    kRowPoSui,
    kRowXianChi,
    kRowYueDe,
    kRowNianJie,
    kRowDaHao,
    kRowJieSha
};

enum MonthTableARow { kRowZuoFu, kRowYouBi, kRowTianXing, kRowTianYao };
extern const std::array<TwelveKeyed, 4> kMonthTableA;  // 左輔 右弼 天刑 天姚, column = month − 1
extern const std::array<TwelveKeyed, 4> kMonthTableB;  // 解神 天巫 天月 陰煞

enum HourTableARow { kRowWenChang, kRowWenQu, kRowDiKong, kRowDiJie };
extern const std::array<TwelveKeyed, 4> kHourTableA;  // 文昌 文曲 地空 地劫
extern const std::array<TwelveKeyed, 2> kHourTableB;  // 台輔 封誥

// 流昌 and 流曲, the 文昌 and 文曲 that move with a period, by the period's stem.
enum PeriodChangQuRow { kRowPeriodWenChang, kRowPeriodWenQu };
extern const std::array<StemKeyed, 2> kPeriodChangQu;

// Where 火星 and 鈴星 stand at the 子 hour, by branch group.
extern const std::array<int16_t, 4> kFireStarStart;
extern const std::array<int16_t, 4> kBellStarStart;

// 天傷 and 天使 by the life palace: the normal table and the swapped one of backward charts
// under 陽順陰逆.
extern const std::array<TwelveKeyed, 2> kShangShiNormal;
extern const std::array<TwelveKeyed, 2> kShangShiSwapped;

// ---- Life stages and series (series_tables.cpp) ----

// Where 長生 stands, by bureau 0..4.
extern const std::array<int16_t, 5> kLifeStageStart;
// Where 將星 stands, by branch group of the key year.
extern const std::array<int16_t, 4> kJiangxingStart;

// ---- Running periods (period_tables.cpp) ----

// Position of the first minor limit by birth-year branch index, 申 first.
extern const PositionRow kMinorLimitStart;
// A female's minor-limit step by age mod 12.
extern const PositionRow kFemaleMinorLimitShift;

}  // namespace twf
