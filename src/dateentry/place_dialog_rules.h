#pragma once
// The birthplace dialog ("出生地") without its window: a search over the program's place list by
// part of a name, or a longitude and time zone typed by hand, and what "確定" hands back. The Qt
// dialog only mirrors this state.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/birth_place_description.h"
#include "calendar/places.h"
#include "model/birth_place.h"

namespace twf {

inline constexpr int kPlaceMatchRoom = 40;  // matches shown at once

struct PlaceDialogTexts {
    std::u16string_view title;          // "出生地"
    std::u16string_view search;         // "搜尋"
    std::u16string_view longitude;      // "經度"
    std::u16string_view zone;           // "時區"
    std::u16string_view none;           // "不指定"
    std::u16string_view cancel;         // "取消"
    std::u16string_view confirm;        // "確定"
    std::u16string_view badLongitude;   // "經度須為 −180 至 180 的度數"
    std::u16string_view badZone;        // "不認得的時區："
    std::u16string_view needZone;       // "請輸入時區，例如 Asia/Taipei"
    std::u16string_view needLongitude;  // "請輸入經度"
};
extern const PlaceDialogTexts PlaceDialogCaptions;

struct PlaceDialogState {
    std::u16string query;
    std::array<const Place*, kPlaceMatchRoom> matches{};
    int16_t matchCount = 0;        // [0, kPlaceMatchRoom]
    int16_t selected = -1;         // index into matches, −1 for none
    std::u16string longitudeText;  // degrees, east positive ("121.53", "-74.01", "74.01W")
    std::u16string zoneText;       // IANA name ("Asia/Taipei")
    BirthPlace place{};            // what "確定" hands back while it is enabled
    bool confirmEnabled = true;
    std::u16string summary;  // DescribeBirthPlace, or why "確定" is off
};

// Opens on the current birthplace (unset: no place): its name in the search field and, for a
// listed place, the place selected.
PlaceDialogState OpenPlaceDialog(const BirthPlace& current);

// The user types in the search field: the matches follow, and a single match is selected.
void TypeSearch(PlaceDialogState& state, std::u16string_view text);
// A match chosen: its coordinates and zone fill the fields. Indexes outside the matches are ignored.
void SelectMatch(PlaceDialogState& state, int index);
// The user edits the longitude or the zone: the place becomes one given by hand, named after its
// longitude ("東經120.5°").
void TypeLongitude(PlaceDialogState& state, std::u16string_view text);
void TypeZone(PlaceDialogState& state, std::u16string_view text);

// The birthplace "確定" hands back (unset when both fields are empty), or nothing while the
// fields do not make a place.
std::optional<BirthPlace> ConfirmPlaceDialog(const PlaceDialogState& state);

// A match as the list shows it: "臺北（臺灣）", or the name alone where the region repeats it ("北京").
std::u16string PlaceMatchText(const Place& place);

// A longitude as typed: decimal degrees with an optional sign, or followed by E or W (either
// case); nothing outside [−180, 180] or for anything else.
std::optional<double> ParseLongitude(std::u16string_view text) noexcept;

}  // namespace twf
