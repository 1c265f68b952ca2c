#include "calendar/birth_moment.h"

#include <cmath>

#include "calendar/day_numbers.h"

namespace twf {
namespace {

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

namespace {

bool FieldsInRange(const SystemTime& t) noexcept
{
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.hour <= 23 && t.minute <= 59;
}

// Local apparent solar time at `longitude` = UT + longitude / 15 h + the equation of time; the
// minutes it differs from the entered clock, whose offset from UT is `utcOffsetSeconds`.
int16_t SolarOffsetMinutes(const SystemTime& entered, double longitude, int32_t utcOffsetSeconds) noexcept
{
    const double utcOffsetMinutes = utcOffsetSeconds / 60.0;
    const double jd = JulianDateOf(entered) - utcOffsetMinutes / 1440.0;
    const double solar = longitude * 4.0 + EquationOfTimeMinutes(jd) - utcOffsetMinutes;
    return static_cast<int16_t>(std::lround(solar));
}

CastMoment Uncorrected(const SystemTime& entered, CorrectionStatus status) noexcept
{
    CastMoment cast;
    cast.status = status;
    cast.moment = entered;
    return cast;
}

}  // namespace

CastMoment CastBirthMoment(const SystemTime& entered, const BirthPlace& place, BirthCorrection correction) noexcept
{
    if (!(place.longitude >= -180.0 && place.longitude <= 180.0))
        return Uncorrected(entered, CorrectionStatus::OutOfRange);
    if (!place.IsSet())
        return Uncorrected(
            entered, correction == BirthCorrection::None ? CorrectionStatus::Applied : CorrectionStatus::NeedsPlace);
    if (!FieldsInRange(entered)) return Uncorrected(entered, CorrectionStatus::OutOfRange);
    const ZoneClockReading reading = ReadZoneClock(place.timeZone.view(), entered);
    if (reading.status == ZoneStatus::Unknown) return Uncorrected(entered, CorrectionStatus::UnknownZone);
    if (reading.status == ZoneStatus::Unreadable) {
        // Without the zone's history nothing says whether its clock kept daylight saving; true
        // solar time can still start from the zone's present standard time.
        if (correction != BirthCorrection::TrueSolarTime || !reading.presentStandardOffsetSeconds)
            return Uncorrected(entered, CorrectionStatus::ZoneUnreadable);
        CastMoment cast = Uncorrected(entered, CorrectionStatus::StandardOffsetOnly);
        cast.offsetMinutes = SolarOffsetMinutes(entered, place.longitude, *reading.presentStandardOffsetSeconds);
        cast.moment = AddMinutes(entered, cast.offsetMinutes);
        return cast;
    }
    const ZoneClock& clock = reading.clock;
    CastMoment cast = Uncorrected(entered, CorrectionStatus::Applied);
    cast.daylightSaving = clock.daylightSaving;
    switch (correction) {
        case BirthCorrection::None:
            return cast;
        case BirthCorrection::DaylightSaving:
            cast.offsetMinutes = static_cast<int16_t>((clock.standardOffsetSeconds - clock.utcOffsetSeconds) / 60);
            break;
        case BirthCorrection::TrueSolarTime:
            cast.offsetMinutes = SolarOffsetMinutes(entered, place.longitude, clock.utcOffsetSeconds);
            break;
    }
    cast.ambiguity = clock.ambiguity;
    cast.moment = AddMinutes(entered, cast.offsetMinutes);
    return cast;
}

}  // namespace twf
