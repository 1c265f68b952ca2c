#include "calendar/zone_source.h"

#include <array>

#include "calendar/day_numbers.h"

namespace twf {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames{"january",   "february", "march",    "april",
                                                       "may",       "june",     "july",     "august",
                                                       "september", "october",  "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdayNames{"sunday",   "monday", "tuesday", "wednesday",
                                                        "thursday", "friday", "saturday"};
constexpr int kMaxLinkHops = 8;
constexpr int64_t kSecondsPerDay = 86400;

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// zic takes any unambiguous beginning of a name, in either case.
bool IsPrefixOf(std::string_view word, std::string_view name) noexcept
{
    if (word.empty() || word.size() > name.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(word[i]) != name[i]) return false;
    return true;
}

template <std::size_t N>
std::optional<int> NameIndex(std::string_view word, const std::array<std::string_view, N>& names) noexcept
{
    std::optional<int> found;
    for (std::size_t i = 0; i < N; ++i) {
        if (!IsPrefixOf(word, names[i])) continue;
        if (found) return std::nullopt;  // ambiguous
        found = static_cast<int>(i);
    }
    return found;
}

// The words of a line, up to a comment.
struct Words {
    std::array<std::string_view, 12> word{};
    std::size_t count = 0;
};

Words Split(std::string_view line) noexcept
{
    Words words;
    std::size_t at = 0;
    while (at < line.size() && words.count < words.word.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        if (at == line.size() || line[at] == '#') break;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
        words.word[words.count++] = line.substr(start, at - start);
    }
    return words;
}

std::optional<int32_t> Digits(std::string_view text, int32_t limit) noexcept
{
    if (text.empty() || text.size() > 9) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit) return std::nullopt;
    return value;
}

// [-]h[:mm[:ss]], hours up to 167; "-" alone is zero.
std::optional<int32_t> Duration(std::string_view text) noexcept
{
    if (text == "-") return 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int32_t total = 0;
    int32_t scale = 3600;
    for (int part = 0; part < 3 && scale >= 1; ++part) {
        const std::size_t colon = text.find(':');
        const std::optional<int32_t> n = Digits(text.substr(0, colon), part == 0 ? 167 : 59);
        if (!n) return std::nullopt;
        total += *n * scale;
        scale /= 60;
        if (colon == std::string_view::npos) return negative ? -total : total;
        text.remove_prefix(colon + 1);
    }
    return std::nullopt;  // more than three parts
}

// The day of the month a day field names: "15", "lastSun", "Sun>=8", "Sat<=30" (which may fall in
// the month before or after). As a Julian Day Number.
std::optional<int32_t> DayField(std::string_view text, int year, int month) noexcept
{
    const int32_t first = DateToDayNumber(year, month, 1);
    if (const std::optional<int32_t> day = Digits(text, 31); day && *day >= 1) return first + *day - 1;
    if (text.size() > 4 && IsPrefixOf(text.substr(0, 4), "last")) {
        const std::optional<int> weekday = NameIndex(text.substr(4), kWeekdayNames);
        if (!weekday) return std::nullopt;
        const int32_t last = first + DaysInMonth(year, month) - 1;
        return last - (DayOfWeek(last) - *weekday + 7) % 7;
    }
    const std::size_t relation = text.find_first_of("<>");
    if (relation == std::string_view::npos || relation + 2 > text.size() || text[relation + 1] != '=')
        return std::nullopt;
    const std::optional<int> weekday = NameIndex(text.substr(0, relation), kWeekdayNames);
    const std::optional<int32_t> day = Digits(text.substr(relation + 2), 31);
    if (!weekday || !day || *day < 1) return std::nullopt;
    const int32_t pivot = first + *day - 1;
    if (text[relation] == '>') return pivot + (*weekday - DayOfWeek(pivot) + 7) % 7;
    return pivot - (DayOfWeek(pivot) - *weekday + 7) % 7;
}

// UNTIL: year [month [day [time]]], from the word `from` of the line on.
bool ReadEnd(const Words& words, std::size_t from, ZoneSourceLine& line) noexcept
{
    if (from >= words.count) return true;  // no end: the zone's last line
    const std::optional<int32_t> year = Digits(words.word[from], 9999);
    if (!year || *year < 1) return false;
    int month = 1;
    if (from + 1 < words.count) {
        const std::optional<int> m = NameIndex(words.word[from + 1], kMonthNames);
        if (!m) return false;
        month = *m + 1;
    }
    std::optional<int32_t> day = DateToDayNumber(*year, month, 1);
    if (from + 2 < words.count) day = DayField(words.word[from + 2], *year, month);
    if (!day) return false;
    int32_t time = 0;
    line.endClock = ZoneClockKind::Wall;
    if (from + 3 < words.count) {
        std::string_view text = words.word[from + 3];
        switch (Lower(text.back())) {
            case 'w':
                text.remove_suffix(1);
                break;
            case 's':
                line.endClock = ZoneClockKind::Standard;
                text.remove_suffix(1);
                break;
            case 'u':
            case 'g':
            case 'z':
                line.endClock = ZoneClockKind::Universal;
                text.remove_suffix(1);
                break;
            default:
                break;
        }
        const std::optional<int32_t> t = Duration(text);
        if (!t) return false;
        time = *t;
    }
    if (from + 4 < words.count) return false;
    line.hasEnd = true;
    line.endLocalSeconds = static_cast<int64_t>(*day - DateToDayNumber(1970, 1, 1)) * kSecondsPerDay + time;
    return true;
}

// STDOFF RULES FORMAT [UNTIL], from the word `from` of the line on.
std::optional<ZoneSourceLine> ReadZoneLine(const Words& words, std::size_t from) noexcept
{
    if (from + 3 > words.count) return std::nullopt;
    const std::optional<int32_t> offset = Duration(words.word[from]);
    if (!offset || *offset < -26 * 3600 || *offset > 26 * 3600) return std::nullopt;
    ZoneSourceLine line;
    line.standardOffsetSeconds = *offset;
    if (!ReadEnd(words, from + 3, line)) return std::nullopt;
    return line;
}

enum class LineKind { Zone, Link, Rule, Other };

LineKind KindOf(std::string_view word) noexcept
{
    if (IsPrefixOf(word, "zone")) return LineKind::Zone;
    if (IsPrefixOf(word, "link")) return LineKind::Link;
    if (IsPrefixOf(word, "rule")) return LineKind::Rule;
    return LineKind::Other;
}

// The next line of the text, without its line feed.
std::string_view NextLine(std::string_view text, std::size_t& at) noexcept
{
    const std::size_t start = at;
    const std::size_t end = text.find('\n', start);
    at = end == std::string_view::npos ? text.size() : end + 1;
    return text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
}

}  // namespace

std::optional<std::vector<ZoneSourceLine>> FindZoneSource(std::string_view source, std::string_view name)
{
    for (int hop = 0; hop <= kMaxLinkHops && !name.empty(); ++hop) {
        std::string_view linkTarget;
        std::vector<ZoneSourceLine> lines;
        bool inZone = false;
        std::size_t at = 0;
        while (at < source.size()) {
            const Words words = Split(NextLine(source, at));
            if (words.count == 0) continue;
            const LineKind kind = KindOf(words.word[0]);
            if (inZone) {
                if (kind != LineKind::Other) break;  // the zone's lines have ended
                const std::optional<ZoneSourceLine> line = ReadZoneLine(words, 0);
                if (!line) return std::nullopt;
                lines.push_back(*line);
                if (!line->hasEnd) break;
                continue;
            }
            if (kind == LineKind::Zone && words.count >= 2 && words.word[1] == name) {
                const std::optional<ZoneSourceLine> line = ReadZoneLine(words, 2);
                if (!line) return std::nullopt;
                lines.push_back(*line);
                inZone = line->hasEnd;
                if (!inZone) break;
            } else if (kind == LineKind::Link && words.count == 3 && words.word[2] == name) {
                linkTarget = words.word[1];
            }
        }
        if (!lines.empty()) {
            if (lines.back().hasEnd) return std::nullopt;  // the text stops inside the zone
            return lines;
        }
        name = linkTarget;
    }
    return std::nullopt;
}

}  // namespace twf
