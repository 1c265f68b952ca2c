#include "dateentry/place_dialog_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_text.h"

namespace twf {

namespace {

std::u16string_view Trimmed(std::u16string_view text) noexcept
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\u3000')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\u3000')) text.remove_suffix(1);
    return text;
}

// An IANA zone name as typed, when it is ASCII and fits a stored zone name.
std::optional<std::string> AsciiZone(std::u16string_view text)
{
    text = Trimmed(text);
    if (text.empty() || text.size() > TimeZoneName::capacity) return std::nullopt;
    std::string zone;
    for (char16_t unit : text) {
        if (unit <= u' ' || unit > u'~') return std::nullopt;
        zone.push_back(static_cast<char>(unit));
    }
    return zone;
}

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string DegreesText(double degrees)
{
    std::array<char, 16> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%.2f", std::fabs(degrees));
    return Widened(std::string_view(digits.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
}

// Reads the two fields into the state's place and says what "確定" would hand back. `listed` is
// the place of the list the fields came from; null for fields typed by hand.
void RefreshPlace(PlaceDialogState& state, const Place* listed)
{
    const PlaceDialogTexts& t = PlaceDialogCaptions;
    state.place = BirthPlace{};
    const bool noLongitude = Trimmed(state.longitudeText).empty();
    const bool noZone = Trimmed(state.zoneText).empty();
    if (noLongitude && noZone) {
        state.confirmEnabled = true;
        state.summary = DescribeBirthPlace(state.place);
        return;
    }
    state.confirmEnabled = false;
    const std::optional<double> longitude = ParseLongitude(state.longitudeText);
    if (!longitude) {
        state.summary = std::u16string(noLongitude ? t.needLongitude : t.badLongitude);
        return;
    }
    if (noZone) {
        state.summary = std::u16string(t.needZone);
        return;
    }
    const std::optional<std::string> zone = AsciiZone(state.zoneText);
    const std::optional<BirthPlace> byHand = zone ? PlaceByHand(*longitude, *zone) : std::nullopt;
    if (!byHand) {
        state.summary = std::u16string(t.badZone) + std::u16string(Trimmed(state.zoneText));
        return;
    }
    state.place = *byHand;
    if (listed != nullptr) {
        state.place.name.assign(listed->name);
        state.place.latitude = listed->latitude;
    }
    state.confirmEnabled = true;
    state.summary = DescribeBirthPlace(state.place);
}

void FillMatches(PlaceDialogState& state)
{
    state.matches.fill(nullptr);
    state.matchCount = static_cast<int16_t>(SearchPlaces(Trimmed(state.query), state.matches));
    state.selected = -1;
}

}  // namespace

std::u16string PlaceMatchText(const Place& place)
{
    std::u16string text(place.name);
    if (place.region == place.name) return text;
    return text.append(u"（").append(place.region).append(u"）");
}

std::optional<double> ParseLongitude(std::u16string_view text) noexcept
{
    text = Trimmed(text);
    double sign = 1.0;
    if (!text.empty() && (text.back() == u'E' || text.back() == u'e' || text.back() == u'W' || text.back() == u'w')) {
        if (text.back() == u'W' || text.back() == u'w') sign = -1.0;
        text = Trimmed(text.substr(0, text.size() - 1));
        if (!text.empty() && (text.front() == u'+' || text.front() == u'-' || text.front() == u'\u2212'))
            return std::nullopt;  // a sign and a side at once
    } else if (!text.empty() && (text.front() == u'-' || text.front() == u'\u2212')) {
        sign = -1.0;
        text.remove_prefix(1);
    } else if (!text.empty() && text.front() == u'+') {
        text.remove_prefix(1);
    }
    std::array<char, 24> ascii{};
    if (text.empty() || text.size() > ascii.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (!((unit >= u'0' && unit <= u'9') || unit == u'.')) return std::nullopt;
        ascii[i] = static_cast<char>(unit);
    }
    double value = 0;
    const char* end = ascii.data() + text.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || value > 180.0) return std::nullopt;
    return sign * value;
}

PlaceDialogState OpenPlaceDialog(const BirthPlace& current)
{
    PlaceDialogState state;
    if (!current.IsSet()) {
        RefreshPlace(state, nullptr);
        return state;
    }
    state.query = std::u16string(current.name.view());
    FillMatches(state);
    for (int i = 0; i < state.matchCount; ++i) {
        const Place& match = *state.matches[static_cast<std::size_t>(i)];
        if (match.name == current.name.view() && match.longitude == current.longitude &&
            match.timeZone == current.timeZone.view())
            state.selected = static_cast<int16_t>(i);
    }
    state.longitudeText = (current.longitude < 0 ? u"-" : u"") + DegreesText(current.longitude);
    state.zoneText = Widened(current.timeZone.view());
    // The place as it was kept, whether listed, given by hand or named by an older list.
    state.place = current;
    state.confirmEnabled = true;
    state.summary = DescribeBirthPlace(current);
    return state;
}

void TypeSearch(PlaceDialogState& state, std::u16string_view text)
{
    state.query = std::u16string(text);
    FillMatches(state);
    if (state.matchCount == 1) SelectMatch(state, 0);
}

void SelectMatch(PlaceDialogState& state, int index)
{
    if (index < 0 || index >= state.matchCount) return;
    const Place& place = *state.matches[static_cast<std::size_t>(index)];
    state.selected = static_cast<int16_t>(index);
    state.longitudeText = (place.longitude < 0 ? u"-" : u"") + DegreesText(place.longitude);
    state.zoneText = Widened(place.timeZone);
    RefreshPlace(state, &place);
}

void TypeLongitude(PlaceDialogState& state, std::u16string_view text)
{
    state.longitudeText = std::u16string(text);
    state.selected = -1;
    RefreshPlace(state, nullptr);
}

void TypeZone(PlaceDialogState& state, std::u16string_view text)
{
    state.zoneText = std::u16string(text);
    state.selected = -1;
    RefreshPlace(state, nullptr);
}

std::optional<BirthPlace> ConfirmPlaceDialog(const PlaceDialogState& state)
{
    if (!state.confirmEnabled) return std::nullopt;
    return state.place;
}

}  // namespace twf
