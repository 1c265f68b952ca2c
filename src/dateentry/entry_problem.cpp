#include "dateentry/entry_problem.h"

#include <optional>
#include <string>
#include <string_view>

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "dateentry/date_entry_rules.h"

namespace twf {
namespace {

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// "閏2月" or "2月" (with "農曆" before a lunar month that is not a leap one).
std::u16string LunarMonthName(int month, bool leap) { return (leap ? u"閏" : u"農曆") + Number(month) + u"月"; }

}  // namespace

EntryProblem FindEntryProblem(const EnteredMoment& m, bool lunar, bool leap) noexcept
{
    if (!IsServedYear(m.year)) return EntryProblem::YearOutsideRange;
    if (m.hour > 23) return EntryProblem::NoSuchHour;
    if (m.minute > 59) return EntryProblem::NoSuchMinute;
    if (m.day < 1) return EntryProblem::DayZero;
    if (!lunar) return m.day <= DaysInMonth(m.year, m.month) ? EntryProblem::None : EntryProblem::NoSuchDay;
    const std::optional<int> length = LunarMonthLength(m.year, m.month, leap);
    if (!length) return leap ? EntryProblem::NoSuchLeapMonth : EntryProblem::OutsideLunarTables;
    if (m.day > *length) return EntryProblem::NoSuchLunarDay;
    return LunarDateExists(m.year, m.month, m.day, leap) ? EntryProblem::None : EntryProblem::OutsideLunarTables;
}

std::u16string EntryProblemText(const EnteredMoment& m, bool leap, EntryProblem problem)
{
    switch (problem) {
        case EntryProblem::None:
            return {};
        case EntryProblem::Incomplete:
            return u"請選齊年月日時分";
        case EntryProblem::YearOutsideRange:
            return u"年份須在" + Number(kFirstServedYear) + u"至" + Number(kLastServedYear);
        case EntryProblem::NoSuchHour:
            return u"沒有" + Number(m.hour) + u"時";
        case EntryProblem::NoSuchMinute:
            return u"沒有" + Number(m.minute) + u"分";
        case EntryProblem::DayZero:
            return u"沒有0日";
        case EntryProblem::NoSuchDay:
            return Number(m.year) + u"年" + Number(m.month) + u"月只有" + Number(DaysInMonth(m.year, m.month)) + u"日";
        case EntryProblem::NoSuchLunarDay:
            return LunarMonthName(m.month, leap) + u"只有" +
                   Number(LunarMonthLength(m.year, m.month, leap).value_or(29)) + u"日";
        case EntryProblem::NoSuchLeapMonth: {
            const int leapMonth = LeapMonthOf(m.year);
            if (leapMonth == 0) return Number(m.year) + u"年沒有閏月";
            return Number(m.year) + u"年只有閏" + Number(leapMonth) + u"月";
        }
        case EntryProblem::OutsideLunarTables:
            return u"此日期超出曆表";
    }
    return {};
}

std::u16string ConfirmHiddenReason(const DateEntryFields& fields)
{
    const std::optional<EnteredMoment> moment = ComposeEnteredMoment(fields);
    if (!moment) return EntryProblemText({}, false, EntryProblem::Incomplete);
    const bool lunar = fields.lunar != 0;
    const bool leap = fields.leap != 0;
    return EntryProblemText(*moment, leap, FindEntryProblem(*moment, lunar, leap));
}

}  // namespace twf
