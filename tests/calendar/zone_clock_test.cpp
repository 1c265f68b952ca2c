#include "calendar/zone_clock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "calendar/birth_moment.h"
#include "calendar/zone_file.h"
#include "calendar/zone_source.h"
#include "calendar/zone_table.h"
#include "support/birth_places.h"
#include "support/moments.h"
#include "support/zone_folder.h"

namespace twf {
namespace {

using test::Moment;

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
        const ZoneClockReading reading = ReadZoneClock(c.zone, c.local);
        const std::string at = std::string(c.zone) + " " + std::to_string(c.local.year) + "-" +
                               std::to_string(c.local.month) + "-" + std::to_string(c.local.day) + " " +
                               std::to_string(c.local.hour) + ":" + std::to_string(c.local.minute);
        ASSERT_EQ(reading.status, ZoneStatus::Read) << at;
        EXPECT_EQ(reading.clock.utcOffsetSeconds, c.offsetMinutes * 60) << at;
        EXPECT_EQ(reading.clock.standardOffsetSeconds, c.standardMinutes * 60) << at;
        EXPECT_EQ(reading.clock.daylightSaving, c.daylightSaving) << at;
    }
}

// Where a zone's standard offset changed as its saving began, the standard time is the new line's
// STDOFF and the saving its rule's SAVE. Expected values from the lines of the tz source (tzdata
// 2025b, tzdata.zi), each period at both edges:
//   Asia/Manila  "9 - JST 1945 Mar 4" then "8 PH P%sT"; PH: 1945 Nov 30 24:00 SAVE 0
//   Europe/Moscow "2:31:19 R %s 1919 Jul 1 0u" then "3 R %s"; R: 1919 Jul 1 0u SAVE 1, Aug 16 0 SAVE 0;
//                "3 R MSK/MSD 1991 Mar 31 2s" then "2 R EE%sT 1992 Ja 19 2s"; R: 1991 Sep lastSu 2s SAVE 0
//   Europe/Paris "0 F WE%sT 1940 Jun 14 23" then "1 c CE%sT 1944 Au 25"; c: 1942 Nov 2 2s SAVE 0;
//                then "0 F WE%sT"; F: 1944 Oct 8 1:00 SAVE 1, 1945 Apr 2 2:00 SAVE 2
//   America/Argentina/Buenos_Aires "-3 A -03/-02 1999 O 3" then "-4 A -04/-03 2000 Mar 3"
TEST(ZoneClock, TakesTheSavingFromTheZonesOwnSave)
{
    const ZoneCase cases[] = {
        {"Asia/Manila", Moment(1945, 3, 3, 23, 59), 540, 540, false},  // occupation: Japan's standard time
        {"Asia/Manila", Moment(1945, 3, 4, 0, 30), 540, 480, true},
        {"Asia/Manila", Moment(1945, 11, 30, 22, 59), 540, 480, true},
        {"Asia/Manila", Moment(1945, 12, 1, 0, 0), 480, 480, false},
        {"Europe/Moscow", Moment(1919, 7, 1, 5, 0), 240, 180, true},
        {"Europe/Moscow", Moment(1919, 8, 15, 22, 59), 240, 180, true},
        {"Europe/Moscow", Moment(1919, 8, 16, 0, 0), 180, 180, false},
        {"Europe/Moscow", Moment(1991, 3, 31, 1, 59), 180, 180, false},
        {"Europe/Moscow", Moment(1991, 3, 31, 3, 0), 180, 120, true},
        {"Europe/Moscow", Moment(1991, 9, 29, 1, 59), 180, 120, true},
        {"Europe/Moscow", Moment(1991, 9, 29, 3, 0), 120, 120, false},
        {"Europe/Paris", Moment(1940, 6, 14, 22, 59), 60, 0, true},
        {"Europe/Paris", Moment(1940, 6, 15, 0, 0), 120, 60, true},
        {"Europe/Paris", Moment(1942, 11, 2, 1, 59), 120, 60, true},
        {"Europe/Paris", Moment(1942, 11, 2, 3, 0), 60, 60, false},
        {"Europe/Paris", Moment(1944, 10, 7, 23, 59), 120, 0, true},  // double summer time after the liberation
        {"Europe/Paris", Moment(1944, 10, 8, 1, 0), 60, 0, true},
        {"Europe/Paris", Moment(1945, 4, 2, 1, 59), 60, 0, true},
        {"Europe/Paris", Moment(1945, 4, 2, 3, 0), 120, 0, true},
        {"America/Argentina/Buenos_Aires", Moment(1999, 10, 2, 23, 59), -180, -180, false},
        {"America/Argentina/Buenos_Aires", Moment(1999, 10, 3, 1, 0), -180, -240, true},
        {"America/Argentina/Buenos_Aires", Moment(2000, 3, 2, 23, 59), -180, -240, true},
        {"America/Argentina/Buenos_Aires", Moment(2000, 3, 3, 1, 0), -180, -180, false},
        // Kept as they were: London's double summer time and Hong Kong's half hour of 1941.
        {"Europe/London", Moment(1941, 6, 1, 12, 0), 120, 0, true},
        {"Europe/London", Moment(1944, 1, 1, 12, 0), 60, 0, true},
        {"Asia/Hong_Kong", Moment(1941, 11, 1, 12, 0), 510, 480, true},
        // Ireland's standard time is its summer clock; its winter clock saves −1 hour, no daylight saving.
        {"Europe/Dublin", Moment(1975, 7, 1, 12, 0), 60, 60, false},
        {"Europe/Dublin", Moment(1975, 1, 1, 12, 0), 0, 0, false},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectZoneClocks(cases));
}

TEST(ZoneClock, SaysWhichClockTimesWereRepeatedOrSkipped)
{
    struct Case {
        std::string_view zone;
        SystemTime local;
        ClockAmbiguity ambiguity;
        int offsetMinutes;
    };
    using enum ClockAmbiguity;
    const Case cases[] = {
        // Taipei put its clock back at 24:00 on 30 September 1975 and forward at 0:00 on 1 April.
        {"Asia/Taipei", Moment(1975, 9, 30, 22, 59), None, 540},
        {"Asia/Taipei", Moment(1975, 9, 30, 23, 0), Repeated, 540},
        {"Asia/Taipei", Moment(1975, 9, 30, 23, 59), Repeated, 540},
        {"Asia/Taipei", Moment(1975, 10, 1, 0, 0), None, 480},
        {"Asia/Taipei", Moment(1975, 3, 31, 23, 59), None, 480},
        {"Asia/Taipei", Moment(1975, 4, 1, 0, 0), Skipped, 480},
        {"Asia/Taipei", Moment(1975, 4, 1, 0, 59), Skipped, 480},
        {"Asia/Taipei", Moment(1975, 4, 1, 1, 0), None, 540},
        {"America/New_York", Moment(2050, 11, 6, 1, 30), Repeated, -240},
        {"America/New_York", Moment(2050, 3, 13, 2, 30), Skipped, -300},
    };
    for (const Case& c : cases) {
        const ZoneClockReading reading = ReadZoneClock(c.zone, c.local);
        ASSERT_EQ(reading.status, ZoneStatus::Read);
        EXPECT_EQ(reading.clock.ambiguity, c.ambiguity)
            << c.zone << " " << c.local.month << "-" << c.local.day << " " << c.local.hour << ":" << c.local.minute;
        EXPECT_EQ(reading.clock.utcOffsetSeconds, c.offsetMinutes * 60) << c.zone << " " << c.local.hour;
    }
}

TEST(ZoneClock, ReadsTheFolderThatTzdirNames)
{
    test::ZoneFolder folder;
    folder.Copy("Asia/Tokyo", "Asia/Taipei");
    // Taipei kept daylight saving in 1975; Tokyo's clock, under Taipei's name here, did not.
    const ZoneClockReading taipei = ReadZoneClock("Asia/Taipei", Moment(1975, 6, 1, 12, 0));
    ASSERT_EQ(taipei.status, ZoneStatus::Read);
    EXPECT_EQ(taipei.clock.utcOffsetSeconds, 540 * 60);
    EXPECT_FALSE(taipei.clock.daylightSaving);
    EXPECT_EQ(LookUpZone("Asia/Shanghai"), ZoneStatus::Unknown);
}

TEST(ZoneClock, WithoutTheSourceGuessesTheSavingFromTheFlaggedPeriods)
{
    test::ZoneFolder folder;
    folder.Copy("Europe/Paris");
    folder.Copy("Asia/Hong_Kong");
    // The nearest earlier period without the flag: right where the standard time stayed, an hour
    // off where it changed as the saving began.
    const ZoneCase cases[] = {
        {"Asia/Hong_Kong", Moment(1955, 6, 1, 12, 0), 540, 480, true},
        {"Europe/Paris", Moment(1990, 7, 1, 12, 0), 120, 60, true},
        {"Europe/Paris", Moment(1940, 6, 15, 12, 0), 120, 0, true},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectZoneClocks(cases));
}

TEST(ZoneClock, KnowsNoInventedZoneNoPathAndNoImpossibleMoment)
{
    EXPECT_TRUE(IsKnownTimeZone("Asia/Taipei"));
    EXPECT_TRUE(IsKnownTimeZone("Asia/Macau"));
    EXPECT_TRUE(IsKnownTimeZone("Etc/GMT-8"));
    for (const std::string_view name : {"Asia/Atlantis", "", "Asia", "tzdata.zi", "../zoneinfo/Asia/Taipei",
                                        "/usr/share/zoneinfo/Asia/Taipei", "Asia//Taipei", "Asia/Taipei/", "zone.tab"})
        EXPECT_FALSE(IsKnownTimeZone(name)) << name;
    EXPECT_FALSE(IsKnownTimeZone(std::string(200, 'A')));
    EXPECT_FALSE(ZoneClockAtLocal("Asia/Atlantis", Moment(1990, 1, 1, 0, 0)));
    EXPECT_EQ(ReadZoneClock("Asia/Taipei", Moment(1990, 2, 30, 0, 0)).status, ZoneStatus::Unknown);
    EXPECT_EQ(ReadZoneClock("Asia/Taipei", Moment(1990, 2, 1, 24, 0)).status, ZoneStatus::Unknown);
}

// Every zone file of the system reads, the source has each zone, and every saving it gives is one
// a clock has kept (from −1 to +2 hours, in steps of 10 minutes).
TEST(ZoneClock, ReadsEveryZoneOfTheSystemWithItsSource)
{
    std::ifstream list("/usr/share/zoneinfo/tzdata.zi");
    const std::string source{std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(source.empty());
    int zones = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/zoneinfo")) {
        const std::string name = std::filesystem::relative(entry.path(), "/usr/share/zoneinfo").string();
        if (!entry.is_regular_file() || name.find('.') != std::string::npos || name.starts_with("posix") ||
            name.starts_with("right") || name == "leapseconds" || name == "SECURITY" || name == "localtime")
            continue;
        const std::vector<unsigned char> bytes = test::SystemZoneBytes(name);
        const ZoneFileReading file = ReadZoneFile(bytes);
        ASSERT_EQ(file.status, ZoneFileStatus::Ok) << name;
        const std::optional<std::vector<ZoneSourceLine>> lines = FindZoneSource(source, name);
        ASSERT_TRUE(lines) << name;
        const ZoneTable table = BuildZoneTable(file.data, &*lines);
        EXPECT_TRUE(table.savingFromSource) << name;
        for (const ZonePeriod& p : table.periods)
            EXPECT_TRUE(p.saveSeconds % 600 == 0 && p.saveSeconds >= -3600 && p.saveSeconds <= 7200)
                << name << " at " << p.begin << ": " << p.saveSeconds;
        ++zones;
    }
    EXPECT_GT(zones, 300);
}

// The status of a zone as a reader without the superuser's rights finds it (tests may run as root,
// which reads files of any mode).
ZoneStatus StatusForAnotherUser(std::string_view zone)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(static_cast<int>(LookUpZone(zone)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 2 ? static_cast<ZoneStatus>(WEXITSTATUS(status))
                                                         : ZoneStatus::Read;
}

TEST(ZoneClock, ADamagedZoneFileIsKnownButUnreadable)
{
    using test::ZoneDamage;
    for (const ZoneDamage damage :
         {ZoneDamage::RandomBytes, ZoneDamage::Truncated, ZoneDamage::CountChanged, ZoneDamage::Unreadable}) {
        test::ZoneFolder folder;
        folder.CopyDamaged("Asia/Taipei", damage);
        const int kind = static_cast<int>(damage);
        if (damage == ZoneDamage::Unreadable) {
            EXPECT_EQ(StatusForAnotherUser("Asia/Taipei"), ZoneStatus::Unreadable);
            continue;
        }
        EXPECT_EQ(LookUpZone("Asia/Taipei"), ZoneStatus::Unreadable) << kind;
        EXPECT_TRUE(IsKnownTimeZone("Asia/Taipei")) << kind;
        EXPECT_FALSE(ZoneClockAtLocal("Asia/Taipei", Moment(1975, 6, 1, 12, 0))) << kind;
    }
}

TEST(CastBirthMoment, AZoneThatCannotBeReadCastsByTheClockOrByItsStandardTime)
{
    const BirthPlace taipei = test::PlaceAt(u"臺北", 121.56, 25.04, "Asia/Taipei");
    const SystemTime entered = Moment(1975, 6, 1, 12, 0);
    {
        test::ZoneFolder folder;  // no source: nothing is known of the zone at all
        folder.CopyDamaged("Asia/Taipei", test::ZoneDamage::RandomBytes);
        for (const BirthCorrection correction :
             {BirthCorrection::None, BirthCorrection::DaylightSaving, BirthCorrection::TrueSolarTime}) {
            const CastMoment cast = CastBirthMoment(entered, taipei, correction);
            EXPECT_EQ(cast.status, CorrectionStatus::ZoneUnreadable);
            EXPECT_EQ(cast.moment, entered);
            EXPECT_EQ(cast.offsetMinutes, 0);
            EXPECT_FALSE(cast.daylightSaving);
        }
    }
    test::ZoneFolder folder;
    folder.CopyDamaged("Asia/Taipei", test::ZoneDamage::Truncated);
    folder.Copy("tzdata.zi");
    EXPECT_EQ(CastBirthMoment(entered, taipei, BirthCorrection::DaylightSaving).status,
              CorrectionStatus::ZoneUnreadable);
    // True solar time from Taipei's standard time, UTC+8: 121.56° × 4 min − 480 min and the
    // equation of time (+2.3 min) give +9 minutes; the hour of daylight saving that Taipei's clock
    // kept then is not known, and so not taken off (the zone read whole gives −51).
    const CastMoment solar = CastBirthMoment(entered, taipei, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(solar.status, CorrectionStatus::StandardOffsetOnly);
    EXPECT_EQ(solar.offsetMinutes, 9);
    EXPECT_EQ(solar.moment.hour * 60 + solar.moment.minute, 12 * 60 + 9);
}

}  // namespace
}  // namespace twf
