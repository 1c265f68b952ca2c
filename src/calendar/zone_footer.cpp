#include "calendar/zone_footer.h"

#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <string>

// date/ptz.h names hh_mm_ss under both `using namespace date` and `using namespace std::chrono`,
// which C++20 makes ambiguous; it reads the date library's own under another name. The header
// also defines a function that is not inline, so this is the one file that includes it.
namespace date {
template <class Duration>
using hh_mm_ss_of_ptz = hh_mm_ss<Duration>;
}  // namespace date
#define hh_mm_ss hh_mm_ss_of_ptz
#include <date/ptz.h>
#undef hh_mm_ss

namespace twf {
namespace {

using std::chrono::seconds;

// Reads the text left to right; every step checks what it reads.
class Reader {
public:
    explicit Reader(std::string_view text) noexcept : text_(text) {}

    bool AtEnd() const noexcept { return at_ == text_.size(); }
    bool Take(char c) noexcept
    {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    std::optional<int32_t> Number(int maxDigits) noexcept
    {
        int32_t value = 0;
        int digits = 0;
        while (!AtEnd() && digits < maxDigits && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A change's day: Jn [1, 365], n [0, 365], or Mm.w.d with m [1, 12], w [1, 5], d [0, 6].
bool IsRuleDay(std::string_view text) noexcept
{
    Reader r(text);
    if (r.Take('J')) {
        const std::optional<int32_t> n = r.Number(3);
        return n && *n >= 1 && *n <= 365 && r.AtEnd();
    }
    if (r.Take('M')) {
        const std::optional<int32_t> m = r.Number(2);
        if (!m || *m < 1 || *m > 12 || !r.Take('.')) return false;
        const std::optional<int32_t> w = r.Number(1);
        if (!w || *w < 1 || *w > 5 || !r.Take('.')) return false;
        const std::optional<int32_t> d = r.Number(1);
        return d && *d <= 6 && r.AtEnd();
    }
    const std::optional<int32_t> n = r.Number(3);
    return n && *n <= 365 && r.AtEnd();
}

// A change's time of day, [+-]hh[:mm[:ss]] with hours up to 167, in seconds.
std::optional<int32_t> RuleTime(std::string_view text) noexcept
{
    Reader r(text);
    const bool negative = r.Take('-');
    if (!negative) r.Take('+');
    const std::optional<int32_t> hours = r.Number(3);
    if (!hours || *hours > 167) return std::nullopt;
    int32_t total = *hours * 3600;
    if (r.Take(':')) {
        const std::optional<int32_t> m = r.Number(2);
        if (!m || *m > 59) return std::nullopt;
        total += *m * 60;
        if (r.Take(':')) {
            const std::optional<int32_t> s = r.Number(2);
            if (!s || *s > 59) return std::nullopt;
            total += *s;
        }
    }
    if (!r.AtEnd()) return std::nullopt;
    return negative ? -total : total;
}

// One change of the rule: its day as written, and its time (2:00 when not written).
struct RuleChange {
    std::string_view day;
    int32_t timeSeconds = 2 * 3600;
};

std::optional<RuleChange> ReadChange(std::string_view text) noexcept
{
    RuleChange change;
    const std::size_t slash = text.find('/');
    change.day = text.substr(0, slash);
    if (!IsRuleDay(change.day)) return std::nullopt;
    if (slash != std::string_view::npos) {
        const std::optional<int32_t> time = RuleTime(text.substr(slash + 1));
        if (!time) return std::nullopt;
        change.timeSeconds = *time;
    }
    return change;
}

// Whether a zone without rules for its changes names a daylight-saving clock all the same
// ("EST5EDT"): the files never write one, and the library would read it as never changing.
bool NamesClockWithoutRules(std::string_view head) noexcept
{
    std::size_t at = 0;
    if (at < head.size() && head[at] == '<') {
        at = head.find('>');
        at = at == std::string_view::npos ? head.size() : at + 1;
    } else {
        while (at < head.size() && ((head[at] >= 'A' && head[at] <= 'Z') || (head[at] >= 'a' && head[at] <= 'z'))) ++at;
    }
    while (at < head.size() &&
           (head[at] == '+' || head[at] == '-' || head[at] == ':' || (head[at] >= '0' && head[at] <= '9')))
        ++at;
    return at < head.size();
}

// The rule as the library takes it, with both changes at 0:00 (it reads no sign and no hours past
// 99), and the times they are moved by afterwards.
struct FooterRule {
    Posix::time_zone zone;
    int32_t startSeconds = 0;  // daylight saving (or the zone's other clock) begins
    int32_t endSeconds = 0;    // it ends
    bool hasChanges = false;   // the rule has a second clock and the days it changes
};

std::optional<FooterRule> ReadFooter(std::string_view footer)
{
    if (footer.empty()) return std::nullopt;
    for (const char c : footer)
        if (c < 0x21 || c > 0x7e) return std::nullopt;  // ASCII without spaces, as the format says
    const std::size_t comma = footer.find(',');
    std::string text(footer.substr(0, comma));
    FooterRule rule{Posix::time_zone{"UTC0"}, 0, 0, false};
    if (comma == std::string_view::npos && NamesClockWithoutRules(text)) return std::nullopt;
    if (comma != std::string_view::npos) {
        const std::string_view changes = footer.substr(comma + 1);
        const std::size_t second = changes.find(',');
        if (second == std::string_view::npos) return std::nullopt;
        const std::optional<RuleChange> start = ReadChange(changes.substr(0, second));
        const std::optional<RuleChange> end = ReadChange(changes.substr(second + 1));
        if (!start || !end) return std::nullopt;
        text.append(",").append(start->day).append("/0,").append(end->day).append("/0");
        rule.startSeconds = start->timeSeconds;
        rule.endSeconds = end->timeSeconds;
        rule.hasChanges = true;
    }
    try {
        rule.zone = Posix::time_zone{text};
    } catch (...) {
        return std::nullopt;  // the library could not read the names or the offsets
    }
    return rule;
}

constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

bool IsZoneFooterRule(std::string_view footer) noexcept
{
    try {
        return ReadFooter(footer).has_value();
    } catch (...) {
        return false;  // no memory for the text
    }
}

std::optional<std::vector<ZoneRulePeriod>> ZoneFooterPeriods(std::string_view footer, int64_t from, int64_t until)
{
    const std::optional<FooterRule> rule = ReadFooter(footer);
    if (!rule) return std::nullopt;
    std::vector<ZoneRulePeriod> periods;
    // The library's periods, each moved by the time of the change that opens it and of the one that
    // closes it: daylight saving opens at a start and closes at an end, standard time the other way
    // round. The walk starts far enough back that no move of up to 167 hours can skip `from`.
    int64_t at = from - 400 * kSecondsPerDay;
    for (int step = 0; step < 4096; ++step) {
        const date::sys_info info = rule->zone.get_info(date::sys_seconds{seconds{at}});
        // Without rules the library leaves `save` unset: such a clock never saves.
        const bool saving = rule->hasChanges && info.save != std::chrono::minutes{0};
        const int64_t rawBegin = info.begin.time_since_epoch().count();
        const int64_t rawEnd = info.end.time_since_epoch().count();
        const int64_t begin = rawBegin + (saving ? rule->startSeconds : rule->endSeconds);
        const int64_t end = rawEnd + (saving ? rule->endSeconds : rule->startSeconds);
        if (begin >= until) break;
        if (end > from && end > begin) {
            ZoneRulePeriod period;
            period.begin = begin < from ? from : begin;
            period.utcOffsetSeconds = static_cast<int32_t>(info.offset.count());
            period.saveSeconds = saving ? static_cast<int32_t>(info.save.count() * 60) : 0;
            periods.push_back(period);
        }
        if (rawEnd <= at) break;  // a clock that never changes: its one period reaches every year
        at = rawEnd;
    }
    if (periods.empty()) return std::nullopt;
    return periods;
}

}  // namespace twf
