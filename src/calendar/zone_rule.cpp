#include "calendar/zone_rule.h"

#include <cctype>
#include <cstdint>

#include "calendar/day_numbers.h"

namespace twf {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    bool Take(char c)
    {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // An abbreviation: three or more letters, or any text in angle brackets ("<+08>").
    bool Name()
    {
        std::size_t length = 0;
        if (Take('<')) {
            while (!AtEnd() && text_[at_] != '>') ++at_, ++length;
            return Take('>') && length >= 3;
        }
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(text_[at_]))) ++at_, ++length;
        return length >= 3;
    }
    std::optional<int32_t> Number(int maxDigits)
    {
        int32_t value = 0;
        int digits = 0;
        while (!AtEnd() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }
    // [+-]hh[:mm[:ss]], hours up to 167.
    std::optional<int32_t> Time()
    {
        const bool negative = Take('-');
        if (!negative) Take('+');
        const std::optional<int32_t> hours = Number(3);
        if (!hours || *hours > 167) return std::nullopt;
        int32_t seconds = *hours * 3600;
        if (Take(':')) {
            const std::optional<int32_t> m = Number(2);
            if (!m || *m > 59) return std::nullopt;
            seconds += *m * 60;
            if (Take(':')) {
                const std::optional<int32_t> s = Number(2);
                if (!s || *s > 59) return std::nullopt;
                seconds += *s;
            }
        }
        return negative ? -seconds : seconds;
    }
    std::optional<ZoneRuleDay> Day()
    {
        ZoneRuleDay day;
        if (Take('J')) {
            const std::optional<int32_t> n = Number(3);
            if (!n || *n < 1 || *n > 365) return std::nullopt;
            day.kind = ZoneRuleDay::Kind::JulianNoLeap;
            day.day = static_cast<int16_t>(*n);
        } else if (Take('M')) {
            const std::optional<int32_t> m = Number(2);
            if (!m || *m < 1 || *m > 12 || !Take('.')) return std::nullopt;
            const std::optional<int32_t> w = Number(1);
            if (!w || *w < 1 || *w > 5 || !Take('.')) return std::nullopt;
            const std::optional<int32_t> d = Number(1);
            if (!d || *d > 6) return std::nullopt;
            day.kind = ZoneRuleDay::Kind::MonthWeekDay;
            day.month = static_cast<uint8_t>(*m);
            day.week = static_cast<uint8_t>(*w);
            day.weekday = static_cast<uint8_t>(*d);
        } else {
            const std::optional<int32_t> n = Number(3);
            if (!n || *n > 365) return std::nullopt;
            day.kind = ZoneRuleDay::Kind::ZeroBased;
            day.day = static_cast<int16_t>(*n);
        }
        if (Take('/')) {
            const std::optional<int32_t> t = Time();
            if (!t) return std::nullopt;
            day.timeSeconds = *t;
        }
        return day;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

int32_t DayNumberOfRuleDay(const ZoneRuleDay& d, int year)
{
    switch (d.kind) {
        case ZoneRuleDay::Kind::JulianNoLeap: {
            const bool leap = DaysInMonth(year, 2) == 29;
            return DateToDayNumber(year, 1, 1) + d.day - 1 + (leap && d.day >= 60 ? 1 : 0);
        }
        case ZoneRuleDay::Kind::ZeroBased:
            return DateToDayNumber(year, 1, 1) + d.day;
        case ZoneRuleDay::Kind::MonthWeekDay:
            break;
    }
    const int32_t first = DateToDayNumber(year, d.month, 1);
    const int32_t firstWeekday = first + (d.weekday - DayOfWeek(first) + 7) % 7;
    int32_t day = firstWeekday + 7 * (d.week - 1);
    while (day >= first + DaysInMonth(year, d.month)) day -= 7;  // week 5: the last in the month
    return day;
}

}  // namespace

std::optional<ZoneRule> ParseZoneRule(std::string_view text) noexcept
{
    Reader r(text);
    ZoneRule rule;
    if (!r.Name()) return std::nullopt;
    const std::optional<int32_t> standard = r.Time();
    if (!standard) return std::nullopt;
    rule.standardOffsetSeconds = -*standard;  // the string counts west of Greenwich as positive
    rule.daylightOffsetSeconds = rule.standardOffsetSeconds;
    if (r.AtEnd()) return rule;
    if (!r.Name()) return std::nullopt;
    rule.hasDaylightSaving = true;
    rule.daylightOffsetSeconds = rule.standardOffsetSeconds + 3600;
    if (!r.AtEnd() && !r.Take(',')) {
        const std::optional<int32_t> daylight = r.Time();
        if (!daylight || !r.Take(',')) return std::nullopt;
        rule.daylightOffsetSeconds = -*daylight;
    } else if (r.AtEnd()) {
        return std::nullopt;  // no rule for the changes (the files always give one)
    }
    const std::optional<ZoneRuleDay> start = r.Day();
    if (!start || !r.Take(',')) return std::nullopt;
    const std::optional<ZoneRuleDay> end = r.Day();
    if (!end || !r.AtEnd()) return std::nullopt;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

ZoneRuleClock ZoneRuleClockAtLocal(const ZoneRule& rule, int year, int month, int day, int hour, int minute) noexcept
{
    if (!rule.hasDaylightSaving) return {rule.standardOffsetSeconds, false};
    // Seconds of Universal Time counted from day number 0.
    const int64_t local = static_cast<int64_t>(DateToDayNumber(year, month, day)) * 86400 + hour * 3600 + minute * 60;
    const int64_t start = static_cast<int64_t>(DayNumberOfRuleDay(rule.start, year)) * 86400 + rule.start.timeSeconds -
                          rule.standardOffsetSeconds;
    const int64_t end = static_cast<int64_t>(DayNumberOfRuleDay(rule.end, year)) * 86400 + rule.end.timeSeconds -
                        rule.daylightOffsetSeconds;
    const auto underDaylight = [&](int64_t ut) {
        return start < end ? start <= ut && ut < end : !(end <= ut && ut < start);
    };
    const bool asStandard = !underDaylight(local - rule.standardOffsetSeconds);
    const bool asDaylight = underDaylight(local - rule.daylightOffsetSeconds);
    bool daylight = asDaylight;
    if (asStandard == asDaylight) {
        // Read twice: the first reading, the larger offset; never read: the offset before the
        // change, the smaller one.
        const bool daylightLarger = rule.daylightOffsetSeconds > rule.standardOffsetSeconds;
        daylight = asDaylight ? daylightLarger : !daylightLarger;
    }
    return {daylight ? rule.daylightOffsetSeconds : rule.standardOffsetSeconds, daylight};
}

}  // namespace twf
