// The running periods: age, decades and minor limits of the natal chart; the years of a selected
// decade and the months of a selected flowing year.

#include "calendar/lunar_calendar.h"
#include "engine/chart_steps.h"
#include "engine/engine_tables.h"
#include "engine/place_chart.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

constexpr bool IsPosition(int p) noexcept { return p >= 0 && p < kPalaceCount; }

}  // namespace

// The first decade begins at the bureau number in 命宮 (命宮起始) or in the next palace in the
// chart's direction (鄰宮起始); each further decade lies one palace on.
void PlaceDecades(ChartState& state, const ChartSettings& settings) noexcept
{
    state.age = ToInt16(state.currentLunarYear - state.lunarYear + 1);
    const int r = settings.decadeStartRule == 1 ? 1 : 0;
    const bool forward = state.forward == 1;
    const int start = forward ? state.lifePalace + r : state.lifePalace - r;
    const int first = state.bureau + 2;  // the bureau (a table's 0..4) keeps every start far inside int16
    WalkRing(start, forward, [&](int k, std::size_t d) { state.decadeStart[d] = ToInt16(first + 10 * k); });
    // The decades follow each other round the ring, ten ages each, so the one holding the age is
    // the quotient's step from the first (as DecadeHoldingAge finds it, without the search).
    const int over = state.age - first;
    state.currentDecade =
        over < 0 || over >= 10 * kPalaceCount ? int16_t{-1} : Wrap12(forward ? start + over / 10 : start - over / 10);
}

// A decade holds the ten ages from its first one; ages below the first decade or past the
// twelfth have none.
int16_t DecadeHoldingAge(const PalaceArray& decadeStart, int age) noexcept
{
    for (int d = 0; d < kPalaceCount; ++d) {
        const int start = decadeStart[static_cast<std::size_t>(d)];
        if (start <= age && age <= start + 9) return ToInt16(d);
    }
    return -1;
}

// 小限: from the start of the year's branch group, forward for a male and back for a female,
// one palace a year.
int16_t MinorLimitPalaceOf(int yearBranch, int gender, int age) noexcept
{
    if (age < 1) return -1;  // not yet born in that year: no minor limit
    const int start = kMinorLimitStart[static_cast<std::size_t>(BranchOf(yearBranch))];
    const int w = age % 12;
    const int a = gender == 1 ? kFemaleMinorLimitShift[static_cast<std::size_t>(w)] : w;
    return Wrap12(a + start - 1);
}

void PlaceMinorLimits(ChartState& state) noexcept
{
    const bool female = state.gender == 1;
    const int start = kMinorLimitStart[static_cast<std::size_t>(BranchOf(state.yearBranch))];
    state.minorLimitPalace = MinorLimitPalaceOf(state.yearBranch, state.gender, state.age);
    WalkRing(start, !female, [&](int k, std::size_t p) { state.minorLimitAge[p] = ToInt16(k + 1); });
}

void ComputeDecadeYears(ChartState& state) noexcept
{
    if (!IsPosition(state.selectedDecade)) return;
    const int firstAge = state.decadeStart[static_cast<std::size_t>(state.selectedDecade)];
    const int firstYear = firstAge + state.lunarYear - 1;  // the year the native reaches firstAge
    state.decadeYear.fill(-1);
    for (int j = 0; j < 10; ++j) {
        const int year = firstYear + j;
        const int n = ((year % 60) + 60) % 60;
        const auto p = static_cast<std::size_t>(PositionOfBranch(BranchOf(n)));
        state.decadeYearAge[p] = ToInt16(firstAge + j);
        state.decadeYear[p] = ToInt16(year);
        state.decadeYearStem[p] = StemOf(n);
        state.decadeYearBranch[p] = BranchOf(n);
    }
}

// The leap month of a flowing year the calendar serves; none for the years beyond it.
int16_t LeapMonthOfYear(int year) noexcept { return static_cast<int16_t>(IsServedYear(year) ? LeapMonthOf(year) : 0); }

// 流月: month 1 of a flowing year lies as far from the year's branch as 子斗 lies from 子; the
// month stems start at the year's 寅 stem.
void ComputeYearMonths(ChartState& state) noexcept
{
    if (!IsPosition(state.selectedYear)) return;
    const int year = state.decadeYear[static_cast<std::size_t>(state.selectedYear)];
    if (year < 0) return;  // a position that holds none of the decade's years
    state.selectedYearLeapMonth = LeapMonthOfYear(year);
    const int n = year % 60;
    state.selectedYearStem = StemOf(n);
    state.selectedYearBranch = BranchOf(n);
    state.firstMonthPalace = Wrap12(PositionOfBranch(state.selectedYearBranch) + state.ziDou);
    const int stem = kTigerMonthStem[static_cast<std::size_t>(state.selectedYearStem)];
    for (int i = 0; i < kPalaceCount; ++i) {
        const auto p = static_cast<std::size_t>(Wrap12(state.firstMonthPalace + i));
        state.monthOfPalace[p] = ToInt16(i);
        state.monthStem[p] = StemOf(stem + i);
        state.monthBranch[p] = BranchOf(i + 6);  // month 1 is 寅
    }
}

}  // namespace twf
