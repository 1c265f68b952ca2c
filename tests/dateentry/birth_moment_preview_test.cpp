#include "dateentry/birth_moment_preview.h"

#include <gtest/gtest.h>

#include "calendar/places.h"
#include "support/moments.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::Moment;

BirthMomentChoice At(std::u16string_view name, int correction)
{
    BirthMomentChoice choice;
    choice.correction = static_cast<BirthCorrection>(correction);
    if (const Place* place = FindPlace(name)) {
        choice.place.name.assign(place->name);
        choice.place.longitude = place->longitude;
        choice.place.latitude = place->latitude;
        choice.place.timeZone.assign(place->timeZone);
    }
    return choice;
}

DateEntryFields Entered(int y, int mo, int d, int h, int mi) { return FieldsForMoment(Moment(y, mo, d, h, mi), 0); }

// Expected true solar times from PyEphem (apparent hour angle of the Sun at the birthplace's
// longitude), to the nearest minute.
TEST(CastPreview, ShowsTheMomentTheChartWillBeCastFor)
{
    struct Case {
        const char* what;
        DateEntryFields fields;
        BirthMomentChoice birth;
        std::u16string_view preview;
    };
    const Case cases[] = {
        {"no place", Entered(1988, 6, 1, 10, 0), BirthMomentChoice{}, u"不校正 10:00"},
        {"Beijing, clock under daylight saving", Entered(1988, 6, 1, 10, 0), At(u"北京", 0),
         u"不校正 10:00（當地夏令）"},
        {"Beijing, daylight saving off", Entered(1988, 6, 1, 10, 0), At(u"北京", 1), u"扣除夏令 09:00（−60分）"},
        {"Beijing, true solar time", Entered(1988, 6, 1, 10, 0), At(u"北京", 2), u"真太陽時 08:48（−72分）"},
        {"China kept no daylight saving in 1993", Entered(1993, 6, 1, 10, 0), At(u"北京", 1), u"扣除夏令 10:00（0分）"},
        {"Hong Kong 1955, true solar time", Entered(1955, 6, 1, 10, 0), At(u"香港", 2), u"真太陽時 08:39（−81分）"},
        {"Ürümqi keeps Beijing's clock", Entered(1993, 1, 15, 12, 0), At(u"烏魯木齊", 2), u"真太陽時 09:41（−139分）"},
        {"back across midnight", Entered(1993, 1, 15, 0, 30), At(u"烏魯木齊", 2), u"真太陽時 01-14 22:11（−139分）"},
        {"daylight saving off across midnight", Entered(1988, 6, 1, 0, 30), At(u"北京", 1),
         u"扣除夏令 05-31 23:30（−60分）"},
        {"a correction needs a place", Entered(1988, 6, 1, 10, 0), At(u"", 2), u"須先選出生地"},
        {"not a date", Entered(2001, 2, 29, 10, 0), At(u"北京", 2), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(CastPreview(c.fields, c.birth), c.preview) << c.what;
}

TEST(CastPreview, ReadsALunarEntryAsItsGregorianDate)
{
    // Lunar 1988-04-17 is Gregorian 1988-06-01.
    DateEntryFields fields = Entered(1988, 4, 17, 10, 0);
    fields.lunar = 1;
    EXPECT_EQ(CastPreview(fields, At(u"北京", 1)), u"扣除夏令 09:00（−60分）");
    fields.leap = 1;  // 1988 has no leap fourth month
    EXPECT_EQ(CastPreview(fields, At(u"北京", 1)), u"");
}

TEST(CastPreview, AZoneTheDatabaseDoesNotKnowCastsByTheClock)
{
    BirthMomentChoice birth = At(u"北京", 2);
    birth.place.timeZone.assign("Asia/Atlantis");
    EXPECT_EQ(CastPreview(Entered(1988, 6, 1, 10, 0), birth), u"時區不詳，按鐘點起盤");
}

TEST(CastPreview, AZoneWhoseFileCannotBeReadSaysSo)
{
    test::ZoneFolder zones;
    zones.CopyDamaged("Asia/Taipei", test::ZoneDamage::Truncated);
    EXPECT_EQ(CastPreview(Entered(1975, 6, 1, 12, 0), At(u"臺北", 1)), u"時區資料檔無法讀取，按鐘點起盤");
    EXPECT_EQ(CastPreview(Entered(1975, 6, 1, 12, 0), At(u"臺北", 0)), u"時區資料檔無法讀取，按鐘點起盤");
    test::ZoneFolder again;  // a folder of its own, with the source: the first one's was read without
    again.CopyDamaged("Asia/Taipei", test::ZoneDamage::Truncated);
    again.Copy("tzdata.zi");
    EXPECT_EQ(CastPreview(Entered(1975, 6, 1, 12, 0), At(u"臺北", 2)), u"真太陽時 12:09（+9分，未計夏令）");
}

// Taipei put its clock back at 24:00 on 30 September 1975 (23:00–23:59 came twice) and forward at
// 0:00 on 1 April (0:00–0:59 never came).
TEST(CastPreview, SaysHowAClockTimeShownTwiceOrNeverIsRead)
{
    struct Case {
        DateEntryFields fields;
        int correction;
        std::u16string_view preview;
    };
    const Case cases[] = {
        {Entered(1975, 9, 30, 23, 30), 1, u"扣除夏令 22:30（−60分）　此時刻重複，按夏令時計算"},
        {Entered(1975, 4, 1, 0, 30), 1, u"扣除夏令 00:30（0分）　此時刻不存在，按變更前時制計算"},
        {Entered(1975, 9, 30, 22, 30), 1, u"扣除夏令 21:30（−60分）"},
        {Entered(1975, 9, 30, 23, 30), 0, u"不校正 23:30（當地夏令）"},  // cast by the clock either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(CastPreview(c.fields, At(u"臺北", c.correction)), c.preview) << c.fields.digits[0];
}

TEST(OpeningBirthChoice, TakesTheChartsPlaceElseTheDefault)
{
    const BirthPlace taipei = At(u"臺北", 0).place;
    const BirthPlace beijing = At(u"北京", 0).place;
    using enum BirthCorrection;
    EXPECT_EQ(OpeningBirthChoice(taipei, beijing, TrueSolarTime).place, taipei);
    EXPECT_EQ(OpeningBirthChoice(BirthPlace{}, beijing, TrueSolarTime).place, beijing);
    EXPECT_FALSE(OpeningBirthChoice(BirthPlace{}, BirthPlace{}, None).place.IsSet());
    EXPECT_EQ(OpeningBirthChoice(taipei, beijing, TrueSolarTime).correction, TrueSolarTime);
}

}  // namespace
}  // namespace twf
