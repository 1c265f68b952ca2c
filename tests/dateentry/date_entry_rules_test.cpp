#include "dateentry/date_entry_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/birth_moment.h"
#include "support/moments.h"

namespace twf {
namespace {

using test::Moment;

using Digits = std::array<int16_t, kDigitListCount>;

// The item texts the ten lists show for a set of selections, "-" for none.
std::u16string ShownDigits(const DateEntryFields& fields)
{
    std::u16string shown;
    for (int list = 0; list < kDigitListCount; ++list) {
        if (list > 0) shown += u' ';
        const int item = fields.digits[static_cast<std::size_t>(list)];
        shown += item < 0
                     ? std::u16string(u"-")
                     : std::u16string(DigitListItems[static_cast<std::size_t>(list)][static_cast<std::size_t>(item)]);
    }
    return shown;
}

std::string Utf8(std::u16string_view text)
{
    // Enough for readable failure messages: ASCII as it is, the rest as code points.
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "U+" + std::to_string(static_cast<int>(c)) + ' ';
    }
    return out;
}

// Selects every digit of a Gregorian or lunar entry the way the user does, list by list.
void Enter(DateEntryState& state, int year, int month, int day, int hour, int minute)
{
    SelectDigit(state, DigitList::Century, year / 100 - 19);
    SelectDigit(state, DigitList::YearTens, year % 100 / 10);
    SelectDigit(state, DigitList::YearUnits, year % 10);
    SelectDigit(state, DigitList::Month, month - 1);
    SelectDigit(state, DigitList::DayTens, day / 10);
    SelectDigit(state, DigitList::DayUnits, day % 10);
    SelectDigit(state, DigitList::HourTens, hour / 10);
    SelectDigit(state, DigitList::HourUnits, hour % 10);
    SelectDigit(state, DigitList::MinuteTens, minute / 10);
    SelectDigit(state, DigitList::MinuteUnits, minute % 10);
}

TEST(DateEntryOpening, SelectsTheDigitsOfTheBirthMomentAndRefreshes)
{
    struct Case {
        SystemTime birth;
        int16_t gender;
        std::u16string_view digits;
        int picker;
        std::array<std::u16string_view, kHeadingCount> headings;
        bool confirm;
    };
    const Case cases[] = {
        {Moment(2003, 12, 24, 10, 5),
         1,
         u"20 0 3 12 2 4 1 0 0 5",
         5,
         {u"新2003年", u"12月", u"24日", u"10時", u"5分"},
         true},
        {Moment(1901, 1, 1, 0, 0), 0, u"19 0 1 1 0 1 0 0 0 0", 0, {u"新1901年", u"1月", u"1日", u"0時", u"0分"}, true},
        {Moment(2034, 12, 31, 23, 59),
         0,
         u"20 3 4 12 3 1 2 3 5 9",
         12,
         {u"新2034年", u"12月", u"31日", u"23時", u"59分"},
         true},
        {Moment(1900, 7, 7, 7, 7), 0, u"19 0 0 7 0 7 0 7 0 7", 4, {u"新1900年", u"7月", u"7日", u"7時", u"7分"}, false},
        // A damaged moment: digits that no list can show stay unselected and the column keeps
        // its bare unit; the entry cannot be confirmed until the user picks them.
        {Moment(2150, 13, 0, 25, 0), 0, u"- 5 0 - 0 0 2 5 0 0", 1, {u"年", u"月", u"0日", u"25時", u"0分"}, false},
        {Moment(1850, 0, 45, 3, 0), 0, u"- 5 0 - - 5 0 3 0 0", 2, {u"年", u"月", u"日", u"3時", u"0分"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.digits));
        const DateEntryState state = OpenDateEntry(c.birth, c.gender);
        EXPECT_EQ(ShownDigits(state.fields), c.digits);
        EXPECT_EQ(state.fields.gender, c.gender);
        EXPECT_EQ(state.fields.lunar, 0);
        EXPECT_EQ(state.fields.leap, 0);
        EXPECT_FALSE(state.leapBoxVisible);
        EXPECT_EQ(state.hourPicker, c.picker);
        for (int h = 0; h < kHeadingCount; ++h)
            EXPECT_EQ(state.headings[static_cast<std::size_t>(h)], c.headings[static_cast<std::size_t>(h)])
                << "heading " << h;
        EXPECT_EQ(state.confirmVisible, c.confirm);
    }
}

TEST(DateEntryOpening, PickerTextOfTheSampleMoment)
{
    const DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
    ASSERT_GE(state.hourPicker, 0);
    EXPECT_EQ(HourPickerItems[static_cast<std::size_t>(state.hourPicker)], u"巳時09:00-10:59");
}

TEST(DateEntryOpening, UnknownGenderOpensAsMale)
{
    EXPECT_EQ(OpenDateEntry(Moment(2003, 12, 24), 7).fields.gender, 0);
    EXPECT_EQ(OpenDateEntry(Moment(2003, 12, 24), -1).fields.gender, 0);
    EXPECT_EQ(OpenDateEntry(Moment(2003, 12, 24), 1).fields.gender, 1);
}

TEST(DateEntryValidation, ConfirmShownOnlyForDatesTheCalendarKnows)
{
    struct Case {
        int year, month, day, hour, minute;
        bool lunar, leap;
        bool valid;
    };
    const Case cases[] = {
        // The year range.
        {1900, 6, 1, 12, 0, false, false, false},
        {1901, 1, 1, 0, 0, false, false, true},
        {2035, 3, 6, 2, 21, false, false, true},
        {2099, 12, 31, 23, 59, false, false, true},
        {1900, 6, 1, 12, 0, true, false, false},
        {2035, 1, 1, 0, 0, true, false, true},
        {2099, 2, 1, 0, 0, true, true, true},  // 2099 has a leap 2nd month
        // Gregorian month lengths and 29 February.
        {2001, 2, 29, 0, 0, false, false, false},
        {2004, 2, 29, 0, 0, false, false, true},
        {2000, 2, 29, 0, 0, false, false, true},
        {2003, 4, 30, 0, 0, false, false, true},
        {2003, 4, 31, 0, 0, false, false, false},
        {2003, 1, 31, 0, 0, false, false, true},
        {2003, 1, 0, 0, 0, false, false, false},
        {2003, 1, 39, 0, 0, false, false, false},
        // Hours beyond the day, by either calendar.
        {2003, 5, 5, 23, 0, false, false, true},
        {2003, 5, 5, 24, 0, false, false, false},
        {2003, 5, 5, 24, 0, true, false, false},
        {2003, 5, 5, 29, 0, false, false, false},
        // Lunar leap months: 2004 has a leap 2nd month, not a leap 3rd.
        {2004, 2, 1, 0, 0, true, true, true},
        {2004, 3, 1, 0, 0, true, true, false},
        {2004, 3, 1, 0, 0, true, false, true},
        {1984, 10, 29, 0, 0, true, true, true},  // leap 10th month of 29 days
        {1984, 10, 30, 0, 0, true, true, false},
        {1984, 12, 30, 0, 0, true, false, true},  // the 30-day 12th month in the last slot of 1984
        {2033, 11, 29, 0, 0, true, true, true},   // leap 11th month of 29 days
        {2033, 11, 30, 0, 0, true, true, false},
        // Lunar month lengths (2000: months 1 and 11 of 30 days, 3 and 12 of 29).
        {2000, 1, 30, 0, 0, true, false, true},
        {2000, 3, 29, 0, 0, true, false, true},
        {2000, 3, 30, 0, 0, true, false, false},
        {2000, 11, 30, 0, 0, true, false, true},
        {2000, 12, 30, 0, 0, true, false, false},
        {2000, 3, 0, 0, 0, true, false, false},
        {2034, 12, 30, 0, 0, true, false, true},  // converts into 2035
        {2099, 12, 30, 0, 0, true, false, true},  // converts into 2100
        {1901, 1, 1, 0, 0, true, false, true},
        // A day that no lunar month has, though Gregorian months do.
        {2000, 1, 31, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute
                                        << (c.lunar ? " lunar" : "") << (c.leap ? " leap" : ""));
        DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
        ClickLunarBox(state, c.lunar);
        ClickLeapBox(state, c.leap);
        Enter(state, c.year, c.month, c.day, c.hour, c.minute);
        const std::optional<EnteredMoment> moment = ComposeEnteredMoment(state.fields);
        ASSERT_TRUE(moment);
        EXPECT_EQ(*moment, (EnteredMoment{static_cast<int16_t>(c.year), static_cast<int16_t>(c.month),
                                          static_cast<int16_t>(c.day), static_cast<int16_t>(c.hour),
                                          static_cast<int16_t>(c.minute)}));
        EXPECT_EQ(state.confirmVisible, c.valid);
        EXPECT_EQ(ConfirmDateEntry(state).has_value(), c.valid);
    }
}

// The year lists stop at 2099; a moment composed past it is refused all the same.
TEST(DateEntryValidation, YearsPastTheListsAreRefused)
{
    for (bool lunar : {false, true}) {
        EXPECT_TRUE(IsValidEntry(EnteredMoment{2099, 1, 1, 0, 0}, lunar, false)) << lunar;
        EXPECT_FALSE(IsValidEntry(EnteredMoment{2100, 1, 1, 0, 0}, lunar, false)) << lunar;
        EXPECT_FALSE(IsValidEntry(EnteredMoment{1900, 6, 1, 0, 0}, lunar, false)) << lunar;
    }
}

TEST(DateEntryValidation, DigitsOutsideTheirListsAreIgnored)
{
    DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
    const DateEntryFields before = state.fields;
    SelectDigit(state, DigitList::Century, 2);
    SelectDigit(state, DigitList::Month, 12);
    SelectDigit(state, DigitList::DayTens, 4);
    SelectDigit(state, DigitList::HourTens, 3);
    SelectDigit(state, DigitList::MinuteTens, 6);
    SelectDigit(state, DigitList::MinuteUnits, -1);
    SelectGender(state, 2);
    EXPECT_EQ(state.fields, before);
    EXPECT_TRUE(state.confirmVisible);
}

TEST(DateEntryValidation, CompletingADamagedMomentEnablesConfirm)
{
    DateEntryState state = OpenDateEntry(Moment(2150, 13, 5, 10, 0), 0);
    EXPECT_FALSE(state.confirmVisible);
    SelectDigit(state, DigitList::Century, 0);
    EXPECT_EQ(state.headings[0], u"新1950年");
    EXPECT_FALSE(state.confirmVisible);
    SelectDigit(state, DigitList::Month, 2);
    EXPECT_EQ(state.headings[1], u"3月");
    EXPECT_TRUE(state.confirmVisible);
}

TEST(DateEntryPicker, FollowsTheHourDigits)
{
    struct Case {
        int hour;
        int item;
        std::u16string_view heading;
    };
    const Case cases[] = {
        {0, 0, u"0時"},    {1, 1, u"1時"},   {2, 1, u"2時"},   {3, 2, u"3時"},    {9, 5, u"9時"},
        {10, 5, u"10時"},  {11, 6, u"11時"}, {12, 6, u"12時"}, {21, 11, u"21時"}, {22, 11, u"22時"},
        {23, 12, u"23時"}, {24, 0, u"24時"}, {25, 1, u"25時"}, {29, 3, u"29時"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
        SelectDigit(state, DigitList::HourTens, c.hour / 10);
        SelectDigit(state, DigitList::HourUnits, c.hour % 10);
        EXPECT_EQ(state.hourPicker, c.item);
        EXPECT_EQ(state.headings[3], c.heading);
    }
}

TEST(DateEntryPicker, ChoosingAnItemSetsTheHourAndKeepsTheMinutes)
{
    struct Case {
        int item;
        std::u16string_view hourDigits;  // tens and units as shown
        std::u16string_view heading;
    };
    const Case cases[] = {
        {12, u"23", u"23時"},  // 夜子
        {0, u"00", u"0時"},    // 早子
        {1, u"01", u"1時"},    // 丑時
        {5, u"09", u"9時"},   {6, u"11", u"11時"}, {11, u"21", u"21時"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 47), 0);
        ChooseHourPickerItem(state, c.item);
        const std::u16string digits = ShownDigits(state.fields);
        // Lists 6 and 7 are the hour digits: "20 0 3 12 2 4 H H 4 7".
        EXPECT_EQ(digits.substr(digits.size() - 7, 3), std::u16string(1, c.hourDigits[0]) + u' ' + c.hourDigits[1]);
        EXPECT_EQ(digits.substr(digits.size() - 3), u"4 7");
        EXPECT_EQ(state.headings[3], c.heading);
        EXPECT_EQ(state.headings[4], u"47分");
        EXPECT_EQ(state.hourPicker, c.item);
        EXPECT_TRUE(state.confirmVisible);
    }
}

TEST(DateEntryPicker, ChoosingAnItemRepairsAnImpossibleHour)
{
    DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
    SelectDigit(state, DigitList::HourTens, 2);
    SelectDigit(state, DigitList::HourUnits, 4);
    EXPECT_FALSE(state.confirmVisible);
    ChooseHourPickerItem(state, 12);
    EXPECT_EQ(state.headings[3], u"23時");
    EXPECT_TRUE(state.confirmVisible);
    ChooseHourPickerItem(state, 13);  // no such item
    EXPECT_EQ(state.headings[3], u"23時");
}

TEST(DateEntryLunarBoxes, HeadingsAndLeapBoxFollowTheBoxes)
{
    DateEntryState state = OpenDateEntry(Moment(2004, 2, 10, 8, 0), 0);
    EXPECT_FALSE(state.leapBoxVisible);
    ClickLeapBox(state, true);  // hidden: no effect
    EXPECT_EQ(state.fields.leap, 0);

    ClickLunarBox(state, true);
    EXPECT_TRUE(state.leapBoxVisible);
    EXPECT_EQ(state.fields.lunar, 1);
    EXPECT_EQ(state.headings[0], u"農2004年");
    EXPECT_EQ(state.headings[1], u"2月");

    ClickLeapBox(state, true);
    EXPECT_EQ(state.fields.leap, 1);
    EXPECT_EQ(state.headings[1], u"閏2月");
    EXPECT_TRUE(state.confirmVisible);

    SelectDigit(state, DigitList::Month, 2);  // leap 3rd month of 2004 does not exist
    EXPECT_EQ(state.headings[1], u"閏3月");
    EXPECT_FALSE(state.confirmVisible);

    ClickLunarBox(state, false);
    EXPECT_FALSE(state.leapBoxVisible);
    EXPECT_EQ(state.fields.lunar, 0);
    EXPECT_EQ(state.fields.leap, 0);
    EXPECT_EQ(state.headings[0], u"新2004年");
    EXPECT_EQ(state.headings[1], u"3月");
    EXPECT_TRUE(state.confirmVisible);

    // Checking the lunar box again does not bring the old leap tick back.
    ClickLunarBox(state, true);
    EXPECT_EQ(state.fields.leap, 0);
    EXPECT_EQ(state.headings[1], u"3月");
}

TEST(DateEntryNotice, NamesTheRegionsOnDaylightSavingTime)
{
    struct Case {
        int year, month, day;
        bool lunar;
        std::u16string_view notice;  // empty: hidden
    };
    const Case cases[] = {
        {1990, 6, 1, false, u"中國夏令"},
        {1980, 6, 1, false, u""},
        // Wartime: China's daylight saving of 1942–1945, Macau on UTC+9 and UTC+10, Hong Kong and
        // Taiwan on Japan's standard time.
        {1942, 6, 1, false, u"中國香港澳門臺灣夏令"},
        {1938, 6, 1, false, u"臺灣夏令"},
        {1955, 6, 1, false, u"香港澳門臺灣夏令"},
        // China kept no daylight saving after 1991.
        {1991, 6, 1, false, u"中國夏令"},
        {1992, 6, 1, false, u""},
        {1993, 7, 1, false, u""},
        // Hong Kong's half hour of winter time in 1941 counts.
        {1941, 11, 1, false, u"中國香港臺灣夏令"},
        // Inclusive bounds.
        {1986, 5, 3, false, u""},
        {1986, 5, 4, false, u"中國夏令"},
        {1986, 9, 14, false, u"中國夏令"},
        {1986, 9, 15, false, u""},
        // A period across the new year, and a day when only some regions had begun.
        {1974, 1, 1, false, u"香港澳門夏令"},
        {1974, 3, 24, false, u"香港澳門夏令"},
        {1974, 6, 1, false, u"香港澳門臺灣夏令"},
        {1960, 4, 1, false, u"香港澳門夏令"},
        {1960, 6, 1, false, u"香港澳門臺灣夏令"},
        {1979, 10, 21, false, u"香港澳門夏令"},
        {1941, 6, 1, false, u"中國臺灣夏令"},  // Hong Kong began on 15 June
        {1941, 6, 15, false, u"中國香港臺灣夏令"},
        {1946, 4, 25, false, u"香港夏令"},
        // By the lunar calendar the notice is that of the converted date: lunar 1990-5-1 is
        // 24 May 1990; lunar 1986-4-1 is 9 May 1986 (Gregorian 1 April had none); lunar
        // 1986-9-10 is 13 October 1986, after the season that Gregorian 10 September was in.
        {1990, 5, 1, true, u"中國夏令"},
        {1986, 4, 1, true, u"中國夏令"},
        {1986, 4, 1, false, u""},
        {1986, 9, 10, true, u""},
        {1986, 9, 10, false, u"中國夏令"},
        // Never for a date that cannot be confirmed, though its number lies inside a period.
        {1955, 6, 31, false, u""},
        {1955, 2, 29, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << (c.lunar ? " lunar" : ""));
        DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
        ClickLunarBox(state, c.lunar);
        Enter(state, c.year, c.month, c.day, 12, 0);
        EXPECT_EQ(state.noticeVisible, !c.notice.empty());
        if (!c.notice.empty()) {
            EXPECT_EQ(state.notice, c.notice) << Utf8(state.notice);
        }
    }
}

TEST(DateEntryNotice, ConvertedDateOfALunarEntry)
{
    // The dates the notice cases above rely on.
    EXPECT_EQ(GregorianDateOfEntry({1990, 5, 1, 0, 0}, true, false), 19900524);
    EXPECT_EQ(GregorianDateOfEntry({1986, 4, 1, 0, 0}, true, false), 19860509);
    EXPECT_EQ(GregorianDateOfEntry({1986, 9, 10, 0, 0}, true, false), 19861013);
    EXPECT_EQ(GregorianDateOfEntry({2004, 1, 1, 0, 0}, true, false), 20040122);
    EXPECT_EQ(GregorianDateOfEntry({2004, 3, 1, 0, 0}, true, true), std::nullopt);
    EXPECT_EQ(GregorianDateOfEntry({1986, 9, 10, 0, 0}, false, false), 19860910);
}

TEST(DateEntryNotice, StartsAsTheTemplateTextAndHidesAgain)
{
    DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
    EXPECT_FALSE(state.noticeVisible);
    EXPECT_EQ(state.notice, u"夏令");
    Enter(state, 1955, 6, 1, 12, 0);
    EXPECT_TRUE(state.noticeVisible);
    SelectDigit(state, DigitList::YearUnits, 6);  // 1956-06-01: Taiwan only from April to September
    EXPECT_EQ(state.notice, u"香港澳門臺灣夏令");
    SelectDigit(state, DigitList::YearTens, 8);  // 1986-06-01
    EXPECT_EQ(state.notice, u"中國夏令");
    SelectDigit(state, DigitList::YearTens, 0);  // 1906-06-01
    EXPECT_FALSE(state.noticeVisible);
}

TEST(DateEntryResult, ConfirmHandsBackTheRawSelections)
{
    DateEntryState state = OpenDateEntry(Moment(2003, 12, 24, 10, 5), 0);
    ClickLunarBox(state, true);
    ClickLeapBox(state, true);
    Enter(state, 2004, 2, 15, 6, 30);
    SelectGender(state, 1);
    const std::optional<DateEntryFields> result = ConfirmDateEntry(state);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->digits, (Digits{1, 0, 4, 1, 1, 5, 0, 6, 3, 0}));
    EXPECT_EQ(result->lunar, 1);
    EXPECT_EQ(result->leap, 1);
    EXPECT_EQ(result->gender, 1);
    EXPECT_EQ(ComposeEnteredMoment(*result), (EnteredMoment{2004, 2, 15, 6, 30}));
}

TEST(DateEntryResult, FieldsBeforeOpeningAreUnselected)
{
    const DateEntryFields fields;
    for (int16_t digit : fields.digits) EXPECT_EQ(digit, kNoSelection);
    EXPECT_EQ(fields.lunar, 0);
    EXPECT_EQ(fields.leap, 0);
    EXPECT_FALSE(ComposeEnteredMoment(fields));
}

TEST(DateEntryTables, ListsAndRegionsAreWellFormed)
{
    const std::size_t counts[kDigitListCount] = {2, 10, 10, 12, 4, 10, 3, 10, 6, 10};
    for (int list = 0; list < kDigitListCount; ++list) {
        SCOPED_TRACE(list);
        const auto items = DigitListItems[static_cast<std::size_t>(list)];
        ASSERT_EQ(items.size(), counts[list]);
        const int first = list == static_cast<int>(DigitList::Century) ? 19
                          : list == static_cast<int>(DigitList::Month) ? 1
                                                                       : 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::u16string expected;
            for (char ch : std::to_string(first + static_cast<int>(i))) expected += static_cast<char16_t>(ch);
            EXPECT_EQ(items[i], expected);
        }
    }
    // The notice's regions in their order, each a zone the database knows.
    const std::u16string_view names[kDaylightSavingRegionCount] = {u"中國", u"香港", u"澳門", u"臺灣"};
    for (int r = 0; r < kDaylightSavingRegionCount; ++r) {
        const DaylightSavingRegion& region = DaylightSavingRegions[static_cast<std::size_t>(r)];
        EXPECT_EQ(region.name, names[r]);
        EXPECT_TRUE(IsKnownTimeZone(region.timeZone)) << region.timeZone;
    }
}

}  // namespace
}  // namespace twf
