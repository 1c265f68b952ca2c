#pragma once
// The rule a compiled time-zone file states at its end, as a POSIX TZ string
// ("EST5EDT,M3.2.0,M11.1.0"), for every moment after the last change it lists. The date library's
// POSIX zone (date/ptz.h) reads the string and finds the changes; this file checks the string
// first and lays the periods out over a span of years.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace twf {

// One period of the rule's clock.
struct ZoneRulePeriod {
    int64_t begin = 0;             // UT seconds since 1970-01-01; the period lasts until the next one's begin
    int32_t utcOffsetSeconds = 0;  // local time − UT
    int32_t saveSeconds = 0;       // the rule's saving then: 0 on standard time, negative for a winter clock
};

// Whether the text is a TZ string of the forms the files use (RFC 8536: a transition time may be
// negative or above 24 hours, up to 167).
bool IsZoneFooterRule(std::string_view footer) noexcept;

// The rule's periods from `from` until `until` (UT seconds since 1970-01-01), the first beginning
// at `from`. Nothing when the text is not such a rule.
std::optional<std::vector<ZoneRulePeriod>> ZoneFooterPeriods(std::string_view footer, int64_t from, int64_t until);

}  // namespace twf
