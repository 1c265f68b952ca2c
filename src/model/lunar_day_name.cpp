#include "model/lunar_day_name.h"

namespace twf {

LunarDayName NameOfLunarDay(int day) noexcept
{
    if (day < 1 || day > 30) return {};
    // The round tens have names of their own; every other day is its ten's prefix and its unit.
    if (day == 20) return {u"二", u"十"};
    if (day == 30) return {u"三", u"十"};
    constexpr std::array<Text, 3> kTens{u"初", u"十", u"廿"};
    return {kTens[static_cast<std::size_t>((day - 1) / 10)], Numerals[static_cast<std::size_t>((day - 1) % 10 + 1)]};
}

}  // namespace twf
