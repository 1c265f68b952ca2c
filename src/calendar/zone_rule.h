#pragma once
// The rule a compiled time-zone file states, as a POSIX TZ string ("EST5EDT,M3.2.0,M11.1.0"), for
// every moment after the last change it lists. Held as plain numbers, so reading it allocates
// nothing.

#include <cstdint>
#include <optional>
#include <string_view>

namespace twf {

// The day of a change: day n of the year not counting 29 February (Jn), day n from 0 counting
// it (n), or weekday `weekday` (0 = Sunday) of week `week` of `month` (Mm.w.d, week 5 = last).
struct ZoneRuleDay {
    enum class Kind : uint8_t { JulianNoLeap, ZeroBased, MonthWeekDay };
    Kind kind = Kind::MonthWeekDay;
    int16_t day = 0;
    uint8_t month = 0;
    uint8_t week = 0;
    uint8_t weekday = 0;
    int32_t timeSeconds = 2 * 3600;  // of the local clock in force before the change
};

struct ZoneRule {
    int32_t standardOffsetSeconds = 0;  // local standard time − UT
    int32_t daylightOffsetSeconds = 0;  // local time under daylight saving − UT
    bool hasDaylightSaving = false;
    ZoneRuleDay start{};  // daylight saving begins
    ZoneRuleDay end{};    // daylight saving ends
};

// Nothing for a text that is not a TZ string of the forms the compiled files use.
std::optional<ZoneRule> ParseZoneRule(std::string_view text) noexcept;

// The rule's clock at a local clock time: the offset from UT and whether it is the daylight-saving
// one. A clock time that occurred twice reads as the first of them; one skipped, with the offset
// before the change.
struct ZoneRuleClock {
    int32_t offsetSeconds = 0;
    bool daylightSaving = false;
};
ZoneRuleClock ZoneRuleClockAtLocal(const ZoneRule& rule, int year, int month, int day, int hour, int minute) noexcept;

}  // namespace twf
