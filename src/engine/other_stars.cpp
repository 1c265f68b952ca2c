// The auxiliary stars (14..27) and the minor stars (32..70), in the fixed order that is also the
// order of each palace's list.

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/place_chart.h"
#include "engine/star_placer.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

// The quantities of the birth that the tables are keyed by.
struct StarKeys {
    std::size_t stem;   // year stem, 甲 first
    std::size_t year;   // position of the year branch
    std::size_t month;  // effective month − 1
    std::size_t hour;   // [0, 11]
    std::size_t group;  // branch group of the year: 0 寅午戌, 1 申子辰, 2 巳酉丑, 3 亥卯未
    int day;            // lunar day
};

template <std::size_t Keys>
void PlaceRow(StarPlacer& place, const KeyedStar<Keys>& row, std::size_t key)
{
    place.PlaceChecked(row.star, row.at[key]);
}

template <std::size_t Rows, std::size_t Keys>
void PlaceRows(StarPlacer& place, const std::array<KeyedStar<Keys>, Rows>& table, std::size_t key)
{
    for (const KeyedStar<Keys>& row : table) PlaceRow(place, row, key);
}

// 傷使: 天傷 and 天使 trade places in a backward chart under 陽順陰逆; 不分陰陽 never trades.
const std::array<TwelveKeyed, 2>& ShangShiTable(const ChartState& state, const ChartSettings& settings)
{
    return settings.shangShiRule == 0 && state.forward == 0 ? kShangShiSwapped : kShangShiNormal;
}

}  // namespace

void PlaceOtherStars(ChartState& state, const ChartSettings& settings, int month) noexcept
{
    StarPlacer place(state, settings);
    PlaceOtherStars(place, state, settings, month);
}

void PlaceOtherStars(StarPlacer& place, const ChartState& state, const ChartSettings& settings, int month) noexcept
{
    const std::size_t yearPosition = static_cast<std::size_t>(PositionOfBranch(state.yearBranch));
    const StarKeys k{static_cast<std::size_t>(JiaFirstStem(state.yearStem)),
                     yearPosition,
                     static_cast<std::size_t>(month - 1),
                     static_cast<std::size_t>(HourKey(state.hourPosition)),
                     static_cast<std::size_t>(kBranchGroup[yearPosition]),
                     state.lunarDay};

    // 祿存 by the year stem.
    PlaceRow(place, kStemTableA[kRowLuCun], k.stem);
    // 天馬 by the year branch: at the 驛馬 of its group.
    PlaceRow(place, kBranchTableA[kRowTianMa], k.year);
    // 左輔 from 辰 forward by the month; 右弼 from 戌 back by the month.
    PlaceRow(place, kMonthTableA[kRowZuoFu], k.month);
    PlaceRow(place, kMonthTableA[kRowYouBi], k.month);
    // 文昌 from 戌 back by the hour; 文曲 from 辰 forward by the hour.
    PlaceRow(place, kHourTableA[kRowWenChang], k.hour);
    PlaceRow(place, kHourTableA[kRowWenQu], k.hour);
    // 天魁 and 天鉞, the noble stars of the year stem.
    PlaceRow(place, kStemTableA[kRowTianKui], k.stem);
    PlaceRow(place, kStemTableA[kRowTianYue], k.stem);
    // 火星 and 鈴星: from the start of the year's branch group, forward by the hour.
    place.PlaceChecked(star::HuoXing, Wrap12(kFireStarStart[k.group] + static_cast<int>(k.hour)));
    place.PlaceChecked(star::LingXing, Wrap12(kBellStarStart[k.group] + static_cast<int>(k.hour)));
    // 擎羊 one ahead of 祿存, 陀羅 one behind.
    PlaceRow(place, kStemTableA[kRowQingYang], k.stem);
    PlaceRow(place, kStemTableA[kRowTuoLuo], k.stem);
    // 地空 from 亥 back by the hour; 地劫 from 亥 forward by the hour.
    PlaceRow(place, kHourTableA[kRowDiKong], k.hour);
    PlaceRow(place, kHourTableA[kRowDiJie], k.hour);
    // 天刑 from 酉 forward by the month; 天姚 from 丑 forward by the month.
    PlaceRow(place, kMonthTableA[kRowTianXing], k.month);
    PlaceRow(place, kMonthTableA[kRowTianYao], k.month);
    // 紅鸞 from 卯 back by the year branch, 天喜 opposite it; 孤辰 and 寡宿 by the year's season.
    PlaceRow(place, kBranchTableA[kRowHongLuan], k.year);
    PlaceRow(place, kBranchTableA[kRowTianXi], k.year);
    PlaceRow(place, kBranchTableA[kRowGuChen], k.year);
    PlaceRow(place, kBranchTableA[kRowGuaSu], k.year);
    // 三台: from the month's 左輔 forward by the day.
    const int zuoFu = kMonthTableA[kRowZuoFu].at[k.month];
    place.PlaceChecked(star::SanTai, Wrap12(zuoFu + k.day - 1));
    // 八座: from the month's 右弼 back by the day.
    const int youBi = kMonthTableA[kRowYouBi].at[k.month];
    place.PlaceChecked(star::BaZuo, Wrap12(youBi - k.day + 1));
    // 恩光: from the hour's 文昌 forward by the day, then one back; 天貴 the same from 文曲.
    const int wenChang = kHourTableA[kRowWenChang].at[k.hour];
    place.PlaceChecked(star::EnGuang, Wrap12(Wrap12(wenChang + k.day - 1) - 1));
    const int wenQu = kHourTableA[kRowWenQu].at[k.hour];
    place.PlaceChecked(star::TianGui, Wrap12(Wrap12(wenQu + k.day - 1) - 1));
    // The stars of the year branch: 天空 … 劫煞.
    PlaceRows(place, kBranchTableB, k.year);
    // 天才 from the life palace, 天壽 from the body palace, each on by the year branch.
    place.PlaceChecked(star::TianCai, Wrap12(static_cast<int>(k.year) + state.lifePalace));
    place.PlaceChecked(star::TianShou, Wrap12(static_cast<int>(k.year) + state.bodyPalace));
    // The stars of the month: 解神 天巫 天月 陰煞.
    PlaceRows(place, kMonthTableB, k.month);
    // The stars of the hour: 台輔 from 午, 封誥 from 寅, forward by the hour.
    PlaceRows(place, kHourTableB, k.hour);
    // The stars of the year stem: 天官 天福 天廚 and the two 截空.
    PlaceRows(place, kStemTableB, k.stem);
    // 天傷 and 天使 by the life palace.
    PlaceRows(place, ShangShiTable(state, settings), static_cast<std::size_t>(Wrap12(state.lifePalace)));
    // 旬空: the two branches the birth year's 旬 leaves over (甲子旬 leaves 戌亥 … 甲寅旬 子丑).
    int n = state.lunarYear % 60;
    if (n < 0) n += 60;
    if (n < 4) n += 60;
    int xun = 0;
    while (xun < 5 && 54 - 10 * xun > n) ++xun;
    place(star::XunKongA, 2 * xun);
    place(star::XunKongB, 2 * xun + 1);
}

}  // namespace twf
