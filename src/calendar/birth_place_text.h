#pragma once
// A birthplace as one line of text, for the registry, the record store and the CSV files:
// name|longitude|latitude|zone, the numbers in degrees with a point ("臺北|121.56|25.04|Asia/Taipei").
// The name may itself hold "|": the last three fields are read from the right.

#include <optional>
#include <string>
#include <string_view>

#include "calendar/places.h"
#include "model/birth_place.h"

namespace twf {

std::u16string FormatBirthPlace(const BirthPlace& place);

// Nothing for a text that is not four fields, a coordinate out of range, a name too long for a
// place or a zone the time-zone database does not know.
std::optional<BirthPlace> ParseBirthPlace(std::u16string_view text);

// The birthplace of a place of the list; nothing when this machine's database lacks its zone.
std::optional<BirthPlace> BirthPlaceOf(const Place& place);

// The birthplace of a longitude and a zone given by hand, named after the longitude
// ("東經121.56°", "西經74.01°"). Nothing when the zone is unknown or the longitude out of range.
std::optional<BirthPlace> PlaceByHand(double longitude, std::string_view zone);

// Whether the place has a latitude: not one given by hand, which PlaceByHand names after its
// longitude with latitude 0 (and which keeps that form when stored and read back).
bool HasLatitude(const BirthPlace& place) noexcept;

}  // namespace twf
