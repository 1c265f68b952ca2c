#include "calendar/correction_minutes_text.h"

#include <array>
#include <cstdio>

namespace twf {

std::u16string CorrectionMinutesText(int minutes)
{
    std::u16string text;
    if (minutes < 0) text += u'\u2212';
    if (minutes > 0) text += u'+';
    std::array<char, 16> digits{};
    const long long magnitude = minutes < 0 ? -static_cast<long long>(minutes) : minutes;
    const int length = std::snprintf(digits.data(), digits.size(), "%lld", magnitude);
    text.append(digits.data(), digits.data() + (length > 0 ? length : 0));
    text += u'分';
    return text;
}

}  // namespace twf
