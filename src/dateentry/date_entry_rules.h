#pragma once
// The rules of the date entry dialog, apart from any window: the values its controls hold, what a
// refresh shows (時辰 picker, headings, the confirm button, the daylight-saving notice), and what
// choosing a 時辰 or clicking the "農曆" and "閏月" boxes does. The Qt dialog only mirrors them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "dateentry/date_entry_tables.h"
#include "platform/system_time.h"

namespace twf {

inline constexpr int16_t kNoSelection = -1;

// What the dialog hands back on "確定": the raw selections of its controls. The caller composes
// the moment from them (ComposeEnteredMoment) and converts a lunar entry itself.
struct DateEntryFields {
    std::array<int16_t, kDigitListCount> digits{// selected item of each list, by DigitList
                                                kNoSelection, kNoSelection, kNoSelection, kNoSelection, kNoSelection,
                                                kNoSelection, kNoSelection, kNoSelection, kNoSelection, kNoSelection};
    int16_t lunar = 0;   // 1 when "農曆" is checked: the digits are a lunar date
    int16_t leap = 0;    // 1 when "閏月" is checked: the lunar month is a leap month
    int16_t gender = 0;  // 0 男, 1 女

    friend bool operator==(const DateEntryFields&, const DateEntryFields&) = default;
};

// The values the digits stand for.
struct EnteredMoment {
    int16_t year = 0;    // [1900, 2099]
    int16_t month = 0;   // [1, 12]
    int16_t day = 0;     // [0, 39]
    int16_t hour = 0;    // [0, 29]
    int16_t minute = 0;  // [0, 59]

    friend bool operator==(const EnteredMoment&, const EnteredMoment&) = default;
};

// One column's value (year, month, day, hour or minute), or nothing while one of its lists has no
// selection.
std::optional<int> ComposeField(const DateEntryFields& fields, Heading column) noexcept;
// All five values, or nothing while any digit list has no selection.
std::optional<EnteredMoment> ComposeEnteredMoment(const DateEntryFields& fields) noexcept;

// The digit selections of a Gregorian moment. A digit that its list cannot show (a year outside
// 1900..2099, month 0, a damaged hour) is left unselected.
DateEntryFields FieldsForMoment(const SystemTime& moment, int16_t gender) noexcept;

// The 時辰 picker item of an hour: 12 (夜子) for hour mod 24 = 23, else ((hour + 1) div 2) mod 12.
constexpr int HourPickerItemForHour(int hour) noexcept  // [0, 12]
{
    return hour % 24 == 23 ? 12 : ((hour + 1) / 2) % 12;
}
// The hour that choosing picker item i (0..12) enters: 0 for 早子, else 2i − 1.
constexpr int HourForPickerItem(int item) noexcept  // [0, 23]
{
    return item == 0 ? 0 : 2 * item - 1;
}

// Whether the entered values name a date the calendar knows: a year the calendar serves, hour at most 23,
// and the day within its month, by the lunar or by the Gregorian calendar.
bool IsValidEntry(const EnteredMoment& moment, bool lunar, bool leap) noexcept;

// The Gregorian date of a valid entry as year × 10000 + month × 100 + day, or nothing when a
// lunar entry does not convert.
std::optional<int32_t> GregorianDateOfEntry(const EnteredMoment& moment, bool lunar, bool leap) noexcept;

// The Gregorian clock moment the fields enter, a lunar entry converted: nothing while a list has no
// selection, the entry is not valid or its lunar date does not convert.
std::optional<SystemTime> EnteredClockMoment(const DateEntryFields& fields) noexcept;

// The regions whose clock ran ahead of their standard UTC+8 on a Gregorian date (year × 10000 +
// month × 100 + day), by the system's time-zone database: daylight saving, or a wartime clock an
// hour or more ahead. Joined in table order and followed by "夏令"; empty when none was.
std::u16string DaylightSavingNotice(int32_t date);

// The dialog while it is open: its controls' values and what the last refresh showed.
struct DateEntryState {
    DateEntryFields fields;
    bool leapBoxVisible = false;
    int16_t hourPicker = kNoSelection;  // [-1, 12]
    std::array<std::u16string, kHeadingCount> headings{};
    bool confirmVisible = false;
    // While "確定" is hidden, why (for example "2001年2月只有28日"); empty while it is shown.
    std::u16string confirmHiddenReason;
    bool noticeVisible = false;
    std::u16string notice;  // "夏令" until a notice is shown
};

// Opens on a Gregorian birth moment and gender, in Gregorian mode, refreshed. A gender other than
// 0 or 1 opens as 男.
DateEntryState OpenDateEntry(const SystemTime& birthTime, int16_t gender);

// Reads the controls' values and sets the picker, the headings, the confirm button and the notice.
void Refresh(DateEntryState& state);

// The user's actions. Indexes outside a list are ignored.
void SelectDigit(DateEntryState& state, DigitList list, int item);
void SelectGender(DateEntryState& state, int item);
void ChooseHourPickerItem(DateEntryState& state, int item);
void ClickLunarBox(DateEntryState& state, bool checked);
void ClickLeapBox(DateEntryState& state, bool checked);  // ignored while the box is hidden

// The result of "確定": the fields, while the button is shown; nothing otherwise.
std::optional<DateEntryFields> ConfirmDateEntry(const DateEntryState& state) noexcept;

}  // namespace twf
