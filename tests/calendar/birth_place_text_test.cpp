#include "calendar/birth_place_text.h"

#include <gtest/gtest.h>

namespace twf {
namespace {

TEST(BirthPlaceText, RoundTripsEveryField)
{
    const std::u16string_view texts[] = {
        u"臺北|121.56|25.04|Asia/Taipei",
        u"紐約|-74.01|40.71|America/New_York",
        u"|0|0|Etc/UTC",
        u"A|B|12.3456789|-89.5|Asia/Shanghai",  // the name keeps its own bar
        u"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀|180|-90|Asia/Macau",
    };
    for (std::u16string_view text : texts) {
        const std::optional<BirthPlace> place = ParseBirthPlace(text);
        ASSERT_TRUE(place);
        EXPECT_EQ(FormatBirthPlace(*place), text);
    }
    const BirthPlace taipei = *ParseBirthPlace(texts[0]);
    EXPECT_EQ(taipei.name.view(), u"臺北");
    EXPECT_DOUBLE_EQ(taipei.longitude, 121.56);
    EXPECT_DOUBLE_EQ(taipei.latitude, 25.04);
    EXPECT_EQ(taipei.timeZone.view(), "Asia/Taipei");
}

TEST(BirthPlaceText, RefusesWhatIsNotAPlace)
{
    const std::u16string_view texts[] = {
        u"",
        u"臺北",
        u"臺北|121.56|Asia/Taipei",
        u"臺北|121.56|25.04|Asia/Nowhere",
        u"臺北|181|25.04|Asia/Taipei",
        u"臺北|121.56|90.5|Asia/Taipei",
        u"臺北|121.56|25.04|",
        u"臺北| 121.56|25.04|Asia/Taipei",
        u"臺北|121.56e|25.04|Asia/Taipei",
        u"臺北|nan|25.04|Asia/Taipei",
        u"臺北|121.56|25.04|Asia/臺北",
        u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三|121.56|25.04|Asia/Taipei",
    };
    for (std::u16string_view text : texts) EXPECT_FALSE(ParseBirthPlace(text)) << text.size();
}

TEST(BirthPlaceText, APlaceByHandIsNamedAfterItsLongitude)
{
    const std::optional<BirthPlace> east = PlaceByHand(121.5654, "Asia/Taipei");
    ASSERT_TRUE(east);
    EXPECT_EQ(east->name.view(), u"東經121.57°");
    EXPECT_DOUBLE_EQ(east->longitude, 121.5654);
    EXPECT_EQ(east->timeZone.view(), "Asia/Taipei");
    EXPECT_EQ(PlaceByHand(-74.0, "America/New_York")->name.view(), u"西經74°");
    EXPECT_FALSE(PlaceByHand(190.0, "Asia/Taipei"));
    EXPECT_FALSE(PlaceByHand(121.0, "Mars/Olympus"));
}

TEST(BirthPlaceText, OnlyAPlaceByHandHasNoLatitude)
{
    const BirthPlace byHand = *PlaceByHand(121.5654, "Asia/Taipei");
    EXPECT_FALSE(HasLatitude(byHand));
    EXPECT_FALSE(HasLatitude(*ParseBirthPlace(FormatBirthPlace(byHand))));  // stored and read back
    EXPECT_FALSE(HasLatitude(*PlaceByHand(-74.0, "America/New_York")));
    EXPECT_TRUE(HasLatitude(*ParseBirthPlace(u"臺北|121.56|25.04|Asia/Taipei")));
    EXPECT_TRUE(HasLatitude(*ParseBirthPlace(u"赤道|100|0|Asia/Jakarta")));               // a name of its own
    EXPECT_TRUE(HasLatitude(*ParseBirthPlace(u"東經121.57°|121.5654|1.5|Asia/Taipei")));  // a latitude
    EXPECT_TRUE(HasLatitude(*ParseBirthPlace(u"東經120°|121.5654|0|Asia/Taipei")));       // another longitude's name
}

}  // namespace
}  // namespace twf
