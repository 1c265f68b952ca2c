#pragma once
// What a time zone's clock showed, from the system's time-zone database: the compiled zone files
// under $TZDIR (default /usr/share/zoneinfo) for the clock, and the database's source in the same
// folder (tzdata.zi) for the zone's own saving (SAVE), which the compiled files do not keep.

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/birth_place.h"
#include "platform/system_time.h"

namespace twf {

// How the database stands to a zone name.
enum class ZoneStatus : uint8_t {
    Read,        // the zone's file was read and checked
    Unknown,     // no zone of that name (or not a zone name at all)
    Unreadable,  // the zone's file exists but cannot be read, or is damaged
};

// What a zone's clock showed at a moment.
struct ZoneClock {
    int32_t utcOffsetSeconds = 0;       // local clock − UT
    int32_t standardOffsetSeconds = 0;  // the same with the zone's saving taken off
    bool daylightSaving = false;        // the zone's saving was positive: the clock ran ahead of standard time
    ClockAmbiguity ambiguity = ClockAmbiguity::None;
};

struct ZoneClockReading {
    ZoneStatus status = ZoneStatus::Unknown;
    ZoneClock clock{};  // with Read
    // With Unreadable: the zone's present standard offset (seconds, local − UT) as the database's
    // source states it, when the source can be read.
    std::optional<int32_t> presentStandardOffsetSeconds;
};

// The zone's status. The first call for a zone (in a folder) reads its file and allocates; later
// calls for it do not.
ZoneStatus LookUpZone(std::string_view zone) noexcept;

// Whether the database has a zone of that name, readable or not.
bool IsKnownTimeZone(std::string_view zone) noexcept;

// The zone's clock at a local clock time. A clock time that occurred twice is read as the first of
// them (before the clock was put back, usually still under daylight saving); one that never
// occurred is read with the offset before the change. A moment whose fields are out of range
// reads as Unknown.
ZoneClockReading ReadZoneClock(std::string_view zone, const SystemTime& local) noexcept;

// The same, nothing unless the zone was read.
std::optional<ZoneClock> ZoneClockAtLocal(std::string_view zone, const SystemTime& local) noexcept;

}  // namespace twf
