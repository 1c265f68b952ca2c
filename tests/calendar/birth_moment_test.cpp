#include "calendar/birth_moment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "calendar/day_numbers.h"
#include "support/birth_places.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

using test::PlaceAt;

const BirthPlace kBeijing = PlaceAt(u"北京", 116.41, 39.90, "Asia/Shanghai");
const BirthPlace kTaipei = PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
const BirthPlace kHongKong = PlaceAt(u"香港", 114.17, 22.32, "Asia/Hong_Kong");
const BirthPlace kUrumqi = PlaceAt(u"烏魯木齊", 87.62, 43.83, "Asia/Shanghai");
const BirthPlace kHarbin = PlaceAt(u"哈爾濱", 126.53, 45.80, "Asia/Shanghai");
const BirthPlace kNewYork = PlaceAt(u"紐約", -74.01, 40.71, "America/New_York");
const BirthPlace kNoPlace{};

// Reference values from PyEphem 4.1.4: at Greenwich, apparent solar time (the Sun's hour angle
// from the apparent sidereal time and its apparent geocentric right ascension, plus 12 h) minus
// Universal Time, in minutes.
TEST(EquationOfTime, AgreesWithTheEphemerisToAFewSeconds)
{
    struct Case {
        SystemTime ut;
        double minutes;
    };
    const Case cases[] = {
        {Moment(1900, 1, 1, 12, 0), -3.6695},   {Moment(1912, 2, 11, 0, 0), -14.4184},
        {Moment(1925, 5, 14, 6, 0), 3.7948},    {Moment(1938, 7, 26, 12, 0), -6.3702},
        {Moment(1950, 11, 3, 18, 0), 16.3944},  {Moment(1964, 3, 20, 0, 0), -7.6388},
        {Moment(1977, 9, 1, 12, 0), 0.0105},    {Moment(1988, 6, 1, 1, 0), 2.2476},
        {Moment(1999, 12, 31, 12, 0), -2.8084}, {Moment(2012, 2, 11, 12, 0), -14.2027},
        {Moment(2026, 4, 15, 3, 0), -0.0961},   {Moment(2044, 10, 10, 12, 0), 13.1899},
        {Moment(2069, 8, 20, 21, 0), -3.2319},  {Moment(2087, 1, 5, 6, 0), -5.2268},
        {Moment(2100, 12, 31, 12, 0), -2.8520},
    };
    for (const Case& c : cases) {
        const double jd = DateToDayNumber(c.ut.year, c.ut.month, c.ut.day) - 0.5 + c.ut.hour / 24.0;
        EXPECT_NEAR(EquationOfTimeMinutes(jd), c.minutes, 3.0 / 60)
            << c.ut.year << "-" << c.ut.month << "-" << c.ut.day;
    }
}

// A local time in a zone, with the offsets and the daylight saving the database gives it there.
struct ZoneCase {
    std::string_view zone;
    SystemTime local;
    int offsetMinutes;
    int standardMinutes;
    bool daylightSaving;
};

void ExpectZoneClocks(std::span<const ZoneCase> cases)
{
    for (const ZoneCase& c : cases) {
        const std::optional<ZoneClock> clock = ZoneClockAtLocal(c.zone, c.local);
        ASSERT_TRUE(clock) << c.zone;
        const std::string at = std::string(c.zone) + " " + std::to_string(c.local.year) + "-" +
                               std::to_string(c.local.month) + "-" + std::to_string(c.local.day);
        EXPECT_EQ(clock->utcOffsetSeconds, c.offsetMinutes * 60) << at;
        EXPECT_EQ(clock->standardOffsetSeconds, c.standardMinutes * 60) << at;
        EXPECT_EQ(clock->daylightSaving, c.daylightSaving) << at;
    }
}

TEST(ZoneClock, ReadsDaylightSavingAndTheStandardOffsetFromTheDatabase)
{
    const ZoneCase cases[] = {
        {"Asia/Shanghai", Moment(1988, 6, 1, 10, 0), 540, 480, true},
        {"Asia/Shanghai", Moment(1993, 7, 1, 12, 0), 480, 480, false},  // China kept no daylight saving after 1991
        {"Asia/Shanghai", Moment(1943, 7, 1, 12, 0), 540, 480, true},
        {"Asia/Taipei", Moment(1975, 6, 1, 12, 0), 540, 480, true},
        {"Asia/Taipei", Moment(1980, 6, 1, 12, 0), 480, 480, false},
        {"Asia/Hong_Kong", Moment(1955, 6, 1, 12, 0), 540, 480, true},
        {"Asia/Hong_Kong", Moment(1941, 11, 1, 12, 0), 510, 480, true},  // half an hour of winter time
        {"Asia/Hong_Kong", Moment(1943, 6, 1, 12, 0), 540, 540, false},  // occupation: Japan's standard time
        {"America/New_York", Moment(1990, 7, 4, 9, 0), -240, -300, true},
        {"America/New_York", Moment(1990, 1, 4, 9, 0), -300, -300, false},
        // The hour repeated on 11 September 1988 reads as the first, still under daylight saving;
        // the hour skipped on 17 April 1988 reads with the offset before the change.
        {"Asia/Shanghai", Moment(1988, 9, 11, 1, 30), 540, 480, true},
        {"Asia/Shanghai", Moment(1988, 4, 17, 2, 30), 480, 480, false},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectZoneClocks(cases));
}

// After the last change a zone's file lists (about 2037, or years earlier in a slim file) the
// file's own rule goes on; expected values from Python's zoneinfo (zones whose rules have long
// stood, so that a newer database keeps them).
TEST(ZoneClock, FollowsTheZonesRuleAfterTheLastListedChange)
{
    const ZoneCase cases[] = {
        {"America/New_York", Moment(2050, 7, 4, 9, 0), -240, -300, true},
        {"America/New_York", Moment(2050, 1, 4, 9, 0), -300, -300, false},
        {"America/New_York", Moment(2050, 3, 13, 2, 30), -300, -300, false},  // skipped
        {"America/New_York", Moment(2050, 11, 6, 1, 30), -240, -300, true},   // repeated
        {"Australia/Sydney", Moment(2050, 7, 1, 12, 0), 600, 600, false},
        {"Australia/Sydney", Moment(2050, 1, 15, 12, 0), 660, 600, true},
        {"Europe/London", Moment(2089, 8, 1, 12, 0), 60, 0, true},
        {"Australia/Lord_Howe", Moment(2070, 1, 10, 12, 0), 660, 630, true},  // half an hour
        {"Asia/Shanghai", Moment(2088, 7, 1, 12, 0), 480, 480, false},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectZoneClocks(cases));
    const CastMoment summer = CastBirthMoment(Moment(2074, 7, 21, 22, 6), kNewYork, BirthCorrection::DaylightSaving);
    ASSERT_EQ(summer.status, CorrectionStatus::Applied);
    EXPECT_EQ(summer.offsetMinutes, -60);
    EXPECT_EQ(summer.moment.hour * 60 + summer.moment.minute, 21 * 60 + 6);
}

// Expected true solar times: longitude × 4 min + the equation of time from PyEphem 4.1.4 at the
// moment's Universal Time − the zone's offset (Python's zoneinfo), rounded to the minute.
TEST(CastBirthMoment, GivesTheMomentOfEachCorrection)
{
    struct Case {
        const BirthPlace* place;
        SystemTime entered;
        BirthCorrection correction;
        SystemTime cast;
        int offsetMinutes;
        bool daylightSaving;
    };
    using enum BirthCorrection;
    const Case cases[] = {
        {&kBeijing, Moment(1988, 6, 1, 10, 0), None, Moment(1988, 6, 1, 10, 0), 0, true},
        {&kBeijing, Moment(1988, 6, 1, 10, 0), DaylightSaving, Moment(1988, 6, 1, 9, 0), -60, true},
        {&kBeijing, Moment(1988, 6, 1, 10, 0), TrueSolarTime, Moment(1988, 6, 1, 8, 48), -72, true},
        {&kTaipei, Moment(1975, 6, 1, 12, 0), None, Moment(1975, 6, 1, 12, 0), 0, true},
        {&kTaipei, Moment(1975, 6, 1, 12, 0), DaylightSaving, Moment(1975, 6, 1, 11, 0), -60, true},
        {&kTaipei, Moment(1975, 6, 1, 12, 0), TrueSolarTime, Moment(1975, 6, 1, 11, 9), -51, true},
        {&kHongKong, Moment(1955, 6, 1, 12, 0), DaylightSaving, Moment(1955, 6, 1, 11, 0), -60, true},
        {&kHongKong, Moment(1955, 6, 1, 12, 0), TrueSolarTime, Moment(1955, 6, 1, 10, 39), -81, true},
        {&kBeijing, Moment(1993, 7, 1, 12, 0), None, Moment(1993, 7, 1, 12, 0), 0, false},
        {&kBeijing, Moment(1993, 7, 1, 12, 0), DaylightSaving, Moment(1993, 7, 1, 12, 0), 0, false},
        {&kBeijing, Moment(1993, 7, 1, 12, 0), TrueSolarTime, Moment(1993, 7, 1, 11, 42), -18, false},
        // Back across midnight and the end of February of a leap year.
        {&kUrumqi, Moment(2000, 3, 1, 1, 0), TrueSolarTime, Moment(2000, 2, 29, 22, 38), -142, false},
        // Back across 立春 (2000-02-04 20:40) and the lunar new year (2001-01-24).
        {&kUrumqi, Moment(2000, 2, 4, 22, 0), TrueSolarTime, Moment(2000, 2, 4, 19, 37), -143, false},
        {&kUrumqi, Moment(2001, 1, 24, 1, 0), TrueSolarTime, Moment(2001, 1, 23, 22, 39), -141, false},
        // The repeated hour counts as daylight saving; the skipped hour as standard time.
        {&kBeijing, Moment(1988, 9, 11, 1, 30), DaylightSaving, Moment(1988, 9, 11, 0, 30), -60, true},
        {&kBeijing, Moment(1988, 9, 11, 1, 30), TrueSolarTime, Moment(1988, 9, 11, 0, 19), -71, true},
        {&kBeijing, Moment(1988, 4, 17, 2, 30), DaylightSaving, Moment(1988, 4, 17, 2, 30), 0, false},
        {&kBeijing, Moment(1988, 4, 17, 2, 30), TrueSolarTime, Moment(1988, 4, 17, 2, 16), -14, false},
        // West of Greenwich, behind UT.
        {&kNewYork, Moment(1990, 7, 4, 9, 0), DaylightSaving, Moment(1990, 7, 4, 8, 0), -60, true},
        {&kNewYork, Moment(1990, 7, 4, 9, 0), TrueSolarTime, Moment(1990, 7, 4, 8, 0), -60, true},
        {&kHarbin, Moment(1991, 8, 31, 23, 40), TrueSolarTime, Moment(1991, 8, 31, 23, 6), -34, true},
    };
    for (const Case& c : cases) {
        const CastMoment cast = CastBirthMoment(c.entered, *c.place, c.correction);
        ASSERT_EQ(cast.status, CorrectionStatus::Applied);
        SystemTime expected = c.cast;
        expected.dayOfWeek = static_cast<uint16_t>(DayOfWeek(DateToDayNumber(c.cast.year, c.cast.month, c.cast.day)));
        const SystemTime& got = cast.moment;
        const auto name = c.place->timeZone.view();
        EXPECT_EQ(got.year * 10000 + got.month * 100 + got.day,
                  expected.year * 10000 + expected.month * 100 + expected.day)
            << name << " " << static_cast<int>(c.correction);
        EXPECT_EQ(got.hour * 60 + got.minute, expected.hour * 60 + expected.minute)
            << name << " " << c.entered.year << " " << static_cast<int>(c.correction);
        if (c.correction != None) {
            EXPECT_EQ(got.dayOfWeek, expected.dayOfWeek) << name;
        }
        EXPECT_EQ(cast.offsetMinutes, c.offsetMinutes) << name << " " << c.entered.year;
        EXPECT_EQ(cast.daylightSaving, c.daylightSaving) << name << " " << c.entered.year;
    }
}

TEST(CastBirthMoment, NoPlaceLeavesTheMomentAsItIsAndACorrectionNeedsOne)
{
    SystemTime entered = Moment(1988, 6, 1, 10, 0);
    entered.dayOfWeek = 3;
    entered.second = 17;
    const CastMoment plain = CastBirthMoment(entered, BirthPlace{}, BirthCorrection::None);
    EXPECT_EQ(plain.status, CorrectionStatus::Applied);
    EXPECT_EQ(plain.moment, entered);
    EXPECT_EQ(plain.offsetMinutes, 0);
    EXPECT_FALSE(plain.daylightSaving);
    // Whatever keeps a correction from being made casts for the entered moment, and says why.
    BirthPlace nowhere = kBeijing;
    nowhere.timeZone.assign("Asia/Peking_Old");
    BirthPlace offTheGlobe = kBeijing;
    offTheGlobe.longitude = 200.0;
    BirthPlace notANumber = kBeijing;
    notANumber.longitude = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const BirthPlace* place;
        BirthCorrection correction;
        CorrectionStatus status;
    };
    const Case cases[] = {
        {&kNoPlace, BirthCorrection::DaylightSaving, CorrectionStatus::NeedsPlace},
        {&kNoPlace, BirthCorrection::TrueSolarTime, CorrectionStatus::NeedsPlace},
        {&nowhere, BirthCorrection::None, CorrectionStatus::UnknownZone},
        {&nowhere, BirthCorrection::TrueSolarTime, CorrectionStatus::UnknownZone},
        {&offTheGlobe, BirthCorrection::TrueSolarTime, CorrectionStatus::OutOfRange},
        {&notANumber, BirthCorrection::TrueSolarTime, CorrectionStatus::OutOfRange},
    };
    for (const Case& c : cases) {
        const CastMoment cast = CastBirthMoment(entered, *c.place, c.correction);
        EXPECT_EQ(cast.status, c.status) << static_cast<int>(c.correction);
        EXPECT_EQ(cast.moment, entered);
        EXPECT_EQ(cast.offsetMinutes, 0);
    }
    EXPECT_EQ(CastBirthMoment(Moment(1990, 2, 30, 12, 0), kBeijing, BirthCorrection::TrueSolarTime).status,
              CorrectionStatus::OutOfRange);
}

TEST(AddMinutes, CrossesDaysMonthsAndYearsBothWays)
{
    struct Case {
        SystemTime from;
        int32_t minutes;
        SystemTime to;
    };
    const Case cases[] = {
        {Moment(2000, 3, 1, 0, 30), -31, Moment(2000, 2, 29, 23, 59)},
        {Moment(1999, 12, 31, 23, 0), 60, Moment(2000, 1, 1, 0, 0)},
        {Moment(1900, 3, 1, 1, 0), -120, Moment(1900, 2, 28, 23, 0)},
        {Moment(2034, 12, 31, 23, 50), 10, Moment(2035, 1, 1, 0, 0)},
        {Moment(1990, 5, 5, 5, 5), 0, Moment(1990, 5, 5, 5, 5)},
        {Moment(1990, 5, 5, 5, 5), 3 * 1440 + 1, Moment(1990, 5, 8, 5, 6)},
    };
    for (const Case& c : cases) {
        SystemTime from = c.from;
        from.second = 42;
        const SystemTime got = AddMinutes(from, c.minutes);
        EXPECT_EQ(got.year * 10000 + got.month * 100 + got.day, c.to.year * 10000 + c.to.month * 100 + c.to.day);
        EXPECT_EQ(got.hour * 60 + got.minute, c.to.hour * 60 + c.to.minute);
        EXPECT_EQ(got.second, 42);
        EXPECT_EQ(got.dayOfWeek, DayOfWeek(DateToDayNumber(c.to.year, c.to.month, c.to.day)));
    }
}

TEST(BirthMomentNames, ListTheChoicesInTheirIndexOrder)
{
    EXPECT_EQ(BirthCorrectionNames[0], u"不校正");
    EXPECT_EQ(BirthCorrectionNames[1], u"扣除夏令");
    EXPECT_EQ(BirthCorrectionNames[2], u"真太陽時");
    EXPECT_EQ(ZiHourRuleNames[0], u"夜子不換日");
    EXPECT_EQ(ZiHourRuleNames[1], u"夜子換日");
    EXPECT_EQ(BirthCorrectionKeywords[2], "solar");
    EXPECT_EQ(ZiHourRuleKeywords[1], "next-day");
}

}  // namespace
}  // namespace twf
