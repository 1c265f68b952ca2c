#include "calendar/birth_place_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "calendar/birth_moment.h"

namespace twf {
namespace {

constexpr char16_t kSeparator = u'|';

void AppendNumber(std::u16string& out, double value)
{
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{}) return;
    for (const char* c = digits.data(); c != end; ++c) out += static_cast<char16_t>(*c);
}

// An ASCII field: nothing when it holds another character.
std::optional<std::string> Ascii(std::u16string_view field)
{
    std::string out;
    for (char16_t c : field) {
        if (c < 0x21 || c > 0x7E) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

std::optional<double> Number(std::u16string_view field, double limit)
{
    const std::optional<std::string> text = Ascii(field);
    if (!text || text->empty()) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc{} || stop != end || !(std::fabs(value) <= limit)) return std::nullopt;
    return value;
}

// Cuts the last field off `text`; nothing when no separator is left.
std::optional<std::u16string_view> LastField(std::u16string_view& text)
{
    const std::size_t bar = text.rfind(kSeparator);
    if (bar == std::u16string_view::npos) return std::nullopt;
    const std::u16string_view field = text.substr(bar + 1);
    text = text.substr(0, bar);
    return field;
}

// The name of a place given by hand: "東經121.56°" for 121.56, "西經74.01°" for −74.01.
PlaceName ByHandName(double longitude) noexcept
{
    std::array<char16_t, 32> units{};
    std::size_t length = 0;
    units[length++] = longitude < 0 ? u'西' : u'東';
    units[length++] = u'經';
    std::array<char, 24> digits{};
    const auto [end, error] =
        std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(std::round(longitude * 100) / 100));
    if (error == std::errc{})
        for (const char* c = digits.data(); c != end; ++c) units[length++] = static_cast<char16_t>(*c);
    units[length++] = u'°';
    PlaceName name;
    name.assign(std::u16string_view(units.data(), length));
    return name;
}

}  // namespace

std::u16string FormatBirthPlace(const BirthPlace& place)
{
    std::u16string out(place.name.view());
    out += kSeparator;
    AppendNumber(out, place.longitude);
    out += kSeparator;
    AppendNumber(out, place.latitude);
    out += kSeparator;
    for (char c : place.timeZone.view()) out += static_cast<char16_t>(c);
    return out;
}

std::optional<BirthPlace> ParseBirthPlace(std::u16string_view text)
{
    const auto zoneField = LastField(text);
    const auto latitudeField = zoneField ? LastField(text) : std::nullopt;
    const auto longitudeField = latitudeField ? LastField(text) : std::nullopt;
    if (!longitudeField) return std::nullopt;
    const std::optional<std::string> zone = Ascii(*zoneField);
    const std::optional<double> longitude = Number(*longitudeField, 180.0);
    const std::optional<double> latitude = Number(*latitudeField, 90.0);
    if (!zone || !longitude || !latitude || text.size() > PlaceName::capacity) return std::nullopt;
    BirthPlace place;
    if (!place.timeZone.assign(*zone) || !IsKnownTimeZone(*zone)) return std::nullopt;
    place.name.assign(text);
    if (place.name.view() != text) return std::nullopt;  // a name cut inside a surrogate pair
    place.longitude = *longitude;
    place.latitude = *latitude;
    return place;
}

std::optional<BirthPlace> BirthPlaceOf(const Place& listed)
{
    BirthPlace place;
    if (!place.timeZone.assign(listed.timeZone) || !IsKnownTimeZone(listed.timeZone)) return std::nullopt;
    place.name.assign(listed.name);
    place.longitude = listed.longitude;
    place.latitude = listed.latitude;
    return place;
}

std::optional<BirthPlace> PlaceByHand(double longitude, std::string_view zone)
{
    if (!(std::fabs(longitude) <= 180.0)) return std::nullopt;
    BirthPlace place;
    if (!place.timeZone.assign(zone) || !IsKnownTimeZone(zone)) return std::nullopt;
    place.name = ByHandName(longitude);
    place.longitude = longitude;
    return place;
}

bool HasLatitude(const BirthPlace& place) noexcept
{
    return !(place.latitude == 0.0 && place.name == ByHandName(place.longitude));
}

}  // namespace twf
