#pragma once
// One birth as the command line states it, and the readers of its pieces ("1984-02-04",
// "23:30", "male", a whole --batch line).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/system_time.h"

namespace twf {

struct BirthRequest {
    int year = 0, month = 0, day = 0;  // Gregorian, or lunar when `lunar`
    int hour = 0, minute = 0;
    bool lunar = false;
    bool leap = false;
    int16_t gender = 0;     // 0 male, 1 female
    int16_t boardMode = 0;  // [0, 2]
    bool hasFlow = false;   // a flow=… word asked for the flow of `flow`
    SystemTime flow{};
};

struct DateParts {
    int year, month, day;
};
struct TimeParts {
    int hour, minute;
};

// "YYYY-MM-DD" with a four-digit year; checks only the shape and month 1..12, day 1..31.
std::optional<DateParts> ParseDate(std::string_view text) noexcept;
// "HH:MM", hour 0..23, minute 0..59.
std::optional<TimeParts> ParseTime(std::string_view text) noexcept;
// A Gregorian moment "YYYY-MM-DD" `separator` "HH:MM" that exists on the calendar (the day
// within its month); the day of the week is filled in.
std::optional<SystemTime> ParseMoment(std::string_view text, char separator) noexcept;
// "male" or "female".
std::optional<int16_t> ParseGender(std::string_view text) noexcept;
// "0", "1" or "2".
std::optional<int16_t> ParseBoardMode(std::string_view text) noexcept;

// A --batch line: "YYYY-MM-DD HH:MM male|female" optionally followed by "lunar", "leap",
// "board=N" and "flow=YYYY-MM-DDTHH:MM" in any order. On failure `error` names what is wrong (a constant text).
std::optional<BirthRequest> ParseBatchLine(std::string_view line, std::string_view& error) noexcept;

enum class ResolveOutcome { Ok, NoSuchDate, NoSuchLunarDate };

// The Gregorian moment of the request: a Gregorian date is checked against the month's length;
// a lunar date goes through the lunar calendar and must exist (leap month included, the day
// within the month's length).
ResolveOutcome ResolveBirth(const BirthRequest& request, SystemTime& moment) noexcept;

}  // namespace twf
