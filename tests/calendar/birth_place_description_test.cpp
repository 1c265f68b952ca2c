#include "calendar/birth_place_description.h"

#include <gtest/gtest.h>

#include "support/birth_places.h"

namespace twf {
namespace {

BirthPlace Place(std::u16string_view name, double longitude, std::string_view zone)
{
    return test::PlaceAt(name, longitude, 0.0, zone);
}

TEST(DescribeBirthPlace, NamesThePlaceItsLongitudeAndZone)
{
    struct Case {
        BirthPlace place;
        std::u16string_view text;
    };
    const Case cases[] = {
        {Place(u"北京", 116.4, "Asia/Shanghai"), u"北京 東經116.40° Asia/Shanghai"},
        {Place(u"紐約", -74.01, "America/New_York"), u"紐約 西經74.01° America/New_York"},
        {Place(u"東經120.5°", 120.5, "Asia/Taipei"), u"東經120.5° Asia/Taipei"},  // by hand, named so
        {Place(u"", -0.5, "Europe/London"), u"西經0.50° Europe/London"},
        {Place(u"北京", 116.4, ""), u"未指定出生地"},  // no zone: no place
        {BirthPlace{}, u"未指定出生地"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeBirthPlace(c.place), c.text);

    EXPECT_EQ(ShortBirthPlaceName(Place(u"北京", 116.4, "Asia/Shanghai")), u"北京");
    EXPECT_EQ(ShortBirthPlaceName(Place(u"", -0.5, "Europe/London")), u"西經0.50° Europe/London");
    EXPECT_EQ(ShortBirthPlaceName(BirthPlace{}), u"未指定出生地");
}

}  // namespace
}  // namespace twf
