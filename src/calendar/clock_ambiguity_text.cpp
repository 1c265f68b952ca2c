// The sentences for a clock time shown twice or never.

#include "calendar/clock_ambiguity_text.h"

namespace twf {

std::u16string_view ClockAmbiguityText(ClockAmbiguity ambiguity, bool firstShowingUnderDaylightSaving) noexcept
{
    switch (ambiguity) {
        case ClockAmbiguity::None:
            return {};
        case ClockAmbiguity::Repeated:
            return firstShowingUnderDaylightSaving ? u"此時刻重複，按夏令時計算" : u"此時刻重複，按變更前時制計算";
        case ClockAmbiguity::Skipped:
            return u"此時刻不存在，按變更前時制計算";
    }
    return {};
}

}  // namespace twf
