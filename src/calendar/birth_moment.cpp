#include "calendar/birth_moment.h"

#include <date/tz.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "calendar/day_numbers.h"
#include "calendar/zone_rule.h"

namespace twf {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The rule a zone's compiled file gives, as a POSIX TZ string after its last line break, for the
// moments after its last listed change (the library does not read it, so without it every year
// after about 2037 would keep the clock of that last change). Nothing when the file has no such
// rule.
std::optional<ZoneRule> ReadRuleAfterLastChange(std::string_view name)
{
    if (name.find("..") != std::string_view::npos) return std::nullopt;
    std::ifstream file(std::string("/usr/share/zoneinfo/").append(name), std::ios::binary);
    if (!file) return std::nullopt;
    const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (data.size() < 6 || data.compare(0, 4, "TZif") != 0 || data[4] < '2' || data.back() != '\n') return std::nullopt;
    const std::size_t start = data.rfind('\n', data.size() - 2);
    if (start == std::string::npos || start + 2 >= data.size()) return std::nullopt;
    return ParseZoneRule(std::string_view(data).substr(start + 1, data.size() - start - 2));
}

// The zones looked up so far, so that a recompute finds its zone without searching the database
// (and without the allocation of the library's not-found exception). Unknown names are kept too.
struct CachedZone {
    TimeZoneName name{};
    const date::time_zone* zone = nullptr;  // nullptr: the database has no such zone
    std::optional<ZoneRule> lastRule;
};

struct FoundZone {
    const date::time_zone* zone = nullptr;  // the library's, valid while the program runs
    std::optional<ZoneRule> lastRule;
};
constexpr int kZoneCacheSize = 16;

class ZoneCache {
public:
    // The rule comes back as a copy, since a later lookup may reuse its entry.
    FoundZone Find(std::string_view name) noexcept
    {
        if (name.empty() || name.size() > TimeZoneName::capacity) return {};
        const std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < used_; ++i)
            if (entries_[static_cast<std::size_t>(i)].name.view() == name)
                return {entries_[static_cast<std::size_t>(i)].zone, entries_[static_cast<std::size_t>(i)].lastRule};
        const date::time_zone* zone = nullptr;
        std::optional<ZoneRule> lastRule;
        try {
            zone = date::locate_zone(name);
            lastRule = ReadRuleAfterLastChange(zone->name());
        } catch (...) {
            // not in the database, or no database to read
        }
        // A full cache starts over from its oldest entry.
        CachedZone& slot = entries_[static_cast<std::size_t>(next_)];
        slot.name.assign(name);
        slot.zone = zone;
        slot.lastRule = std::move(lastRule);
        next_ = (next_ + 1) % kZoneCacheSize;
        if (used_ < kZoneCacheSize) ++used_;
        return {slot.zone, slot.lastRule};
    }

private:
    std::mutex mutex_;
    std::array<CachedZone, kZoneCacheSize> entries_{};
    int used_ = 0;
    int next_ = 0;
};

ZoneCache& Zones() noexcept
{
    static ZoneCache cache;
    return cache;
}

bool FieldsInRange(const SystemTime& t) noexcept
{
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.hour <= 23 && t.minute <= 59;
}

date::local_seconds LocalSecondsOf(const SystemTime& t) noexcept
{
    const date::local_days day{date::year{t.year} / static_cast<int>(t.month) / static_cast<int>(t.day)};
    return day + std::chrono::hours{t.hour} + minutes{t.minute};
}

// The zone's offset without daylight saving around a period flagged as daylight saving: the offset
// of the nearest earlier period that is not, or else of the nearest later one. A flagged period
// whose clock is not ahead of that standard (a zone that flags its winter clock) counts as standard.
ZoneClock ClockOf(const date::time_zone& zone, const date::sys_info& info)
{
    ZoneClock clock;
    clock.utcOffsetSeconds = static_cast<int32_t>(info.offset.count());
    clock.standardOffsetSeconds = clock.utcOffsetSeconds;
    if (info.save == minutes{0}) return clock;
    constexpr int kSearch = 8;
    std::optional<int32_t> standard;
    date::sys_info step = info;
    for (int i = 0; i < kSearch && !standard; ++i) {
        step = zone.get_info(step.begin - seconds{1});
        if (step.save == minutes{0}) standard = static_cast<int32_t>(step.offset.count());
    }
    step = info;
    for (int i = 0; i < kSearch && !standard; ++i) {
        step = zone.get_info(step.end);
        if (step.save == minutes{0}) standard = static_cast<int32_t>(step.offset.count());
    }
    if (standard && *standard < clock.utcOffsetSeconds) {
        clock.standardOffsetSeconds = *standard;
        clock.daylightSaving = true;
    }
    return clock;
}

std::optional<ZoneClock> ClockAtLocal(const FoundZone& found, const SystemTime& local)
{
    const date::local_seconds at = LocalSecondsOf(local);
    const date::local_info info = found.zone->get_info(at);
    // Unique: the one period; repeated: the first, still under daylight saving; skipped: the
    // period before the change. The period that never ends began at the file's last listed
    // change; the file's rule goes on from there.
    constexpr date::sys_days kNeverEnds{date::year{3000} / 1 / 1};
    if (found.lastRule && info.first.end >= kNeverEnds) {
        const ZoneRuleClock ruled =
            ZoneRuleClockAtLocal(*found.lastRule, local.year, local.month, local.day, local.hour, local.minute);
        ZoneClock clock{ruled.offsetSeconds, ruled.offsetSeconds, false};
        if (ruled.daylightSaving && found.lastRule->standardOffsetSeconds < ruled.offsetSeconds) {
            clock.standardOffsetSeconds = found.lastRule->standardOffsetSeconds;
            clock.daylightSaving = true;
        }
        return clock;
    }
    return ClockOf(*found.zone, info.first);
}

// Julian Date of a moment of Universal Time, from whole minutes.
double JulianDateOf(const SystemTime& ut) noexcept
{
    const int32_t dayNumber = DateToDayNumber(ut.year, ut.month, ut.day);
    return static_cast<double>(dayNumber) - 0.5 + (ut.hour * 60 + ut.minute) / 1440.0;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double Radians(double degrees) noexcept { return degrees * kPi / 180.0; }
double Reduce(double degrees) noexcept  // (-180, 180]
{
    double r = std::fmod(degrees, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    return r;
}

}  // namespace

bool IsKnownTimeZone(std::string_view zone) noexcept { return Zones().Find(zone).zone != nullptr; }

std::optional<ZoneClock> ZoneClockAtLocal(std::string_view zoneName, const SystemTime& local) noexcept
{
    if (!FieldsInRange(local)) return std::nullopt;
    const FoundZone zone = Zones().Find(zoneName);
    if (zone.zone == nullptr) return std::nullopt;
    try {
        return ClockAtLocal(zone, local);
    } catch (...) {
        return std::nullopt;  // the zone's data file could not be read
    }
}

// The equation of time E = L0 − 0°.0057183 − α + Δψ cos ε (Meeus, Astronomical Algorithms,
// ch. 28), with the Sun's apparent right ascension α from the solar theory of ch. 25 and the
// leading terms of the nutation in longitude Δψ (ch. 22). Universal Time stands in for Dynamical
// Time: the minute between them moves E by a fraction of a second.
double EquationOfTimeMinutes(double julianDateUt) noexcept
{
    const double t = (julianDateUt - 2451545.0) / 36525.0;  // Julian centuries from J2000.0
    const double l0 = 280.46646 + t * (36000.76983 + t * 0.0003032);
    const double m = Radians(357.52911 + t * (35999.05029 - t * 0.0001537));
    const double centre = (1.914602 - t * (0.004817 + t * 0.000014)) * std::sin(m) +
                          (0.019993 - t * 0.000101) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = Radians(125.04452 - t * 1934.136261);
    const double apparentLongitude = Radians(l0 + centre - 0.00569 - 0.00478 * std::sin(omega));
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = Radians(meanObliquity + 0.00256 * std::cos(omega));
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(apparentLongitude), std::cos(apparentLongitude)) * 180.0 / kPi;
    const double moonMeanLongitude = Radians(218.3165 + t * 481267.8813);
    const double l0r = Radians(l0);
    const double nutationArcsec = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * l0r) -
                                  0.23 * std::sin(2 * moonMeanLongitude) + 0.21 * std::sin(2 * omega);
    const double e = Reduce(l0 - 0.0057183 - rightAscension + nutationArcsec / 3600.0 * std::cos(obliquity));
    return e * 4.0;  // 1° of hour angle = 4 minutes
}

SystemTime AddMinutes(const SystemTime& moment, int32_t minutes) noexcept
{
    const int64_t total = static_cast<int64_t>(moment.hour) * 60 + moment.minute + minutes;
    int64_t days = total / 1440;
    int64_t rest = total % 1440;
    if (rest < 0) {
        rest += 1440;
        --days;
    }
    const int32_t dayNumber = DateToDayNumber(moment.year, moment.month, moment.day) + static_cast<int32_t>(days);
    SystemTime result{};
    DayNumberToDate(dayNumber, result);
    result.dayOfWeek = static_cast<uint16_t>(DayOfWeek(dayNumber));
    result.hour = static_cast<uint16_t>(rest / 60);
    result.minute = static_cast<uint16_t>(rest % 60);
    result.second = moment.second;
    result.milliseconds = moment.milliseconds;
    return result;
}

std::optional<CastMoment> CastBirthMoment(const SystemTime& entered, const BirthPlace& place,
                                          BirthCorrection correction) noexcept
{
    if (!(place.longitude >= -180.0 && place.longitude <= 180.0)) return std::nullopt;  // also NaN
    if (!place.IsSet()) {
        if (correction != BirthCorrection::None) return std::nullopt;
        return CastMoment{entered, 0, false};
    }
    const std::optional<ZoneClock> clock = ZoneClockAtLocal(place.timeZone.view(), entered);
    if (!clock) return std::nullopt;
    CastMoment cast{entered, 0, clock->daylightSaving};
    switch (correction) {
        case BirthCorrection::None:
            break;
        case BirthCorrection::DaylightSaving:
            cast.offsetMinutes = static_cast<int16_t>((clock->standardOffsetSeconds - clock->utcOffsetSeconds) / 60);
            break;
        case BirthCorrection::TrueSolarTime: {
            // Local apparent solar time = UT + longitude / 15 h + the equation of time.
            const double utcOffsetMinutes = clock->utcOffsetSeconds / 60.0;
            const double jd = JulianDateOf(entered) - utcOffsetMinutes / 1440.0;
            const double solar = place.longitude * 4.0 + EquationOfTimeMinutes(jd) - utcOffsetMinutes;
            cast.offsetMinutes = static_cast<int16_t>(std::lround(solar));
            break;
        }
    }
    if (correction != BirthCorrection::None) cast.moment = AddMinutes(entered, cast.offsetMinutes);
    return cast;
}

}  // namespace twf
