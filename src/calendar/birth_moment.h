#pragma once
// The birth moment as it was lived: the clock time entered at a birthplace, and the moment the
// chart is cast for under each correction (none, daylight saving taken off, true solar time).
// Time zones and daylight saving come from the system's IANA time-zone database.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/birth_place.h"
#include "platform/system_time.h"

namespace twf {

// Display names, by BirthCorrection and by ZiHourRule.
extern const std::array<std::u16string_view, kBirthCorrectionCount> BirthCorrectionNames;
extern const std::array<std::u16string_view, kZiHourRuleCount> ZiHourRuleNames;
// The command line's words for the same choices: "none" "dst" "solar", "same-day" "next-day".
extern const std::array<std::string_view, kBirthCorrectionCount> BirthCorrectionKeywords;
extern const std::array<std::string_view, kZiHourRuleCount> ZiHourRuleKeywords;

// Whether the time-zone database knows the zone. The first call for a zone may read the database
// (and allocate); later calls for it do not.
bool IsKnownTimeZone(std::string_view zone) noexcept;

// What a zone's clock showed at a moment.
struct ZoneClock {
    int32_t utcOffsetSeconds = 0;       // local clock − UT
    int32_t standardOffsetSeconds = 0;  // the same with daylight saving taken off
    bool daylightSaving = false;        // the database flags the period as daylight saving
};

// The zone's clock at a local clock time. A clock time that occurred twice (the hour repeated when
// daylight saving ends) is read as the first of them, still under daylight saving; a clock time
// that never occurred (the hour skipped when it starts) is read with the offset before the change.
// Nothing for an unknown zone or a moment whose fields are out of range.
std::optional<ZoneClock> ZoneClockAtLocal(std::string_view zone, const SystemTime& local) noexcept;

// The equation of time (apparent − mean solar time) in minutes at a moment of Universal Time
// given as a Julian Date; good to a few seconds over 1900–2100.
double EquationOfTimeMinutes(double julianDateUt) noexcept;  // [-14.6, 16.5]

struct CastMoment {
    SystemTime moment{};          // the moment the chart is cast for
    int16_t offsetMinutes = 0;    // moment − entered
    bool daylightSaving = false;  // the entered clock time was under daylight saving
};

// The moment to cast for a clock time entered at `place` under `correction`. With no correction
// and no place the entered moment comes back unchanged. Nothing when a correction needs a place
// that is not set, the zone is unknown, or the entered fields are out of range. Allocates nothing
// once the place's zone has been looked up (IsKnownTimeZone).
std::optional<CastMoment> CastBirthMoment(const SystemTime& entered, const BirthPlace& place,
                                          BirthCorrection correction) noexcept;

// The moment a whole number of minutes later (or earlier), its day of the week set; seconds and
// milliseconds are kept.
SystemTime AddMinutes(const SystemTime& moment, int32_t minutes) noexcept;

}  // namespace twf
