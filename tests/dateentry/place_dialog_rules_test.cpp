/*
 * Drives the birthplace dialog's rules as plain calls on a state value. OpenPlaceDialog builds the
 * state from a place, the search, match, longitude and zone calls change it in place, and
 * ConfirmPlaceDialog turns it into a place or nullopt. After a step the tests read what was
 * derived from it: the matches, the selection, the summary line and whether confirming is allowed.
 * Literals such as 121.01 for 新竹縣 mirror the place list, so a change to that entry must be
 * repeated here.
 */
#include "dateentry/place_dialog_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/listed_place.h"

namespace twf {
namespace {

using test::Listed;

// East is positive and west negative, so "74.01W" and "-74.01" both give -74.01. A sign and a side
// letter together are refused, as "-74W" shows. Both ends of the range count: 180 passes and
// 180.01 does not. The fourth row's minus is the typographic U+2212, not the ASCII hyphen.
TEST(ParseLongitude, TakesSignedDegreesOrASide)
{
    struct Case {
        std::u16string_view text;
        // Not compared when ok is false, so the refused rows just carry 0.
        double value;
        bool ok;
    };
    const Case cases[] = {
        {u"121.53", 121.53, true},  {u" 121.5 ", 121.5, true}, {u"-74.01", -74.01, true},
        {u"−74.01", -74.01, true},  {u"+8", 8, true},          {u"74.01W", -74.01, true},
        {u"74.01 w", -74.01, true}, {u"116.4E", 116.4, true},  {u"180", 180, true},
        {u"-180", -180, true},      {u"0", 0, true},           {u"180.01", 0, false},
        {u"-181", 0, false},        {u"", 0, false},           {u"E", 0, false},
        {u"-74W", 0, false},        {u"12,5", 0, false},       {u"1e2", 0, false},
        {u"東經121", 0, false},     {u"121.5.3", 0, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::optional<double> value = ParseLongitude(cases[i].text);
        // Must stop the test on a mismatch, because the value is dereferenced below.
        ASSERT_EQ(value.has_value(), cases[i].ok) << "case " << i;
        if (cases[i].ok) {
            EXPECT_DOUBLE_EQ(*value, cases[i].value) << "case " << i;
        }
    }
}

TEST(PlaceDialog, OpensEmptyForNoPlaceAndConfirmsNoPlace)
{
    const PlaceDialogState state = OpenPlaceDialog(BirthPlace{});
    EXPECT_TRUE(state.query.empty());
    EXPECT_EQ(state.matchCount, 0);
    EXPECT_TRUE(state.confirmEnabled);
    EXPECT_EQ(state.summary, u"未指定出生地");
    // An engaged optional holding an unset place means "no birthplace", which differs from
    // nullopt, the answer when the fields cannot be confirmed.
    const std::optional<BirthPlace> confirmed = ConfirmPlaceDialog(state);
    ASSERT_TRUE(confirmed);
    EXPECT_FALSE(confirmed->IsSet());
}

TEST(PlaceDialog, OpensOnAListedPlaceWithItSelected)
{
    const PlaceDialogState state = OpenPlaceDialog(Listed(u"新竹縣"));
    EXPECT_EQ(state.query, u"新竹縣");
    // Checked first because -1 stands for no selection and would become a huge index in the cast
    // below.
    ASSERT_GE(state.selected, 0);
    EXPECT_EQ(state.matches[static_cast<std::size_t>(state.selected)]->name, u"新竹縣");
    EXPECT_EQ(state.zoneText, u"Asia/Taipei");
    EXPECT_EQ(ConfirmPlaceDialog(state), Listed(u"新竹縣"));
}

TEST(PlaceDialog, SearchingAndChoosingAMatchFillsTheFields)
{
    PlaceDialogState state = OpenPlaceDialog(BirthPlace{});
    TypeSearch(state, u"新竹");
    ASSERT_EQ(state.matchCount, 2);
    EXPECT_EQ(state.selected, -1);  // two matches: the user picks
    SelectMatch(state, 1);
    EXPECT_EQ(state.longitudeText, u"121.01");
    EXPECT_EQ(state.zoneText, u"Asia/Taipei");
    EXPECT_EQ(state.summary, u"新竹縣 東經121.01° Asia/Taipei");
    EXPECT_EQ(ConfirmPlaceDialog(state), Listed(u"新竹縣"));

    // With two matches the valid indexes are 0 and 1, so 2 is the first one past the end.
    SelectMatch(state, 2);  // outside the matches: ignored
    EXPECT_EQ(state.selected, 1);

    TypeSearch(state, u"紐約");  // a single match is taken at once
    EXPECT_EQ(state.selected, 0);
    EXPECT_EQ(state.longitudeText, u"-74.01");
    EXPECT_EQ(state.summary, u"紐約 西經74.01° America/New_York");
    EXPECT_EQ(ConfirmPlaceDialog(state), Listed(u"紐約"));

    TypeSearch(state, u"no such place");
    EXPECT_EQ(state.matchCount, 0);
    EXPECT_EQ(ConfirmPlaceDialog(state), Listed(u"紐約"));  // the fields still hold the last place
}

TEST(PlaceDialog, ALongitudeAndZoneByHandMakeAPlaceNamedAfterItsLongitude)
{
    PlaceDialogState state = OpenPlaceDialog(Listed(u"臺北"));
    // Editing the longitude drops the selection but keeps the zone, so the place confirmed below
    // still has Asia/Taipei while its latitude becomes 0.
    TypeLongitude(state, u"120.5");
    EXPECT_EQ(state.selected, -1);
    std::optional<BirthPlace> place = ConfirmPlaceDialog(state);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name.view(), u"東經120.5°");
    EXPECT_DOUBLE_EQ(place->longitude, 120.5);
    EXPECT_EQ(place->latitude, 0.0);
    EXPECT_EQ(place->timeZone.view(), "Asia/Taipei");
    EXPECT_EQ(state.summary, u"東經120.5° Asia/Taipei");

    struct Case {
        std::u16string_view longitude, zone;
        bool ok;
        std::u16string_view summary;
    };
    // Longitude and zone must be both filled or both empty; the last row, with neither, confirms
    // as no place.
    const Case cases[] = {
        {u"100.25", u"Asia/Bangkok", true, u"東經100.25° Asia/Bangkok"},
        {u"74W", u"America/New_York", true, u"西經74° America/New_York"},
        {u"100.25", u"Asia/Nowhere", false, u"不認得的時區：Asia/Nowhere"},
        {u"100.25", u"亞洲/曼谷", false, u"不認得的時區：亞洲/曼谷"},
        {u"100.25", u"", false, u"請輸入時區，例如 Asia/Taipei"},
        {u"", u"Asia/Bangkok", false, u"請輸入經度"},
        {u"200", u"Asia/Bangkok", false, u"經度須為 −180 至 180 的度數"},
        {u"", u"", true, u"未指定出生地"},
    };
    // One state serves all rows, which works because each row overwrites both fields before
    // anything is checked.
    for (const Case& c : cases) {
        TypeLongitude(state, c.longitude);
        TypeZone(state, c.zone);
        EXPECT_EQ(state.confirmEnabled, c.ok);
        EXPECT_EQ(state.summary, c.summary);
        EXPECT_EQ(ConfirmPlaceDialog(state).has_value(), c.ok);
    }
}

TEST(PlaceDialog, AMatchShowsItsRegionOnlyWhereTheRegionIsNotItsName)
{
    struct Case {
        std::u16string_view name;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {u"北京", u"北京"},         {u"香港", u"香港"},         {u"新加坡", u"新加坡"},
        {u"臺北", u"臺北（臺灣）"}, {u"汕頭", u"汕頭（廣東）"}, {u"雪梨", u"雪梨（澳洲）"},
    };
    for (const Case& c : cases) {
        const Place* place = FindPlace(c.name);
        // Ends the test before a null place is dereferenced, should a name leave the list.
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(PlaceMatchText(*place), c.shown);
    }
}

}  // namespace
}  // namespace twf
