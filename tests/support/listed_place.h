#pragma once
// The birthplace of a place the built-in list holds, as the user would pick it.

#include <string_view>

#include <gtest/gtest.h>

#include "calendar/places.h"
#include "model/birth_place.h"
#include "support/birth_places.h"

namespace twf::test {

inline BirthPlace Listed(std::u16string_view name)
{
    const Place* place = FindPlace(name);
    EXPECT_NE(place, nullptr);
    if (place == nullptr) return {};
    return PlaceAt(place->name, place->longitude, place->latitude, place->timeZone);
}

}  // namespace twf::test
