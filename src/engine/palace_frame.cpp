// The frame of the chart: year, direction, palace stems, effective month, life and body palaces,
// board mode, roles, 子斗, bureau and the position of 紫微.

#include <algorithm>

#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "model/messages.h"
#include "model/vocabulary.h"

namespace twf {

int16_t HourKey(int hourPosition) noexcept
{
    return hourPosition >= 0 && hourPosition <= 11 ? ToInt16(hourPosition) : int16_t{0};
}

// A leap month counts as the month it follows (計上月), as the next month from day 16
// (16為下月) or as the next month (計下月); a leap twelfth month stays the twelfth under every rule.
int16_t EffectiveMonth(int month, int day, bool leap, LeapMonthRule rule, bool& leapTwelfthNotice) noexcept
{
    leapTwelfthNotice = false;
    const int m = std::clamp(month, 1, 12);
    if (!leap) return ToInt16(m);
    const bool countsAsNext = rule == LeapMonthRule::SixteenthToNext ? day >= 16 : rule == LeapMonthRule::NextMonth;
    if (!countsAsNext) return ToInt16(m);
    if (m == 12) {
        leapTwelfthNotice = rule == LeapMonthRule::NextMonth;
        return 12;
    }
    return ToInt16(m + 1);
}

// 命宮: from 寅 forward to the birth month, then back by the hour.
int16_t LifePalaceOf(int month, int hour) noexcept
{
    int d = month - hour;
    if (d <= 0) d += 12;
    return Wrap12(d + 1);
}

// 身宮: from 寅 forward to the birth month, then forward by the hour.
int16_t BodyPalaceOf(int month, int hour) noexcept
{
    int e = hour + month;
    if (e > 12) e -= 12;
    return Wrap12(e + 1);
}

// 地盤 takes the body palace as 命宮; 人盤 takes the 天盤 福德 palace, two positions on.
int16_t BoardLifePalace(int life, int body, int boardMode) noexcept
{
    if (boardMode == 1) return ToInt16(body);
    if (boardMode == 2) return Wrap12(life + 2);
    return ToInt16(life);
}

// 子斗: month 1 of a 子 year, counted back by the month from the hour.
int16_t ZiDouOf(int month, int hour) noexcept { return Wrap12(hour - month + 1); }

int16_t BureauOf(int lifePalace, int yearStem) noexcept
{
    return kBureauTable[static_cast<std::size_t>(Wrap12(lifePalace) / 2)][static_cast<std::size_t>(StemOf(yearStem))];
}

// 紫微: borrow days up to a multiple of the bureau number; count the quotient from 寅, then the
// borrowed days forward when even and back when odd.
int16_t ZiWeiPosition(int bureau, int day) noexcept
{
    const int n = bureau + 2;
    int q = day / n;
    int x = 0;
    if (day % n != 0) {
        ++q;
        x = q * n - day;
    }
    int v = 0;
    if (x % 2 != 0) {
        v = q - x;
        if (v <= 0) v += 12;
    } else {
        v = q + x;
        if (v > 12) v -= 12;
    }
    return Wrap12(v + 1);
}

void PlaceYearFrame(ChartState& state) noexcept
{
    const int n = state.lunarYear % 60;
    state.yearStem = StemOf(n);
    state.yearBranch = BranchOf(n);
    // Yang-year males and yin-year females run forward.
    state.forward = state.yearStem % 2 == state.gender ? 1 : 0;
    // Palace stems run on from the 寅 stem: 寅 s, 卯 s + 1 … 亥 s + 9, then 子 s, 丑 s + 1.
    const int s = kTigerMonthStem[static_cast<std::size_t>(state.yearStem)];
    for (int p = 0; p < kPalaceCount; ++p)
        state.palaceStem[static_cast<std::size_t>(p)] = StemOf(p < 2 ? s + p : s + p - 2);
}

int16_t PlaceEffectiveMonth(const ChartState& state, const ChartSettings& settings, MessageBox& messages) noexcept
{
    bool notice = false;
    const int16_t m =
        EffectiveMonth(state.lunarMonth, state.lunarDay, state.lunarLeap != 0, settings.leapMonthRule, notice);
    if (notice) messages.Show(kLeapTwelfthMessage);
    return m;
}

void PlacePalaces(ChartState& state, int month) noexcept
{
    const int t = HourKey(state.hourPosition);
    state.bodyPalace = BodyPalaceOf(month, t);
    state.lifePalace = BoardLifePalace(LifePalaceOf(month, t), state.bodyPalace, state.boardMode);
    WalkRing(state.lifePalace, true, [&](int k, std::size_t p) { state.palaceRole[p] = ToInt16(k); });
    state.ziDou = ZiDouOf(month, t);
    state.bureau = BureauOf(state.lifePalace, state.yearStem);
}

}  // namespace twf
