#pragma once
// The birthplace of a place the built-in list holds, as the user would pick it.

#include <string_view>

#include <gtest/gtest.h>

#include "calendar/places.h"
#include "model/birth_place.h"

namespace twf::test {

inline BirthPlace Listed(std::u16string_view name)
{
    const Place* place = FindPlace(name);
    EXPECT_NE(place, nullptr);
    BirthPlace birth;
    if (place == nullptr) return birth;
    birth.name.assign(place->name);
    birth.longitude = place->longitude;
    birth.latitude = place->latitude;
    birth.timeZone.assign(place->timeZone);
    return birth;
}

}  // namespace twf::test
