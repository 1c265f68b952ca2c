#pragma once
// A compiled time-zone file (the TZif format of RFC 8536), checked whole before anything reads it:
// its headers, the counts and the sizes they give, every transition, type and name index, and the
// rule text at its end. A damaged file is refused with what is wrong with it, never read.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace twf {

enum class ZoneFileStatus : uint8_t {
    Ok,
    NotZoneFile,     // does not begin with "TZif" and a version the format knows
    Truncated,       // ends before the headers' counts say it does
    BadCounts,       // a count the format forbids (no types, no names, flags not one per type)
    BadTransitions,  // transition times not ascending, or a type index past the types
    BadTypes,        // an offset out of range, a flag not 0 or 1, a name outside the names
    BadFooter,       // the rule text at the end missing, not ASCII, or not a rule
    TrailingBytes,   // bytes after the end of the file's data
    TooLarge,        // more than kMaxZoneFileBytes
};

inline constexpr std::size_t kMaxZoneFileBytes = 1 << 20;

// A kind of local time the file lists.
struct ZoneFileType {
    int32_t utcOffsetSeconds = 0;  // local time − UT
    bool daylightSaving = false;   // the file's flag: the kind is daylight saving time
};

struct ZoneFileData {
    std::vector<int64_t> transitions;  // UT seconds since 1970-01-01, strictly ascending
    std::vector<uint8_t> typeOf;       // one per transition: the index into `types` from then on
    std::vector<ZoneFileType> types;   // at least one; types[0] before the first transition
    std::string footer;                // the POSIX TZ rule after the last transition; may be empty
};

struct ZoneFileReading {
    ZoneFileStatus status = ZoneFileStatus::NotZoneFile;
    ZoneFileData data;  // filled only when status is Ok
};

// Checks and reads a whole file. A file of version 2 or later is read from its 64-bit data and
// must end with a footer the POSIX rule reader accepts (or an empty one); a version 1 file is read
// from its 32-bit data and has none.
ZoneFileReading ReadZoneFile(std::span<const unsigned char> bytes);

}  // namespace twf
