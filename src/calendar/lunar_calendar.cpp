#include "calendar/lunar_calendar.h"

#include <algorithm>

namespace twf {
namespace {

using MonthRow = std::array<MonthCode, kMonthSlots>;

// The search never settles above the 立春 of the last term year: entry r + 1 must exist and be read.
constexpr int kLastSearchPosition = (kTermYears - 1) * 12;  // 2400, the 立春 of 2100

// A remainder taken round the cycle: one division, and a step up when it is negative.
constexpr int Mod(int a, int n) noexcept
{
    const int r = a % n;
    return r < 0 ? r + n : r;
}

constexpr bool HasMonthRow(int year) noexcept
{
    return year >= kCalendarFirstYear && year < kCalendarFirstYear + kLunarMonthRows;
}

constexpr bool IsLunarMonth(int month) noexcept { return month >= 1 && month <= 12; }

const MonthRow& RowOf(int year) noexcept { return LunarMonthTable[year - kCalendarFirstYear]; }

// Day within slot 0 on which 1 January of the row's year falls.
int JanuaryFirstDay(int year) noexcept { return JanuaryFirstTable[year - kCalendarFirstYear] % 100; }  // [1, 30]

// Day on which the month of slot i is entered when walking the row from 1 January.
int StartDay(int year, int slot) noexcept { return slot == 0 ? JanuaryFirstDay(year) : 1; }

// Month 1 of the row's lunar year, of either length; 0 when the row holds none.
int FirstMonthSlot(const MonthRow& row) noexcept
{
    for (int s = 0; s < kMonthSlots; ++s) {
        const int code = row[s];
        if (code == 1 || code == 21 || code == 41 || code == 61) return s;
    }
    return 0;
}

// The first slot from `from` on whose code is the month as a 30-day or as a 29-day month.
std::optional<int> FindFrom(const MonthRow& row, int from, int month, bool leap) noexcept
{
    const int target = month + (leap ? 60 : 20);
    for (int s = from; s < kMonthSlots; ++s) {
        if (row[s] == target || row[s] == target - 20) return s;
    }
    return std::nullopt;
}

constexpr bool IsConvertibleYear(int year) noexcept
{
    return year >= kCalendarFirstYear && year <= kCalendarLastTermYear;
}

bool IsConvertibleMoment(const SystemTime& t) noexcept
{
    return IsConvertibleYear(t.year) && IsCalendarMonth(t.month) && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour <= 23 && t.minute <= 59;
}

// Every MonthCode decoded once, at compile time, so that the walk through a row reads each month
// with one look-up; codes past the last (72) are read as unused slots.
inline constexpr int kMonthCodes = 73;
inline constexpr std::array<MonthInfo, kMonthCodes> kMonthInfos = [] {
    std::array<MonthInfo, kMonthCodes> infos{};
    for (int code = 1; code < kMonthCodes; ++code) infos[static_cast<std::size_t>(code)] = DecodeMonthCode(code);
    return infos;
}();

// Lunar half: the day counted from the start of the month in progress on 1 January, then the
// row's months taken off it one by one. `n` is the day of the year.
std::optional<LunarDate> LunarDateOf(int year, int n) noexcept
{
    const MonthRow& row = RowOf(year);
    int day = n + JanuaryFirstDay(year) - 1;  // [1, 396]
    for (int slot = 0; slot < kMonthSlots; ++slot) {
        const auto code = static_cast<unsigned>(row[static_cast<std::size_t>(slot)]);
        if (code == 0 || code >= kMonthCodes) break;
        const MonthInfo& info = kMonthInfos[code];
        if (day <= info.length) {
            LunarDate lunar;
            // A late month in January or February is the 11th or 12th of the previous lunar year.
            lunar.year = static_cast<int16_t>(info.month > 6 && n < 120 ? year - 1 : year);
            lunar.month = info.month;
            lunar.day = static_cast<int16_t>(day);
            lunar.leap = info.leap;
            return lunar;
        }
        day -= info.length;
    }
    return std::nullopt;
}

// Gregorian date and time of sectional-term entry r, as yyyymmdd and hhmm.
struct TermMoment {
    int32_t date;
    int32_t time;
};

TermMoment TermAt(int r) noexcept
{
    const int32_t entry = SectionalTermTable[r];
    const int32_t month = entry / 1000000;  // [1, 12]
    // 小寒 (month 1) falls in January of the next Gregorian year.
    const int32_t year = kCalendarFirstYear + r / 12 + (month == 1 ? 1 : 0);
    return {year * 10000 + entry / 10000, entry % 10000};
}

bool IsBefore(int32_t date, int32_t time, const TermMoment& term) noexcept
{
    return date < term.date || (date == term.date && time < term.time);
}

// The position r with entry r ≤ moment < entry r + 1, for r in [0, kLastSearchPosition]. Starts at the term
// that usually opens the moment's Gregorian month and steps from there.
std::optional<int> SearchSectionalTerm(const SystemTime& t) noexcept
{
    const int32_t date = t.year * 10000 + t.month * 100 + t.day;
    const int32_t time = t.hour * 100 + t.minute;
    int r = std::clamp((t.year - kCalendarFirstYear) * 12 + t.month - 2, 0, kLastSearchPosition);
    for (;;) {
        if (r < 0 || r > kLastSearchPosition) return std::nullopt;
        if (IsBefore(date, time, TermAt(r))) {
            --r;
        } else if (!IsBefore(date, time, TermAt(r + 1))) {
            ++r;
        } else {
            return r;
        }
    }
}

// The same position. Each Gregorian month holds one sectional term, entry r of the search's start
// (the one before it lies in the month before, the one after in the month after): the moment
// stands in term r, or before it in term r − 1, and one comparison within the month tells. Where
// the entries around it do not lie so (the ends of the table), the search steps.
std::optional<int> FindSectionalTerm(const SystemTime& t) noexcept
{
    const int r = (t.year - kCalendarFirstYear) * 12 + t.month - 2;
    if (r < 1 || r >= kLastSearchPosition) return SearchSectionalTerm(t);
    const auto month = static_cast<int32_t>(t.month);
    const int32_t entry = SectionalTermTable[static_cast<std::size_t>(r)];
    const int32_t before = SectionalTermTable[static_cast<std::size_t>(r - 1)] / 1000000;
    const int32_t after = SectionalTermTable[static_cast<std::size_t>(r + 1)] / 1000000;
    if (entry / 1000000 != month || before != (month == 1 ? 12 : month - 1) || after != (month == 12 ? 1 : month + 1))
        return SearchSectionalTerm(t);
    const int32_t moment = month * 1000000 + t.day * 10000 + t.hour * 100 + t.minute;
    return moment < entry ? r - 1 : r;
}

// Year pillar from the solar-term year; month pillar: branch 寅 for solar-term month 1, stem from
// the year stem's 寅-month stem.
void SetYearAndMonthPillars(int termYear, int termMonth, FourPillars& p) noexcept
{
    const int n = Mod(termYear, 60);
    p.yearStem = static_cast<int16_t>(n % 10);
    p.yearBranch = static_cast<int16_t>(n % 12);
    p.monthBranch = static_cast<int16_t>(Mod(termMonth + 5, 12));
    p.monthStem = static_cast<int16_t>(Mod(MonthStemStartTable[p.yearStem] + termMonth - 1, 10));
}

// Day pillar from the day count since 1 January; hour pillar from the double hour, where 23:00 to
// 23:59 (夜子) takes the stem of the next day's 子 hour and 00:00 to 00:59 (早子) that of the same
// day's; neither moves the day.
// `n` is the day of the year; every quantity here is positive, so the remainders are taken unsigned.
void SetDayAndHourPillars(const SystemTime& t, unsigned n, FourPillars& p) noexcept
{
    const unsigned day =
        (static_cast<unsigned>(JanuaryFirstDayNumbers[static_cast<std::size_t>(t.year - kCalendarFirstYear)]) + n - 1) %
        60;
    p.dayStem = static_cast<int16_t>(day % 10);
    p.dayBranch = static_cast<int16_t>(day % 12);
    const unsigned position = ((t.hour + 1u) / 2) % 12;  // [0, 11], 子 first
    p.hourPosition = static_cast<int16_t>(position);
    p.hourBranch = static_cast<int16_t>((position + 4) % 12);
    const unsigned lateRat = t.hour == 23 ? 2 : 0;
    p.hourStem = static_cast<int16_t>(
        (position + static_cast<unsigned>(RatHourStemTable[static_cast<std::size_t>(p.dayStem)]) + lateRat) % 10);
}

}  // namespace

LunarConversion GregorianToLunar(const SystemTime& moment, LunarDate& lunar, FourPillars& pillars,
                                 SolarTermMemory& memory) noexcept
{
    if (!IsConvertibleMoment(moment)) return {};
    const int n = DayOfYear(moment.year, moment.month, moment.day);  // [1, 366]
    const std::optional<LunarDate> date = LunarDateOf(moment.year, n);
    if (!date) return {};

    const std::optional<int> r = FindSectionalTerm(moment);
    if (r) {
        memory.year = static_cast<int16_t>(kCalendarFirstYear + *r / 12);
        memory.month = static_cast<int16_t>(*r % 12 + 1);
    }
    lunar = *date;
    SetYearAndMonthPillars(memory.year, memory.month, pillars);
    SetDayAndHourPillars(moment, static_cast<unsigned>(n), pillars);
    return {true, r.has_value()};
}

LunarConversion LunarYearOf(const SystemTime& moment, int16_t& year) noexcept
{
    if (!IsConvertibleMoment(moment)) return {};
    const std::optional<LunarDate> date = LunarDateOf(moment.year, DayOfYear(moment.year, moment.month, moment.day));
    if (!date) return {};
    year = date->year;
    // A moment from March 1900 to the month before the last position stands in a term (the search
    // settles within a term of its start): only a moment near either end of the table is searched.
    const int r = (moment.year - kCalendarFirstYear) * 12 + moment.month - 2;
    return {true, (r >= 1 && r < kLastSearchPosition) || SearchSectionalTerm(moment).has_value()};
}

std::optional<int> FindYearRowMonth(int year, int month, bool leap) noexcept
{
    if (!HasMonthRow(year) || !IsLunarMonth(month)) return std::nullopt;
    const MonthRow& row = RowOf(year);
    return FindFrom(row, FirstMonthSlot(row), month, leap);
}

std::optional<int> LunarMonthLength(int year, int month, bool leap) noexcept
{
    const std::optional<int> slot = FindYearRowMonth(year, month, leap);
    if (!slot) return std::nullopt;
    return DecodeMonthCode(RowOf(year)[*slot]).length;
}

bool LunarDateExists(int year, int month, int day, bool leap) noexcept
{
    const std::optional<int> length = LunarMonthLength(year, month, leap);
    if (!length || day < 1 || day > *length) return false;
    SystemTime gregorian{};
    return LunarToGregorian(year, month, day, leap, gregorian) && IsConvertibleYear(gregorian.year);
}

// The first leap month from month 1 to the end of the row.
int LeapMonthOf(int year) noexcept
{
    if (!HasMonthRow(year)) return 0;
    const MonthRow& row = RowOf(year);
    for (int s = FirstMonthSlot(row); s < kMonthSlots && row[s] != 0; ++s) {
        const MonthInfo info = DecodeMonthCode(row[s]);
        if (info.leap != 0) return info.month;
    }
    return 0;
}

bool LunarToGregorian(int year, int month, int day, bool leap, SystemTime& result) noexcept
{
    if (!HasMonthRow(year) || !IsLunarMonth(month) || day < 1 || day > 30) return false;
    const MonthRow& row = RowOf(year);
    const int first = FirstMonthSlot(row);
    const std::optional<int> target = FindFrom(row, first, month, leap);
    if (!target) return false;

    // Days of the Gregorian year that pass before the month begins, then the day within it.
    int f = 0;  // [0, 396]
    for (int slot = 0; slot < first; ++slot) f += DecodeMonthCode(row[slot]).length - StartDay(year, slot) + 1;
    for (int slot = first; slot < *target; ++slot) f += DecodeMonthCode(row[slot]).length;
    f += day;

    int gregorianYear = year;
    const int yearLength = IsLeapYear(year) ? 366 : 365;
    if (f > yearLength) {
        f -= yearLength;
        ++gregorianYear;
    }
    for (int k = 1; k <= 12; ++k) {
        const int length = DaysInMonth(gregorianYear, k);
        if (f <= length) {
            result.year = static_cast<uint16_t>(gregorianYear);
            result.month = static_cast<uint16_t>(k);
            result.day = static_cast<uint16_t>(f);
            return true;
        }
        f -= length;
    }
    return false;
}

}  // namespace twf
