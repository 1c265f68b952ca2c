#pragma once
// What the date entry and the status area say of a clock time that the birthplace's clock showed
// twice or never, and how the chart reads it.

#include <string_view>

#include "model/birth_place.h"

namespace twf {

// "此時刻重複，按夏令時計算" (a repeated hour read as its first showing, still under daylight
// saving), "此時刻重複，按變更前時制計算" (read with the clock before it was put back),
// "此時刻不存在，按變更前時制計算" (a skipped hour, read with the clock before it was put
// forward); empty for a clock time shown once.
std::u16string_view ClockAmbiguityText(ClockAmbiguity ambiguity, bool firstShowingUnderDaylightSaving) noexcept;

}  // namespace twf
