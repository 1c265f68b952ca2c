#pragma once
// What the window shows beside the chart while a birthplace correction is in force: the clock
// time entered, the birthplace and the minutes the chart's moment differs from it. The chart
// itself paints the corrected moment.

#include <string>

#include "model/chart_state.h"

namespace twf {

struct BirthMomentCaptionTexts {
    std::u16string caption;  // short, for the status area: "北京 10:00 −73分"
    // The caption begins with the place's name, placeLength code units long, the part a narrow
    // status area shortens first.
    std::size_t placeLength = 0;
    // The caption with its remark on a clock time shown twice or never cut to what happened
    // ("此時刻重複"), for a status area too narrow for the whole; empty when there is no remark.
    std::u16string shortCaption;
    std::u16string detail;  // the whole of it: "鐘點 1988-06-01 10:00，北京，真太陽時 −73分"
};

// Both texts empty while no correction is in force (no correction chosen, or no birthplace).
// Reads what Recompute wrote (castTime, correctionMinutes, clockAmbiguity): a clock time the
// birthplace's clock showed twice or never ends both texts with how it is read ("此時刻重複，按夏令時
// 計算"); a zone whose file cannot be read says so in place of the offset.
BirthMomentCaptionTexts BirthMomentCaption(const ChartState& state);

}  // namespace twf
