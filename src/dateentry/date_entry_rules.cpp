#include "dateentry/date_entry_rules.h"

#include <string_view>
#include <utility>

#include "calendar/birth_moment.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "dateentry/entry_problem.h"

namespace twf {

namespace {

// The four regions' standard time is UTC+8. A region's clock counts as ahead on a date when at
// its start, its noon or its last minute the clock kept daylight saving or ran an hour or more
// ahead of UTC+8 (the wartime clocks of Japan's standard time and of Macau's UTC+9).
constexpr int32_t kRegionStandardOffsetSeconds = 8 * 3600;

bool ClockAheadOnDate(std::string_view zone, SystemTime day)
{
    for (const auto& [hour, minute] : {std::pair{0, 0}, std::pair{12, 0}, std::pair{23, 59}}) {
        day.hour = static_cast<uint16_t>(hour);
        day.minute = static_cast<uint16_t>(minute);
        const std::optional<ZoneClock> clock = ZoneClockAtLocal(zone, day);
        if (clock && (clock->daylightSaving || clock->utcOffsetSeconds >= kRegionStandardOffsetSeconds + 3600))
            return true;
    }
    return false;
}

int ItemCount(DigitList list) noexcept
{
    return static_cast<int>(DigitListItems[static_cast<std::size_t>(list)].size());
}

int16_t Digit(const DateEntryFields& fields, DigitList list) noexcept
{
    return fields.digits[static_cast<std::size_t>(list)];
}

bool HasItem(DigitList list, int item) noexcept { return item >= 0 && item < ItemCount(list); }

// The index the list shows for a value, or none when the list has no such item.
int16_t ItemOrNone(DigitList list, int item) noexcept
{
    return HasItem(list, item) ? static_cast<int16_t>(item) : kNoSelection;
}

// A two-list column: tens × 10 + units.
std::optional<int> TensAndUnits(const DateEntryFields& fields, DigitList tens, DigitList units) noexcept
{
    const int t = Digit(fields, tens);
    const int u = Digit(fields, units);
    if (t < 0 || u < 0) return std::nullopt;
    return 10 * t + u;
}

void AppendNumber(std::u16string& text, int value)
{
    const std::string digits = std::to_string(value);
    text.append(digits.begin(), digits.end());
}

std::u16string HeadingText(const DateEntryFields& fields, Heading column)
{
    const std::u16string_view unit = InitialHeadings[static_cast<std::size_t>(column)];
    const std::optional<int> value = ComposeField(fields, column);
    // A column whose lists are not all selected keeps its bare unit, as before the first refresh.
    if (!value) return std::u16string(unit);
    std::u16string text;
    if (column == Heading::Year) text = fields.lunar ? DateEntryCaptions.lunarMark : DateEntryCaptions.gregorianMark;
    if (column == Heading::Month && fields.leap) text = DateEntryCaptions.leapMark;
    AppendNumber(text, *value);
    text += unit;
    return text;
}

void SetHourDigits(DateEntryFields& fields, int hour) noexcept
{
    fields.digits[static_cast<std::size_t>(DigitList::HourTens)] = static_cast<int16_t>(hour / 10);
    fields.digits[static_cast<std::size_t>(DigitList::HourUnits)] = static_cast<int16_t>(hour % 10);
}

}  // namespace

std::optional<int> ComposeField(const DateEntryFields& fields, Heading column) noexcept
{
    switch (column) {
        case Heading::Year: {
            const int century = Digit(fields, DigitList::Century);
            const std::optional<int> rest = TensAndUnits(fields, DigitList::YearTens, DigitList::YearUnits);
            if (century < 0 || !rest) return std::nullopt;
            return 1900 + 100 * century + *rest;
        }
        case Heading::Month: {
            const int month = Digit(fields, DigitList::Month);
            if (month < 0) return std::nullopt;
            return month + 1;
        }
        case Heading::Day:
            return TensAndUnits(fields, DigitList::DayTens, DigitList::DayUnits);
        case Heading::Hour:
            return TensAndUnits(fields, DigitList::HourTens, DigitList::HourUnits);
        case Heading::Minute:
            return TensAndUnits(fields, DigitList::MinuteTens, DigitList::MinuteUnits);
    }
    return std::nullopt;
}

std::optional<EnteredMoment> ComposeEnteredMoment(const DateEntryFields& fields) noexcept
{
    std::array<int16_t, kHeadingCount> values{};
    for (int column = 0; column < kHeadingCount; ++column) {
        const std::optional<int> value = ComposeField(fields, static_cast<Heading>(column));
        if (!value) return std::nullopt;
        values[static_cast<std::size_t>(column)] = static_cast<int16_t>(*value);
    }
    return EnteredMoment{values[0], values[1], values[2], values[3], values[4]};
}

DateEntryFields FieldsForMoment(const SystemTime& moment, int16_t gender) noexcept
{
    DateEntryFields fields;
    const int year = moment.year;
    auto set = [&fields](DigitList list, int item) {
        fields.digits[static_cast<std::size_t>(list)] = ItemOrNone(list, item);
    };
    // A year outside 1900..2099 has no century item; its tens and units still show.
    set(DigitList::Century, year / 100 - 19);
    set(DigitList::YearTens, year % 100 / 10);
    set(DigitList::YearUnits, year % 10);
    set(DigitList::Month, moment.month - 1);
    set(DigitList::DayTens, moment.day / 10);
    set(DigitList::DayUnits, moment.day % 10);
    set(DigitList::HourTens, moment.hour / 10);
    set(DigitList::HourUnits, moment.hour % 10);
    set(DigitList::MinuteTens, moment.minute / 10);
    set(DigitList::MinuteUnits, moment.minute % 10);
    fields.gender = (gender == 1) ? int16_t{1} : int16_t{0};
    return fields;
}

bool IsValidEntry(const EnteredMoment& moment, bool lunar, bool leap) noexcept
{
    if (!IsServedYear(moment.year)) return false;
    if (moment.hour > 23 || moment.minute > 59) return false;
    if (moment.day < 1) return false;
    if (lunar) return LunarDateExists(moment.year, moment.month, moment.day, leap);
    return moment.day <= DaysInMonth(moment.year, moment.month);
}

std::optional<int32_t> GregorianDateOfEntry(const EnteredMoment& moment, bool lunar, bool leap) noexcept
{
    int year = moment.year, month = moment.month, day = moment.day;
    if (lunar) {
        SystemTime converted{};
        if (!LunarToGregorian(moment.year, moment.month, moment.day, leap, converted)) return std::nullopt;
        year = converted.year;
        month = converted.month;
        day = converted.day;
    }
    return static_cast<int32_t>(year * 10000 + month * 100 + day);
}

std::optional<SystemTime> EnteredClockMoment(const DateEntryFields& fields) noexcept
{
    const std::optional<EnteredMoment> entered = ComposeEnteredMoment(fields);
    const bool lunar = fields.lunar != 0;
    const bool leap = fields.leap != 0;
    if (!entered || !IsValidEntry(*entered, lunar, leap)) return std::nullopt;
    const std::optional<int32_t> date = GregorianDateOfEntry(*entered, lunar, leap);
    if (!date) return std::nullopt;
    SystemTime moment{};
    moment.year = static_cast<uint16_t>(*date / 10000);
    moment.month = static_cast<uint16_t>(*date / 100 % 100);
    moment.day = static_cast<uint16_t>(*date % 100);
    moment.hour = static_cast<uint16_t>(entered->hour);
    moment.minute = static_cast<uint16_t>(entered->minute);
    return moment;
}

std::u16string DaylightSavingNotice(int32_t date)
{
    const SystemTime day = {static_cast<uint16_t>(date / 10000), static_cast<uint16_t>(date / 100 % 100), 0,
                            static_cast<uint16_t>(date % 100)};
    std::u16string notice;
    for (const DaylightSavingRegion& region : DaylightSavingRegions)
        if (ClockAheadOnDate(region.timeZone, day)) notice += region.name;
    if (!notice.empty()) notice += DateEntryCaptions.notice;
    return notice;
}

DateEntryState OpenDateEntry(const SystemTime& birthTime, int16_t gender)
{
    DateEntryState state;
    state.fields = FieldsForMoment(birthTime, gender);
    state.leapBoxVisible = false;
    state.notice = DateEntryCaptions.notice;
    for (int column = 0; column < kHeadingCount; ++column)
        state.headings[static_cast<std::size_t>(column)] = InitialHeadings[static_cast<std::size_t>(column)];
    Refresh(state);
    return state;
}

void Refresh(DateEntryState& state)
{
    const DateEntryFields& fields = state.fields;

    const std::optional<int> hour = ComposeField(fields, Heading::Hour);
    state.hourPicker = hour ? static_cast<int16_t>(HourPickerItemForHour(*hour)) : kNoSelection;

    for (int column = 0; column < kHeadingCount; ++column)
        state.headings[static_cast<std::size_t>(column)] = HeadingText(fields, static_cast<Heading>(column));

    const std::optional<EnteredMoment> moment = ComposeEnteredMoment(fields);
    const bool lunar = fields.lunar != 0;
    const bool leap = fields.leap != 0;
    state.confirmVisible = moment && IsValidEntry(*moment, lunar, leap);
    state.confirmHiddenReason = state.confirmVisible ? std::u16string() : ConfirmHiddenReason(fields);

    // The notice keeps its last text while hidden.
    state.noticeVisible = false;
    if (!state.confirmVisible) return;
    const std::optional<int32_t> date = GregorianDateOfEntry(*moment, lunar, leap);
    if (!date) return;
    std::u16string notice = DaylightSavingNotice(*date);
    if (notice.empty()) return;
    state.notice = std::move(notice);
    state.noticeVisible = true;
}

void SelectDigit(DateEntryState& state, DigitList list, int item)
{
    if (!HasItem(list, item)) return;
    state.fields.digits[static_cast<std::size_t>(list)] = static_cast<int16_t>(item);
    Refresh(state);
}

void SelectGender(DateEntryState& state, int item)
{
    if (item < 0 || item >= static_cast<int>(GenderItems.size())) return;
    state.fields.gender = static_cast<int16_t>(item);
}

void ChooseHourPickerItem(DateEntryState& state, int item)
{
    if (item < 0 || item >= kHourPickerItemCount) return;
    SetHourDigits(state.fields, HourForPickerItem(item));
    Refresh(state);
}

void ClickLunarBox(DateEntryState& state, bool checked)
{
    state.fields.lunar = checked ? 1 : 0;
    state.leapBoxVisible = checked;
    if (!checked) state.fields.leap = 0;
    Refresh(state);
}

void ClickLeapBox(DateEntryState& state, bool checked)
{
    if (!state.leapBoxVisible) return;
    state.fields.leap = checked ? 1 : 0;
    Refresh(state);
}

std::optional<DateEntryFields> ConfirmDateEntry(const DateEntryState& state) noexcept
{
    if (!state.confirmVisible) return std::nullopt;
    return state.fields;
}

}  // namespace twf
