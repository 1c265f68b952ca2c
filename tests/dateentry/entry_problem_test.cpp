#include "dateentry/entry_problem.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/lunar_calendar.h"
#include "dateentry/date_entry_rules.h"
#include "support/moments.h"

namespace twf {
namespace {

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

EnteredMoment Entry(int year, int month, int day, int hour = 10, int minute = 30)
{
    return {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
            static_cast<int16_t>(hour), static_cast<int16_t>(minute)};
}

// A problem is found exactly when the rules hide "確定", over every kind of entry the lists can
// make: years at and beyond both ends, every month, days 0 to 39, hours up to 29, by either
// calendar, with and without the leap box.
TEST(EntryProblem, IsFoundExactlyWhenTheEntryIsNotValid)
{
    int invalid = 0, valid = 0;
    for (const int year :
         {1900, kFirstServedYear, 1955, 2004, 2005, 2006, 2023, kLastServedYear, kLastServedYear + 1, 2099}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 0; day <= 39; ++day) {
                for (const int hour : {0, 23, 24, 29}) {
                    for (const bool lunar : {false, true}) {
                        for (const bool leap : {false, true}) {
                            if (leap && !lunar) continue;
                            const EnteredMoment m = Entry(year, month, day, hour, 59);
                            const EntryProblem p = FindEntryProblem(m, lunar, leap);
                            const bool ok = IsValidEntry(m, lunar, leap);
                            ASSERT_EQ(p == EntryProblem::None, ok)
                                << year << "-" << month << "-" << day << " " << hour << " lunar " << lunar << " leap "
                                << leap << " problem " << static_cast<int>(p);
                            EXPECT_EQ(EntryProblemText(m, leap, p).empty(), ok);
                            (ok ? valid : invalid)++;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(valid, 1000);
    EXPECT_GT(invalid, 1000);
}

// The first 29-day lunar month of a year, by its own table.
int ShortLunarMonth(int year)
{
    for (int month = 1; month <= 12; ++month)
        if (LunarMonthLength(year, month, false) == 29) return month;
    return 0;
}

TEST(EntryProblem, SaysWhatIsWrongInAShortLine)
{
    ASSERT_EQ(LeapMonthOf(2004), 2);
    ASSERT_EQ(LeapMonthOf(2005), 0);
    const int shortMonth = ShortLunarMonth(2004);
    ASSERT_NE(shortMonth, 0);
    const std::u16string range = u"年份須在" + Number(kFirstServedYear) + u"至" + Number(kLastServedYear);
    const struct {
        EnteredMoment moment;
        bool lunar, leap;
        EntryProblem problem;
        std::u16string text;
    } cases[] = {
        {Entry(2001, 2, 29), false, false, EntryProblem::NoSuchDay, u"2001年2月只有28日"},
        {Entry(2004, 2, 30), false, false, EntryProblem::NoSuchDay, u"2004年2月只有29日"},
        {Entry(1990, 4, 31), false, false, EntryProblem::NoSuchDay, u"1990年4月只有30日"},
        {Entry(1990, 4, 0), false, false, EntryProblem::DayZero, u"沒有0日"},
        {Entry(1990, 4, 3, 24), false, false, EntryProblem::NoSuchHour, u"沒有24時"},
        {Entry(1990, 4, 3, 29), true, false, EntryProblem::NoSuchHour, u"沒有29時"},
        {Entry(kFirstServedYear - 1, 6, 1), false, false, EntryProblem::YearOutsideRange, range},
        {Entry(kLastServedYear + 1, 6, 1), true, false, EntryProblem::YearOutsideRange, range},
        {Entry(2004, 3, 1), true, true, EntryProblem::NoSuchLeapMonth, u"2004年只有閏2月"},
        {Entry(2005, 3, 1), true, true, EntryProblem::NoSuchLeapMonth, u"2005年沒有閏月"},
        {Entry(2004, shortMonth, 30), true, false, EntryProblem::NoSuchLunarDay,
         u"農曆" + Number(shortMonth) + u"月只有29日"},
        {Entry(2004, 2, 35), true, true, EntryProblem::NoSuchLunarDay,
         u"閏2月只有" + Number(LunarMonthLength(2004, 2, true).value_or(0)) + u"日"},
        // The checks go in order: the year before the hour, the hour before the day.
        {Entry(1800, 2, 30, 25), false, false, EntryProblem::YearOutsideRange, range},
        {Entry(2001, 2, 30, 25), false, false, EntryProblem::NoSuchHour, u"沒有25時"},
    };
    for (const auto& c : cases) {
        const EntryProblem p = FindEntryProblem(c.moment, c.lunar, c.leap);
        EXPECT_EQ(p, c.problem) << c.moment.year << "-" << c.moment.month << "-" << c.moment.day;
        EXPECT_EQ(EntryProblemText(c.moment, c.leap, p), c.text)
            << c.moment.year << "-" << c.moment.month << "-" << c.moment.day;
        // Short: at most ten characters' room in the dialog (a digit takes half a character).
        int halfWidths = 0;
        for (const char16_t ch : c.text) halfWidths += ch < 0x80 ? 1 : 2;
        EXPECT_LE(halfWidths, 19) << c.moment.year;
    }
}

// The dialog's state carries the reason while "確定" is hidden, and nothing while it is shown.
TEST(EntryProblem, TheDialogStateGivesTheReasonOnlyWhileConfirmIsHidden)
{
    DateEntryState state = OpenDateEntry(test::Moment(2001, 2, 28, 10, 5), 0);
    EXPECT_TRUE(state.confirmVisible);
    EXPECT_EQ(state.confirmHiddenReason, u"");
    SelectDigit(state, DigitList::DayUnits, 9);  // 29 February 2001
    EXPECT_FALSE(state.confirmVisible);
    EXPECT_EQ(state.confirmHiddenReason, u"2001年2月只有28日");
    SelectDigit(state, DigitList::YearUnits, 4);  // 2004 has it
    EXPECT_TRUE(state.confirmVisible);
    EXPECT_EQ(state.confirmHiddenReason, u"");
    ClickLunarBox(state, true);
    ClickLeapBox(state, true);
    SelectDigit(state, DigitList::Month, 2);  // 閏3月 of 2004
    SelectDigit(state, DigitList::DayUnits, 1);
    EXPECT_FALSE(state.confirmVisible);
    EXPECT_EQ(state.confirmHiddenReason, u"2004年只有閏2月");
    ClickLunarBox(state, false);  // clears the leap box: 3 月 21 日 is a Gregorian date
    EXPECT_TRUE(state.confirmVisible);
    EXPECT_EQ(state.confirmHiddenReason, u"");

    // A moment the lists cannot show opens with a list unselected.
    DateEntryState damaged = OpenDateEntry(test::Moment(2004, 0, 1, 10, 5), 0);
    EXPECT_FALSE(damaged.confirmVisible);
    EXPECT_EQ(damaged.confirmHiddenReason, u"請選齊年月日時分");
}

}  // namespace
}  // namespace twf
