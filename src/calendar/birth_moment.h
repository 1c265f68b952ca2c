#pragma once
// The birth moment as it was lived: the clock time entered at a birthplace, and the moment the
// chart is cast for under each correction (none, daylight saving taken off, true solar time).
// Time zones and daylight saving come from the system's IANA time-zone database.

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/zone_clock.h"
#include "model/birth_place.h"
#include "platform/system_time.h"

namespace twf {

// Display names, by BirthCorrection and by ZiHourRule.
extern const std::array<std::u16string_view, kBirthCorrectionCount> BirthCorrectionNames;
extern const std::array<std::u16string_view, kZiHourRuleCount> ZiHourRuleNames;
// The command line's words for the same choices: "none" "dst" "solar", "same-day" "next-day".
extern const std::array<std::string_view, kBirthCorrectionCount> BirthCorrectionKeywords;
extern const std::array<std::string_view, kZiHourRuleCount> ZiHourRuleKeywords;

// The equation of time (apparent − mean solar time) in minutes at a moment of Universal Time
// given as a Julian Date; good to a few seconds over 1900–2100.
double EquationOfTimeMinutes(double julianDateUt) noexcept;  // [-14.6, 16.5]

// How the correction of a birth moment went.
enum class CorrectionStatus : uint8_t {
    Applied,             // the correction chosen (none included) as the birthplace's clock gives it
    NeedsPlace,          // a correction without a birthplace: cast for the entered moment
    UnknownZone,         // the birthplace's zone is not in the database: cast for the entered moment
    ZoneUnreadable,      // the zone's file is damaged or unreadable: cast for the entered moment
    StandardOffsetOnly,  // the zone's file is damaged or unreadable: true solar time from the zone's
                         // present standard offset, without daylight saving
    OutOfRange,          // the entered fields, or the place's longitude, out of range: the entered moment
};

struct CastMoment {
    CorrectionStatus status = CorrectionStatus::Applied;
    SystemTime moment{};  // the moment the chart is cast for; the entered one unless Applied or StandardOffsetOnly
    int16_t offsetMinutes = 0;    // moment − entered, minutes
    bool daylightSaving = false;  // the entered clock time was under the birthplace's daylight saving
    // Under a correction: the entered clock time was shown twice or never by the birthplace's clock
    // (then read as the first showing, or with the clock before the change).
    ClockAmbiguity ambiguity = ClockAmbiguity::None;
};

// The moment to cast for a clock time entered at `place` under `correction`. With no correction
// and no place the entered moment comes back unchanged. Allocates nothing once the place's zone
// has been looked up (LookUpZone).
CastMoment CastBirthMoment(const SystemTime& entered, const BirthPlace& place, BirthCorrection correction) noexcept;

// The moment a whole number of minutes later (or earlier), its day of the week set; seconds and
// milliseconds are kept.
SystemTime AddMinutes(const SystemTime& moment, int32_t minutes) noexcept;

}  // namespace twf
