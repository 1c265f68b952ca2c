#include "calendar/birth_place_description.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace twf {

namespace {

constexpr std::u16string_view kEast = u"東經";
constexpr std::u16string_view kWest = u"西經";
constexpr std::u16string_view kNoPlace = u"未指定出生地";

}  // namespace

std::u16string DescribeBirthPlace(const BirthPlace& place)
{
    if (!place.IsSet()) return std::u16string(kNoPlace);
    const std::u16string_view name = place.name.view();
    std::u16string text(name);
    if (!name.starts_with(kEast) && !name.starts_with(kWest)) {
        if (!text.empty()) text += u' ';
        text += place.longitude < 0 ? kWest : kEast;
        std::array<char, 16> digits{};
        const int length = std::snprintf(digits.data(), digits.size(), "%.2f", std::fabs(place.longitude));
        text.append(digits.data(), digits.data() + (length > 0 ? length : 0));
        text += u'°';
    }
    text += u' ';
    const std::string_view zone = place.timeZone.view();
    text.append(zone.begin(), zone.end());
    return text;
}

std::u16string ShortBirthPlaceName(const BirthPlace& place)
{
    if (!place.IsSet() || place.name.empty()) return DescribeBirthPlace(place);
    return std::u16string(place.name.view());
}

}  // namespace twf
