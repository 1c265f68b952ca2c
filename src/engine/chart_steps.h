#pragma once
// The stages of PlaceChart, in the order it runs them, and the small pure rules they are built
// from. Positions are 0..11 from 子; months are effective months 1..12; hours 0..11 from 子.

#include <cstdint>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"
#include "platform/message_box.h"

namespace twf {

constexpr int16_t ToInt16(int v) noexcept { return static_cast<int16_t>(v); }

// Walks the ring of twelve positions from `start` (any whole number, taken round the ring), one
// palace on at each step, forward or back: visit(k, position) for k = 0..11. The same positions
// as Wrap12(start ± k), without a division at each step.
template <class Visit>
constexpr void WalkRing(int start, bool forward, Visit visit) noexcept
{
    int p = Wrap12(start);
    const int step = forward ? 1 : kPalaceCount - 1;
    for (int k = 0; k < kPalaceCount; ++k) {
        visit(k, static_cast<std::size_t>(p));
        p += step;
        if (p >= kPalaceCount) p -= kPalaceCount;
    }
}

// ---- Palace frame (palace_frame.cpp) ----

// The birth hour as a table key: a value outside 0..11 counts as 子.
int16_t HourKey(int hourPosition) noexcept;  // [0, 11]
// The month that the month-driven placements count by, under leapMonthRule. Sets
// `leapTwelfthNotice` when the rule would move a leap twelfth month on, which it cannot.
int16_t EffectiveMonth(int month, int day, bool leap, LeapMonthRule rule, bool& leapTwelfthNotice) noexcept;  // [1, 12]
int16_t LifePalaceOf(int month, int hour) noexcept;  // 天盤 life palace
int16_t BodyPalaceOf(int month, int hour) noexcept;
int16_t BoardLifePalace(int life, int body, int boardMode) noexcept;
int16_t ZiDouOf(int month, int hour) noexcept;
int16_t BureauOf(int lifePalace, int yearStem) noexcept;  // [0, 4]
int16_t ZiWeiPosition(int bureau, int day) noexcept;

// Year stem and branch, direction and palace stems.
void PlaceYearFrame(ChartState& state) noexcept;
// The effective month of the birth; shows kLeapTwelfthMessage when the rule asks for it.
int16_t PlaceEffectiveMonth(const ChartState& state, const ChartSettings& settings, MessageBox& messages) noexcept;
// Life and body palace, board mode, palace roles, 子斗 and bureau.
void PlacePalaces(ChartState& state, int month) noexcept;

// ---- Stars (main_stars.cpp, other_stars.cpp) ----

class StarPlacer;

void PlaceMainStars(ChartState& state, const ChartSettings& settings, int ziWei) noexcept;
// Every star 14..27 and 32..70, in the fixed order.
void PlaceOtherStars(ChartState& state, const ChartSettings& settings, int month) noexcept;
// The same through the chart's one placer (PlaceChart makes it once for both steps).
void PlaceMainStars(StarPlacer& place, int ziWei) noexcept;
void PlaceOtherStars(StarPlacer& place, const ChartState& state, const ChartSettings& settings, int month) noexcept;

// ---- Life stages and series (series.cpp) ----

void PlaceLifeStages(ChartState& state) noexcept;
void PlaceBoshiSeries(ChartState& state) noexcept;

// ---- Running periods (periods.cpp) ----

// age, decadeStart, currentDecade.
void PlaceDecades(ChartState& state, const ChartSettings& settings) noexcept;
// minorLimitPalace, minorLimitAge.
void PlaceMinorLimits(ChartState& state) noexcept;
// The position of the decade of `decadeStart` that holds nominal age `age`, or -1.
int16_t DecadeHoldingAge(const PalaceArray& decadeStart, int age) noexcept;  // [-1, 11]
// The minor limit of nominal age `age` for a birth-year branch and gender; -1 below age 1.
int16_t MinorLimitPalaceOf(int yearBranch, int gender, int age) noexcept;  // [-1, 11]
// The leap month 1..12 of lunar year `year`, 0 when it has none or lies outside the served years.
int16_t LeapMonthOfYear(int year) noexcept;

}  // namespace twf
