#pragma once
// Why the date entry hides "確定": the first thing that keeps the entered digits from naming a
// moment the calendar knows, and the short line that says so to the user.

#include <cstdint>
#include <string>

namespace twf {

struct EnteredMoment;
struct DateEntryFields;

enum class EntryProblem : uint8_t {
    None,
    Incomplete,          // a digit list has no selection
    YearOutsideRange,    // not a year the calendar serves
    NoSuchHour,          // hour 24 to 29
    NoSuchMinute,        // minute 60 or more
    DayZero,             // day 0
    NoSuchDay,           // past the month's last day (Gregorian)
    NoSuchLunarDay,      // past the lunar month's last day (29 or 30)
    NoSuchLeapMonth,     // a leap month the lunar year does not have
    OutsideLunarTables,  // a lunar date whose Gregorian date the tables do not reach
};

// The first problem of an entry, in the order the rules check it; None exactly when the entry
// is valid (IsValidEntry).
EntryProblem FindEntryProblem(const EnteredMoment& moment, bool lunar, bool leap) noexcept;

// The line shown in place of "確定", short enough for the daylight-saving notice's rectangle
// (which is never shown at the same time): for example "2001年2月只有28日", "2005年沒有閏月",
// "年份須在1901至2034"; empty for None.
std::u16string EntryProblemText(const EnteredMoment& moment, bool leap, EntryProblem problem);

// Both at once for the dialog's fields; empty while the entry is valid.
std::u16string ConfirmHiddenReason(const DateEntryFields& fields);

}  // namespace twf
