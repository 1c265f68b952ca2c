#pragma once
// A zone's clock as one table of periods, built once from its compiled file and the database's
// source: each period's offset from the file, its saving from the source line in force, and after
// the file's last transition the periods of its footer rule, laid out to kZoneTableEnd.

#include <cstdint>
#include <optional>
#include <vector>

#include "calendar/zone_clock.h"
#include "calendar/zone_file.h"
#include "calendar/zone_source.h"

namespace twf {

inline constexpr int64_t kZoneTableStart = -(int64_t{1} << 59);  // before every transition
inline constexpr int64_t kZoneTableEnd = 7258118400;             // 2200-01-01 00:00 UT

struct ZonePeriod {
    int64_t begin = 0;             // UT seconds since 1970-01-01; lasts until the next period's begin
    int32_t utcOffsetSeconds = 0;  // local clock − UT
    int32_t saveSeconds = 0;       // the zone's saving: clock − standard time; negative for a winter clock
};

struct ZoneTable {
    std::vector<ZonePeriod> periods;  // ascending; the first begins at kZoneTableStart
    bool savingFromSource = false;    // false: the source had no such zone, so the savings are guessed
};

// Without source lines each daylight-saving period's standard time is that of the nearest
// period of the file that is not flagged (the earlier first), as far as it lies behind the clock.
ZoneTable BuildZoneTable(const ZoneFileData& file, const std::vector<ZoneSourceLine>* source);

// The period in force at a local clock time (seconds since 1970-01-01 of the local clock), and
// whether that clock time was repeated (then the first reading's period) or skipped (then the
// period before the change).
struct ZoneTableReading {
    const ZonePeriod* period = nullptr;
    ClockAmbiguity ambiguity = ClockAmbiguity::None;
};
ZoneTableReading ReadZoneTableAtLocal(const ZoneTable& table, int64_t localSeconds) noexcept;

}  // namespace twf
