#pragma once
// A zone as the time-zone database's source states it (the zic input `tzdata.zi` that the tzdata
// package ships): its lines, each a standard offset in force until a moment. The compiled files
// say what the clock showed; only the source says which part of it was the zone's standard time
// and which its saving (SAVE), so the two are read together.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace twf {

// Which clock a line's end is stated in.
enum class ZoneClockKind : uint8_t {
    Wall,       // the local clock in force just before the end (zic's default, "w")
    Standard,   // the line's standard time ("s")
    Universal,  // UT ("u", "g", "z")
};

struct ZoneSourceLine {
    int32_t standardOffsetSeconds = 0;  // STDOFF: the zone's standard time − UT
    bool hasEnd = false;                // the last line has no end
    int64_t endLocalSeconds = 0;        // UNTIL, as seconds since 1970-01-01 00:00 of `endClock`
    ZoneClockKind endClock = ZoneClockKind::Wall;
};

// The lines of zone `name` in the source text, following links (L target name) to the zone they
// name. Nothing when the text has no such zone or one of its lines does not read.
std::optional<std::vector<ZoneSourceLine>> FindZoneSource(std::string_view source, std::string_view name);

}  // namespace twf
