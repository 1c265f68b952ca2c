#include "cli/birth_request.h"

#include <charconv>

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"

namespace twf {
namespace {

// Exactly `digits` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t digits) noexcept
{
    if (text.size() != digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Splits off the next word separated by spaces or tabs.
std::string_view NextWord(std::string_view& rest) noexcept
{
    std::size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t' || rest[start] == '\r')) ++start;
    std::size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r') ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

}  // namespace

std::optional<DateParts> ParseDate(std::string_view text) noexcept
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = Digits(text.substr(0, 4), 4);
    const auto m = Digits(text.substr(5, 2), 2);
    const auto d = Digits(text.substr(8, 2), 2);
    if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    return DateParts{*y, *m, *d};
}

std::optional<TimeParts> ParseTime(std::string_view text) noexcept
{
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const auto h = Digits(text.substr(0, 2), 2);
    const auto m = Digits(text.substr(3, 2), 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    return TimeParts{*h, *m};
}

std::optional<SystemTime> ParseMoment(std::string_view text, char separator) noexcept
{
    if (text.size() != 16 || text[10] != separator) return std::nullopt;
    const auto date = ParseDate(text.substr(0, 10));
    const auto time = ParseTime(text.substr(11));
    if (!date || !time || date->day > DaysInMonth(date->year, date->month)) return std::nullopt;
    SystemTime t;
    t.year = static_cast<uint16_t>(date->year);
    t.month = static_cast<uint16_t>(date->month);
    t.day = static_cast<uint16_t>(date->day);
    t.hour = static_cast<uint16_t>(time->hour);
    t.minute = static_cast<uint16_t>(time->minute);
    t.dayOfWeek = static_cast<uint16_t>(DayOfWeek(DateToDayNumber(date->year, date->month, date->day)));
    return t;
}

std::optional<int16_t> ParseGender(std::string_view text) noexcept
{
    if (text == "male") return int16_t{0};
    if (text == "female") return int16_t{1};
    return std::nullopt;
}

std::optional<int16_t> ParseBoardMode(std::string_view text) noexcept
{
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '2') return static_cast<int16_t>(text[0] - '0');
    return std::nullopt;
}

std::optional<BirthRequest> ParseBatchLine(std::string_view line, std::string_view& error) noexcept
{
    BirthRequest request;
    std::string_view rest = line;
    const auto date = ParseDate(NextWord(rest));
    if (!date) {
        error = "bad date, expected YYYY-MM-DD";
        return std::nullopt;
    }
    const auto time = ParseTime(NextWord(rest));
    if (!time) {
        error = "bad time, expected HH:MM";
        return std::nullopt;
    }
    const auto gender = ParseGender(NextWord(rest));
    if (!gender) {
        error = "bad gender, expected male or female";
        return std::nullopt;
    }
    request.year = date->year;
    request.month = date->month;
    request.day = date->day;
    request.hour = time->hour;
    request.minute = time->minute;
    request.gender = *gender;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        if (word == "lunar") {
            request.lunar = true;
        } else if (word == "leap") {
            request.leap = true;
        } else if (word.starts_with("board=")) {
            const auto board = ParseBoardMode(word.substr(6));
            if (!board) {
                error = "bad board, expected board=0, board=1 or board=2";
                return std::nullopt;
            }
            request.boardMode = *board;
        } else if (word.starts_with("flow=")) {
            const auto flow = ParseMoment(word.substr(5), 'T');
            if (!flow) {
                error = "bad flow, expected flow=YYYY-MM-DDTHH:MM";
                return std::nullopt;
            }
            request.hasFlow = true;
            request.flow = *flow;
        } else {
            error = "unknown word, expected lunar, leap, board=N or flow=YYYY-MM-DDTHH:MM";
            return std::nullopt;
        }
    }
    if (request.leap && !request.lunar) {
        error = "leap needs lunar";
        return std::nullopt;
    }
    return request;
}

ResolveOutcome ResolveBirth(const BirthRequest& request, SystemTime& moment) noexcept
{
    moment = SystemTime{};
    moment.hour = static_cast<uint16_t>(request.hour);
    moment.minute = static_cast<uint16_t>(request.minute);
    if (!request.lunar) {
        if (request.day > DaysInMonth(request.year, request.month)) return ResolveOutcome::NoSuchDate;
        moment.year = static_cast<uint16_t>(request.year);
        moment.month = static_cast<uint16_t>(request.month);
        moment.day = static_cast<uint16_t>(request.day);
        moment.dayOfWeek = static_cast<uint16_t>(DayOfWeek(DateToDayNumber(request.year, request.month, request.day)));
        return ResolveOutcome::Ok;
    }
    if (!LunarDateExists(request.year, request.month, request.day, request.leap) ||
        !LunarToGregorian(request.year, request.month, request.day, request.leap, moment))
        return ResolveOutcome::NoSuchLunarDate;
    moment.dayOfWeek = static_cast<uint16_t>(DayOfWeek(DateToDayNumber(moment.year, moment.month, moment.day)));
    return ResolveOutcome::Ok;
}

}  // namespace twf
