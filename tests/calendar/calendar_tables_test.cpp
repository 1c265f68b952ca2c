#include "calendar/calendar_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using Row = std::array<MonthCode, kMonthSlots>;

const Row& RowOf(int year) { return LunarMonthTable[year - kCalendarFirstYear]; }

int UsedSlots(const Row& row)
{
    int n = 0;
    while (n < kMonthSlots && row[n] != 0) ++n;
    return n;
}

int FirstMonthSlot(const Row& row)
{
    for (int s = 0; s < kMonthSlots; ++s)
        if (DecodeMonthCode(row[s]).month == 1 && row[s] != 0) return s;
    return -1;
}

bool IsValidCode(int code)
{
    return (code >= 1 && code <= 12) || (code >= 21 && code <= 32) || (code >= 41 && code <= 52) ||
           (code >= 61 && code <= 72);
}

// A month follows another when it carries the next number, or the same number as its leap month.
bool Follows(const MonthInfo& before, const MonthInfo& after)
{
    if (after.leap) return !before.leap && after.month == before.month;
    return after.month == before.month % 12 + 1;
}

constexpr int kLastRowYear = kCalendarFirstYear + kLunarMonthRows - 1;
constexpr int kLastJanuaryFirstYear = kCalendarFirstYear + kJanuaryFirstEntries - 1;

// The tables span Gregorian 1900..2101 (rows), 1900..2102 (1 January) and the solar-term years
// 1900..2100.
TEST(CalendarTables, SpanTheYearsTheCalendarServes)
{
    EXPECT_EQ(LunarMonthTable.size(), 202u);
    EXPECT_EQ(JanuaryFirstTable.size(), 203u);
    EXPECT_EQ(SectionalTermTable.size(), 12u * 201u);
    EXPECT_EQ(kLastRowYear, 2101);
    EXPECT_EQ(kLastJanuaryFirstYear, 2102);
}

TEST(LunarMonthTable, TellingRows)
{
    struct Case {
        int year;
        Row row;
    };
    const Case cases[] = {
        {1900, {32, 1, 22, 3, 4, 25, 6, 27, 28, 48, 29, 30, 11, 32, 0}},
        {1984, {31, 32, 21, 2, 23, 24, 5, 6, 27, 8, 9, 30, 50, 31, 32}},
        {2000, {31, 12, 21, 22, 3, 4, 25, 6, 7, 28, 9, 30, 31, 12, 0}},
        {2033, {32, 1, 22, 3, 4, 25, 6, 27, 8, 29, 30, 31, 51, 32, 0}},
        {2034, {51, 32, 1, 22, 3, 4, 25, 6, 27, 8, 29, 30, 11, 32, 0}},
        {2036, {32, 21, 22, 3, 24, 5, 6, 66, 7, 8, 29, 10, 31, 32, 0}},  // a 30-day leap 6th month
    };
    for (const Case& c : cases) EXPECT_EQ(RowOf(c.year), c.row) << c.year;
}

TEST(LunarMonthTable, EveryRowIsAContiguousRunOfValidMonths)
{
    for (int year = 1900; year <= kLastRowYear; ++year) {
        const Row& row = RowOf(year);
        const int used = UsedSlots(row);
        const bool full = year == 1919 || year == 1938 || year == 1984 || year == 2052;
        EXPECT_EQ(used, full ? 15 : 14) << year;
        for (int s = 0; s < kMonthSlots; ++s) {
            if (s < used) {
                EXPECT_TRUE(IsValidCode(row[s])) << year << " slot " << s << " code " << row[s];
            } else {
                EXPECT_EQ(row[s], 0) << year << " slot " << s;
            }
        }
        for (int s = 1; s < used; ++s)
            EXPECT_TRUE(Follows(DecodeMonthCode(row[s - 1]), DecodeMonthCode(row[s]))) << year << " slot " << s;
    }
}

// From month 1 to the end of the row lies one whole lunar year: months 1..12 with at most one leap
// month, ending in month 12; the months before month 1 are the 11th and 12th of the year before.
TEST(LunarMonthTable, EveryRowHoldsOneLunarYear)
{
    for (int year = 1900; year <= kLastRowYear; ++year) {
        const Row& row = RowOf(year);
        const int used = UsedSlots(row);
        const int first = FirstMonthSlot(row);
        ASSERT_GE(first, 1) << year;
        EXPECT_LE(first, 3) << year;
        EXPECT_GE(DecodeMonthCode(row[0]).month, 11) << year;
        int leaps = 0;
        for (int s = first; s < used; ++s) leaps += DecodeMonthCode(row[s]).leap;
        EXPECT_LE(leaps, 1) << year;
        EXPECT_EQ(used - first, 12 + leaps) << year;
        EXPECT_EQ(DecodeMonthCode(row[used - 1]).month, 12) << year;
        EXPECT_FALSE(DecodeMonthCode(row[first]).leap) << year;
    }
}

// Row Y's months before month 1 are the last months of row Y − 1, and 1 January of Y lies at the
// JanuaryFirstTable day in the first of them: walking row Y − 1 from 1 January of Y − 1 for the
// days of that year lands there. The last entry is checked against the end of the last row alone.
TEST(LunarMonthTable, RowsOverlapAndAgreeWithJanuaryFirstTable)
{
    for (int year = 1901; year <= kLastJanuaryFirstYear; ++year) {
        const Row& previous = RowOf(year - 1);
        const int previousUsed = UsedSlots(previous);
        int slot = 0;
        int day = JanuaryFirstTable[year - 1 - kCalendarFirstYear] % 100;
        for (int n = IsLeapYear(year - 1) ? 366 : 365; n > 0; --n) {
            if (++day > DecodeMonthCode(previous[slot]).length) {
                day = 1;
                if (++slot == previousUsed) break;
            }
        }
        ASSERT_LT(slot, previousUsed) << year;
        const int32_t entry = JanuaryFirstTable[year - kCalendarFirstYear];
        const MonthInfo landed = DecodeMonthCode(previous[slot]);
        EXPECT_EQ(entry % 100, day) << year;
        EXPECT_EQ(entry / 100 % 100, landed.month) << year;
        EXPECT_EQ(entry / 10000, year - 1) << year;
        if (year > kLastRowYear) continue;
        const Row& row = RowOf(year);
        const int lead = FirstMonthSlot(row);
        EXPECT_EQ(slot + lead, previousUsed) << year << ": the leading months must end row " << year - 1;
        for (int s = 0; s < lead && slot + s < kMonthSlots; ++s)
            EXPECT_EQ(row[s], previous[slot + s]) << year << " slot " << s;
    }
}

TEST(JanuaryFirstTable, TellingEntriesAndRanges)
{
    EXPECT_EQ(JanuaryFirstTable[0], 18991201);
    EXPECT_EQ(JanuaryFirstTable[100], 19991125);
    EXPECT_EQ(JanuaryFirstTable[134], 20331111);  // in the leap 11th month of 2033
    for (int year = 1900; year <= kLastRowYear; ++year) {
        const int day = JanuaryFirstTable[year - kCalendarFirstYear] % 100;
        EXPECT_GE(day, 1) << year;
        EXPECT_LE(day, DecodeMonthCode(RowOf(year)[0]).length) << year;
    }
}

TEST(SectionalTermTable, TellingEntries)
{
    struct Case {
        int r;
        int32_t entry;
    };
    const Case cases[] = {
        {0, 2041352},    {1, 3060822},    {2, 4051353},    {84 * 12, 2042319}, {100 * 12, 2042040},
        {1621, 3060221}, {1631, 1060243}, {2401, 3052034}, {2411, 1052106}};  // 驚蟄 2100 and the last 小寒, of 2100
    for (const Case& c : cases) EXPECT_EQ(SectionalTermTable[c.r], c.entry) << c.r;
}

// Each entry is a real moment in its term's month, and the terms follow each other 29 to 32 days
// apart, so the search over the table is monotone.
TEST(SectionalTermTable, EntriesAreOrderedMomentsInTheirMonths)
{
    int64_t previousMinute = 0;
    for (int r = 0; r < kSectionalTermEntries; ++r) {
        const int32_t entry = SectionalTermTable[r];
        const int month = entry / 1000000, day = entry / 10000 % 100, hour = entry / 100 % 100, minute = entry % 100;
        const int k = r % 12;
        EXPECT_EQ(month, (k + 1) % 12 + 1) << r;
        const int year = 1900 + r / 12 + (month == 1 ? 1 : 0);
        ASSERT_GE(day, 1) << r;
        ASSERT_LE(day, DaysInMonth(year, month)) << r;
        ASSERT_LE(hour, 23) << r;
        ASSERT_LE(minute, 59) << r;
        const int64_t at = int64_t{DateToDayNumber(year, month, day)} * 1440 + hour * 60 + minute;
        if (r > 0) {
            EXPECT_GT(at - previousMinute, 29 * 1440) << r;
            EXPECT_LT(at - previousMinute, 32 * 1440) << r;
        }
        previousMinute = at;
    }
}

// 五虎遁: 甲己 years open their 寅 month with 丙, 乙庚 with 戊, 丙辛 with 庚, 丁壬 with 壬, 戊癸
// with 甲. 五鼠遁: 甲己 days open their 子 hour with 甲, 乙庚 with 丙, 丙辛 with 戊, 丁壬 with 庚,
// 戊癸 with 壬.
TEST(StemTables, TigerMonthAndRatHourStemsFollowTheRhymes)
{
    struct Rule {
        std::u16string_view stems, tiger, rat;
    };
    const Rule rules[] = {
        {u"甲己", u"丙", u"甲"}, {u"乙庚", u"戊", u"丙"}, {u"丙辛", u"庚", u"戊"},
        {u"丁壬", u"壬", u"庚"}, {u"戊癸", u"甲", u"壬"},
    };
    int covered = 0;
    for (const Rule& r : rules)
        for (const char16_t c : r.stems) {
            const auto found = std::find(StemNames.begin(), StemNames.end(), std::u16string_view(&c, 1));
            ASSERT_NE(found, StemNames.end());
            const auto stem = static_cast<std::size_t>(found - StemNames.begin());
            EXPECT_EQ(StemNames[static_cast<std::size_t>(MonthStemStartTable[stem])], r.tiger) << stem;
            EXPECT_EQ(StemNames[static_cast<std::size_t>(RatHourStemTable[stem])], r.rat) << stem;
            ++covered;
        }
    EXPECT_EQ(covered, 10);
}

}  // namespace
}  // namespace twf
