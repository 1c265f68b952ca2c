#pragma once
// Building birthplaces in tests.

#include <string_view>

#include "model/birth_place.h"

namespace twf::test {

inline BirthPlace PlaceAt(std::u16string_view name, double longitude, double latitude, std::string_view zone)
{
    BirthPlace place;
    place.name.assign(name);
    place.longitude = longitude;
    place.latitude = latitude;
    place.timeZone.assign(zone);
    return place;
}

}  // namespace twf::test
