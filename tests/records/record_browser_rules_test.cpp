#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/messages.h"
#include "platform/utf8.h"
#include "records/record_browser_rules.h"
#include "support/moments.h"
#include "support/record_store_helpers.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;
using test::Moment;

PersonRecord Person(std::u16string name, int year = 1990, int month = 5, int day = 17, int hour = 8, int minute = 45)
{
    PersonRecord r;
    r.birthYear = static_cast<int16_t>(year);
    r.birthMonth = static_cast<int16_t>(month);
    r.birthDay = static_cast<int16_t>(day);
    r.birthHour = static_cast<int16_t>(hour);
    r.birthMinute = static_cast<int16_t>(minute);
    r.name = std::move(name);
    return r;
}

const int kButtons[] = {kIdAdd,         kIdChange,        kIdDelete,        kIdSearch,        kIdClose,
                        kIdShowChart,   kIdConfirmAdd,    kIdAbandonAdd,    kIdConfirmChange, kIdAbandonChange,
                        kIdImportChart, kIdConfirmDelete, kIdAbandonDelete, kIdSearchOn,      kIdAbandonSearch,
                        kIdSearchEdit,  kIdSearchName,    kIdSearchContact, kIdSearchMemo};

class RecordBrowserRulesTest : public ::testing::Test {
protected:
    test::TempHome home;
    RecordingMessageBox messages;
    RecordStore store{messages};
    ChartInput chart{Moment(1975, 11, 2, 14, 5), 1, 2, 1};
    int32_t recordIndex = 0;
    RecordHandover handover;

    void Seed(const std::vector<PersonRecord>& people) { test::SeedStore(people); }

    PersonRecord Stored(int position) { return test::StoredRecord(position); }

    std::set<int> VisibleButtons(const RecordBrowserRules& rules)
    {
        std::set<int> shown;
        for (int id : kButtons)
            if (rules.IsVisible(id)) shown.insert(id);
        return shown;
    }
};

TEST_F(RecordBrowserRulesTest, StartShowsTheInitialRecordOfANewStore)
{
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    const RecordLabels want{u"新曆2003年", u"1月",  u"1日",  u"0時",  u"0分",    u"天盤",
                            u"農曆2002年", u"11月", u"29日", u"子時", u"男 肖馬"};
    EXPECT_EQ(rules.Labels(), want);
    EXPECT_EQ(rules.Counter(), u"1/1");
    EXPECT_EQ(rules.Edits().name, u"預設");
    EXPECT_EQ(rules.Edits().contact, u"香港");
    EXPECT_TRUE(rules.Edits().memo.starts_with(u"備註欄:\r\n"));
    EXPECT_FALSE(rules.Edits().compoundSurname);
    EXPECT_EQ(rules.RowCount(), 1);
    EXPECT_EQ(rules.RowText(0), u"預設");
    EXPECT_EQ(rules.RowText(1), u"");
    EXPECT_EQ(rules.SelectedRow(), 0);
    EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    EXPECT_TRUE(rules.ListEnabled());
    EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::List);
    EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::None);
    EXPECT_EQ(rules.SearchField(), RecordField::Name);
    EXPECT_EQ(rules.SearchText(), u"");
    EXPECT_EQ(handover.moment, Moment(2003, 1, 1, 0, 0));
    EXPECT_EQ(handover.name, u"預設");
    EXPECT_EQ(handover.gender, 0);
    EXPECT_EQ(handover.boardMode, 0);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordBrowserRulesTest, StartBringsTheKeptPositionIntoTheStore)
{
    Seed({Person(u"一"), Person(u"二")});
    struct Case {
        int32_t kept, shown;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{1000000, 2}, Case{-7, 0}}) {
        recordIndex = c.kept;
        RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
        rules.Start();
        EXPECT_EQ(recordIndex, c.shown) << c.kept;
        EXPECT_EQ(rules.SelectedRow(), c.shown) << c.kept;
        EXPECT_EQ(rules.Counter(), std::u16string(1, char16_t(u'1' + c.shown)) + u"/3") << c.kept;
    }
}

TEST_F(RecordBrowserRulesTest, EachModeShowsItsOwnButtons)
{
    Seed({Person(u"一")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    using Ids = std::set<int>;
    const Ids browsing{kIdAdd, kIdChange, kIdDelete, kIdSearch, kIdClose, kIdShowChart};
    EXPECT_EQ(VisibleButtons(rules), browsing);

    struct Case {
        void (RecordBrowserRules::*begin)();
        void (RecordBrowserRules::*abandon)();
        BrowserMode mode;
        Ids shown;
    };
    const Case cases[] = {
        {&RecordBrowserRules::BeginAdd,
         &RecordBrowserRules::AbandonAdd,
         BrowserMode::Adding,
         {kIdConfirmAdd, kIdAbandonAdd}},
        {&RecordBrowserRules::BeginChange,
         &RecordBrowserRules::AbandonChange,
         BrowserMode::Changing,
         {kIdConfirmChange, kIdAbandonChange, kIdImportChart}},
        {&RecordBrowserRules::BeginDelete,
         &RecordBrowserRules::AbandonDelete,
         BrowserMode::Deleting,
         {kIdConfirmDelete, kIdAbandonDelete}},
        {&RecordBrowserRules::BeginSearch,
         &RecordBrowserRules::AbandonSearch,
         BrowserMode::Searching,
         {kIdSearchOn, kIdAbandonSearch, kIdSearchEdit, kIdSearchName, kIdSearchContact, kIdSearchMemo}},
    };
    for (const Case& c : cases) {
        rules.TakeFocusRequest();
        (rules.*c.begin)();
        EXPECT_EQ(rules.Mode(), c.mode);
        EXPECT_EQ(VisibleButtons(rules), c.shown);
        EXPECT_FALSE(rules.ListEnabled());
        EXPECT_TRUE(rules.IsVisible(kIdNameEdit) && rules.IsVisible(kIdList) && rules.IsVisible(kIdCounter));
        // Another mode's button does nothing here.
        rules.BeginAdd();
        rules.BeginSearch();
        EXPECT_EQ(rules.Mode(), c.mode);
        (rules.*c.abandon)();
        EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
        EXPECT_EQ(VisibleButtons(rules), browsing);
        EXPECT_TRUE(rules.ListEnabled());
        EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::List);
    }
    rules.BeginSearch();
    EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::SearchEdit);
}

TEST_F(RecordBrowserRulesTest, LabelsOfABirthMoment)
{
    struct Case {
        BirthMoment moment;
        int gender, board;
        RecordLabels want;
    };
    const Case cases[] = {
        // After 立春 at 23:19 the pillar year is 甲子; before it still 癸亥.
        {{1984, 2, 4, 23, 30},
         0,
         0,
         {u"新曆1984年", u"2月", u"4日", u"23時", u"30分", u"天盤", u"農曆1984年", u"1月", u"3日", u"子時",
          u"男 肖鼠"}},
        {{1984, 2, 4, 23, 0},
         1,
         1,
         {u"新曆1984年", u"2月", u"4日", u"23時", u"0分", u"地盤", u"農曆1984年", u"1月", u"3日", u"子時", u"女 肖豬"}},
        // 23:30 is 子時, and the lunar date is that of the same calendar day.
        {{2000, 3, 15, 23, 30},
         0,
         2,
         {u"新曆2000年", u"3月", u"15日", u"23時", u"30分", u"人盤", u"農曆2000年", u"2月", u"10日", u"子時",
          u"男 肖龍"}},
        {{2000, 3, 15, 12, 0},
         0,
         2,
         {u"新曆2000年", u"3月", u"15日", u"12時", u"0分", u"人盤", u"農曆2000年", u"2月", u"10日", u"午時",
          u"男 肖龍"}},
        {{2020, 5, 23, 9, 5},
         1,
         0,
         {u"新曆2020年", u"5月", u"23日", u"9時", u"5分", u"天盤", u"農曆2020年", u"閏4月", u"1日", u"巳時",
          u"女 肖鼠"}},
        // The last years of the tables: 2099 whole; past 驚蟄 2100 the lunar date without the animal,
        // which follows the sectional terms.
        {{2099, 12, 31, 12, 0},
         0,
         0,
         {u"新曆2099年", u"12月", u"31日", u"12時", u"0分", u"天盤", u"農曆2099年", u"11月", u"20日", u"午時",
          u"男 肖羊"}},
        {{2100, 6, 1, 12, 0},
         1,
         0,
         {u"新曆2100年", u"6月", u"1日", u"12時", u"0分", u"天盤", u"農曆2100年", u"4月", u"24日", u"午時", u"女"}},
        {{2101, 1, 1, 12, 0},
         0,
         0,
         {u"新曆2101年", u"1月", u"1日", u"12時", u"0分", u"天盤", u"", u"", u"", u"", u"男"}},
        // Moments the calendar cannot convert: the Gregorian part as stored, no lunar part.
        {{1850, 6, 1, 10, 0},
         0,
         0,
         {u"新曆1850年", u"6月", u"1日", u"10時", u"0分", u"天盤", u"", u"", u"", u"", u"男"}},
        {{1990, 13, 40, -1, 75},
         1,
         0,
         {u"新曆1990年", u"13月", u"40日", u"-1時", u"75分", u"天盤", u"", u"", u"", u"", u"女"}},
        {{1990, 2, 30, 1, 0},
         0,
         0,
         {u"新曆1990年", u"2月", u"30日", u"1時", u"0分", u"天盤", u"", u"", u"", u"", u"男"}},
        // A board mode or gender outside its range shows nothing or 男, never garbage.
        {{1990, 5, 17, 8, 45},
         7,
         -3,
         {u"新曆1990年", u"5月", u"17日", u"8時", u"45分", u"", u"農曆1990年", u"4月", u"23日", u"辰時", u"男 肖馬"}},
    };
    for (const Case& c : cases) {
        const RecordLabels got = MomentLabels(c.moment, c.gender, c.board);
        for (int id : {kIdGregorianYear, kIdGregorianMonth, kIdGregorianDay, kIdHour, kIdMinute, kIdBoardMode,
                       kIdLunarYear, kIdLunarMonth, kIdLunarDay, kIdHourBranch, kIdGenderZodiac})
            EXPECT_TRUE(got.Text(id) == c.want.Text(id))
                << c.moment.year << "-" << c.moment.month << "-" << c.moment.day << " " << c.moment.hour << ":"
                << c.moment.minute << " label " << id;
    }
}

TEST_F(RecordBrowserRulesTest, RecordWithoutBirthDateShowsUndatedAndHandsOverYearZero)
{
    PersonRecord undated = Person(u"無日期", 0);
    undated.gender = 1;
    undated.boardMode = 2;
    undated.flags = 1;
    PersonRecord negative = Person(u"負年", -5);
    Seed({Person(u"有日期", 1990), undated, negative});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.SelectRow(1);
    ASSERT_EQ(handover.boardMode, 0);
    rules.SelectRow(2);
    EXPECT_EQ(rules.Labels(), (RecordLabels{u"未輸入日期", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"女"}));
    EXPECT_EQ(rules.Counter(), u"3/4");
    EXPECT_EQ(handover.moment.year, 0);
    EXPECT_FALSE(handover.HasMoment());
    EXPECT_EQ(handover.name, u"無日期");
    EXPECT_EQ(handover.gender, 1);
    EXPECT_EQ(handover.compoundSurname, 1);
    EXPECT_EQ(handover.boardMode, 0);  // an undated record does not hand over its board mode
    EXPECT_TRUE(rules.Edits().compoundSurname);

    rules.SelectRow(3);
    EXPECT_EQ(rules.Labels().gregorianYear, u"未輸入日期");
    EXPECT_FALSE(handover.HasMoment());
}

TEST_F(RecordBrowserRulesTest, RecordWithImpossibleFieldsIsShownButNotHandedOver)
{
    PersonRecord broken = Person(u"壞", 1990, 14, 3, 30, 0);
    broken.boardMode = 9;
    Seed({broken});
    recordIndex = 1;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    EXPECT_EQ(rules.Labels().gregorianMonth, u"14月");
    EXPECT_EQ(rules.Labels().lunarYear, u"");
    EXPECT_FALSE(handover.HasMoment());
    EXPECT_EQ(handover.name, u"壞");
}

TEST_F(RecordBrowserRulesTest, SelectingARowShowsItAndKeepsItsPosition)
{
    PersonRecord third = Person(u"李四", 1984, 2, 4, 23, 30);
    third.flags = 0x8001;
    third.contact = u"九龍";
    third.memo = u"一\r\n二";
    third.boardMode = 1;
    third.gender = 1;
    Seed({Person(u"王一"), third});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.SelectRow(2);
    EXPECT_EQ(recordIndex, 2);
    EXPECT_EQ(rules.Counter(), u"3/3");
    EXPECT_EQ(rules.Edits(), (BrowserEdits{u"李四", u"九龍", u"一\r\n二", true}));
    EXPECT_EQ(rules.Labels().genderZodiac, u"女 肖鼠");
    EXPECT_EQ(rules.Labels().boardMode, u"地盤");
    EXPECT_EQ(handover.moment, Moment(1984, 2, 4, 23, 30));
    EXPECT_EQ(handover.boardMode, 1);
    EXPECT_EQ(handover.gender, 1);
    EXPECT_EQ(handover.compoundSurname, 1);

    // The next run of the dialog starts on the same record.
    RecordingMessageBox m;
    RecordStore again(m);
    RecordBrowserRules next(again, m, chart, recordIndex, handover);
    next.Start();
    EXPECT_EQ(next.SelectedRow(), 2);
    EXPECT_EQ(next.Edits().name, u"李四");
}

TEST_F(RecordBrowserRulesTest, AddingMakesTheRecordFromTheChartOnScreen)
{
    Seed({Person(u"王一")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.BeginAdd();
    // The labels show the chart's moment (1975-11-02 14:05, 女, 人盤) while adding.
    EXPECT_EQ(rules.Labels(), MomentLabels({1975, 11, 2, 14, 5}, 1, 2));
    EXPECT_EQ(rules.Labels().genderZodiac, u"女 肖兔");
    EXPECT_TRUE(rules.Edits().compoundSurname);
    EXPECT_EQ(rules.Edits().name, u"預設");  // the edits keep their texts for editing

    rules.SetEdits({u"歐陽\U00020000修", u"電話 123", u"第一行\r\n第二行", false});
    rules.ConfirmAdd();
    EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::List);
    EXPECT_EQ(recordIndex, 2);
    EXPECT_EQ(rules.RowCount(), 3);
    EXPECT_EQ(rules.SelectedRow(), 2);
    EXPECT_EQ(rules.Counter(), u"3/3");
    EXPECT_EQ(rules.RowText(2), u"歐陽\U00020000修");

    PersonRecord want;
    want.boardMode = 2;
    want.birthYear = 1975;
    want.birthMonth = 11;
    want.birthDay = 2;
    want.birthHour = 14;
    want.birthMinute = 5;
    want.gender = 1;
    want.flags = 0;
    want.name = u"歐陽\U00020000修";
    want.contact = u"電話 123";
    want.memo = u"第一行\r\n第二行";
    EXPECT_EQ(Stored(2), want);
    EXPECT_EQ(handover.moment, Moment(1975, 11, 2, 14, 5));
    EXPECT_EQ(messages.Count(), 0u);

    rules.BeginAdd();
    rules.SetEdits({u"複", u"", u"", true});
    rules.ConfirmAdd();
    EXPECT_EQ(Stored(3).flags, 1);
}

// A record keeps the birthplace and correction of the chart it was made from and hands them back;
// one without them, or whose zone this machine does not know, hands over none.
// The lunar part shows what the chart will: the moment cast at the birthplace under the record's
// correction, and under 夜子換日 the next day's lunar date from 23:00.
TEST_F(RecordBrowserRulesTest, LunarLabelsFollowTheCorrectionAndTheZiHourRule)
{
    BirthPlace beijing;
    beijing.name.assign(u"北京");
    beijing.longitude = 116.40;
    beijing.timeZone.assign("Asia/Shanghai");
    BirthPlace urumqi;
    urumqi.name.assign(u"烏魯木齊");
    urumqi.longitude = 87.60;
    urumqi.timeZone.assign("Asia/Shanghai");
    struct Case {
        BirthMoment moment;
        MomentReading reading;
        std::u16string_view lunarYear, lunarMonth, lunarDay, hour, genderZodiac;
    };
    using enum BirthCorrection;
    using enum ZiHourRule;
    const Case cases[] = {
        // 10:00 on the clock under daylight saving: 08:48 true solar time, 辰 not 巳.
        {{1988, 6, 1, 10, 0}, {beijing, TrueSolarTime, SameDay}, u"農曆1988年", u"4月", u"17日", u"辰時", u"男 肖龍"},
        {{1988, 6, 1, 10, 0}, {beijing, DaylightSaving, SameDay}, u"農曆1988年", u"4月", u"17日", u"巳時", u"男 肖龍"},
        {{1988, 6, 1, 10, 0}, {beijing, None, SameDay}, u"農曆1988年", u"4月", u"17日", u"巳時", u"男 肖龍"},
        // 22:00 in Ürümqi is 19:37 by the sun, before 立春 (20:40): still the year of the rabbit.
        {{2000, 2, 4, 22, 0}, {urumqi, TrueSolarTime, SameDay}, u"農曆1999年", u"12月", u"29日", u"戌時", u"男 肖兔"},
        {{2000, 2, 4, 22, 0}, {}, u"農曆1999年", u"12月", u"29日", u"亥時", u"男 肖龍"},
        // The eve of lunar new year 2001 at 23:30: under 夜子換日 its first day (the animal follows
        // 立春, not the lunar year).
        {{2001, 1, 23, 23, 30}, {{}, None, NextDay}, u"農曆2001年", u"1月", u"1日", u"子時", u"男 肖龍"},
        {{2001, 1, 23, 23, 30}, {{}, None, SameDay}, u"農曆2000年", u"12月", u"29日", u"子時", u"男 肖龍"},
        {{2001, 1, 23, 22, 30}, {{}, None, NextDay}, u"農曆2000年", u"12月", u"29日", u"亥時", u"男 肖龍"},
        // A correction whose zone the database lacks reads the clock time.
        {{1988, 6, 1, 10, 0},
         {[] {
              BirthPlace p;
              p.timeZone.assign("Asia/Atlantis");
              return p;
          }(),
          TrueSolarTime, SameDay},
         u"農曆1988年",
         u"4月",
         u"17日",
         u"巳時",
         u"男 肖龍"},
    };
    for (const Case& c : cases) {
        const RecordLabels got = MomentLabels(c.moment, 0, 0, c.reading);
        const std::string at = std::to_string(c.moment.year) + "-" + std::to_string(c.moment.day) + " " +
                               std::to_string(c.moment.hour) + " correction " +
                               std::to_string(static_cast<int>(c.reading.correction));
        EXPECT_TRUE(got.lunarYear == c.lunarYear) << at;
        EXPECT_TRUE(got.lunarMonth == c.lunarMonth) << at;
        EXPECT_TRUE(got.lunarDay == c.lunarDay) << at;
        EXPECT_TRUE(got.hourBranch == c.hour) << at;
        EXPECT_TRUE(got.genderZodiac == c.genderZodiac) << at;
    }

    // The browser reads each record's own place and correction, and the chart's 夜子 rule.
    PersonRecord corrected = Person(u"北", 1988, 6, 1, 10, 0);
    corrected.birthPlace = u"北京|116.4|39.9|Asia/Shanghai";
    corrected.birthCorrection = 2;
    Seed({corrected, Person(u"夜", 2001, 1, 23, 23, 30)});
    chart.ziHourRule = ZiHourRule::NextDay;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.SelectRow(1);
    EXPECT_TRUE(rules.Labels().hourBranch == u"辰時");
    rules.SelectRow(2);
    EXPECT_TRUE(rules.Labels().lunarDay == u"1日");
    EXPECT_TRUE(rules.Labels().lunarYear == u"農曆2001年");
}

TEST_F(RecordBrowserRulesTest, RecordsCarryTheChartsBirthplaceAndCorrection)
{
    PersonRecord old = Person(u"舊");
    old.birthCorrection = 2;  // a correction without a place is not handed over
    PersonRecord elsewhere = Person(u"遠");
    elsewhere.birthPlace = u"某地|10|10|Zone/Unknown_Here";
    elsewhere.birthCorrection = 1;
    Seed({old, elsewhere});
    chart.birthPlace.name.assign(u"北京");
    chart.birthPlace.longitude = 116.41;
    chart.birthPlace.latitude = 39.9;
    chart.birthPlace.timeZone.assign("Asia/Shanghai");
    chart.birthCorrection = BirthCorrection::TrueSolarTime;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.BeginAdd();
    rules.SetEdits({u"新", u"", u"", false});
    rules.ConfirmAdd();
    EXPECT_EQ(Stored(3).birthPlace, u"北京|116.41|39.9|Asia/Shanghai");
    EXPECT_EQ(Stored(3).birthCorrection, 2);
    EXPECT_EQ(handover.birthPlace, chart.birthPlace);
    EXPECT_EQ(handover.birthCorrection, BirthCorrection::TrueSolarTime);

    for (int row : {0, 1, 2}) {
        rules.SelectRow(row);
        EXPECT_FALSE(handover.birthPlace.IsSet()) << row;
        EXPECT_EQ(handover.birthCorrection, BirthCorrection::None) << row;
    }
    // Changing the unreadable record without importing the chart keeps its place as stored;
    // importing the chart takes the chart's.
    rules.SelectRow(2);
    rules.BeginChange();
    rules.ConfirmChange();
    EXPECT_EQ(Stored(2).birthPlace, elsewhere.birthPlace);
    EXPECT_EQ(Stored(2).birthCorrection, 1);
}

TEST_F(RecordBrowserRulesTest, AbandoningAnAddShowsTheRecordAgain)
{
    Seed({Person(u"王一")});
    recordIndex = 1;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    const RecordLabels shown = rules.Labels();
    rules.BeginAdd();
    rules.SetEdits({u"typed", u"typed", u"typed", true});
    rules.AbandonAdd();
    EXPECT_EQ(rules.Labels(), shown);
    EXPECT_EQ(rules.Edits().name, u"王一");
    EXPECT_EQ(rules.RowCount(), 2);
}

TEST_F(RecordBrowserRulesTest, ChangingKeepsBirthDataReservedAndOtherFlagBitsUnlessImporting)
{
    PersonRecord odd = Person(u"舊名", 1960, 7, 8, 9, 10);
    odd.gender = 0;
    odd.boardMode = 1;
    odd.reserved108 = 7;
    odd.reserved109 = -8;
    odd.reserved110 = 9;
    odd.reserved111 = -10;
    odd.reserved113 = 0xFFFF;
    odd.flags = 0xF0F0;
    Seed({odd, Person(u"後面")});

    struct Case {
        bool import;
        bool box;
        PersonRecord want;
    };
    PersonRecord kept = odd;
    kept.name = u"新名";
    kept.contact = u"新聯絡";
    kept.memo = u"新備註";
    kept.flags = 0xF0F1;
    PersonRecord imported = kept;
    imported.birthYear = 1975;
    imported.birthMonth = 11;
    imported.birthDay = 2;
    imported.birthHour = 14;
    imported.birthMinute = 5;
    imported.gender = 1;
    imported.boardMode = 2;
    imported.flags = 0xF0F1;  // bit 0 from the chart's compound-surname flag, not the box
    const Case cases[] = {{false, true, kept}, {true, false, imported}};
    for (const Case& c : cases) {
        recordIndex = 1;
        RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
        rules.Start();
        rules.BeginChange();
        EXPECT_FALSE(rules.ImportChart());
        rules.SetEdits({u"新名", u"新聯絡", u"新備註", c.box});
        rules.SetImportChart(c.import);
        rules.ConfirmChange();
        EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
        EXPECT_EQ(recordIndex, 1);
        EXPECT_EQ(Stored(1), c.want) << "import " << c.import;
        EXPECT_EQ(Stored(2).name, u"後面");
        EXPECT_EQ(rules.RowCount(), 3);
        EXPECT_EQ(rules.Edits().name, u"新名");
        EXPECT_EQ(handover.moment.year, c.want.birthYear);
        // Put the original back for the next case.
        RecordingMessageBox m;
        RecordStore s(m);
        ASSERT_TRUE(s.OpenOrCreateStore());
        ASSERT_TRUE(s.ReadRecordAt(1));
        ASSERT_TRUE(s.ReplaceRecord(odd));
    }
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordBrowserRulesTest, AbandoningAChangeKeepsWhatWasTyped)
{
    Seed({Person(u"王一")});
    recordIndex = 1;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.BeginChange();
    rules.SetEdits({u"打了一半", u"x", u"y", true});
    rules.AbandonChange();
    EXPECT_EQ(rules.Edits(), (BrowserEdits{u"打了一半", u"x", u"y", true}));
    EXPECT_EQ(Stored(1).name, u"王一");
}

TEST_F(RecordBrowserRulesTest, ChangingARecordAnotherCopyDeletedReportsAndWritesNothing)
{
    Seed({Person(u"一"), Person(u"二")});
    recordIndex = 2;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    {
        RecordingMessageBox m;
        RecordStore other(m);
        ASSERT_TRUE(other.OpenOrCreateStore());
        ASSERT_TRUE(other.DeleteRecordAt(2));
    }
    rules.BeginChange();
    rules.SetEdits({u"改", u"", u"", false});
    rules.ConfirmChange();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kDatabaseErrorMessage);
    EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    EXPECT_EQ(rules.RowCount(), 2);
    EXPECT_EQ(Stored(1).name, u"一");
    EXPECT_EQ(rules.Edits().name, u"改");
}

TEST_F(RecordBrowserRulesTest, WithOneRecordNothingCanBeDeleted)
{
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    rules.BeginDelete();
    EXPECT_FALSE(rules.IsVisible(kIdConfirmDelete));
    EXPECT_TRUE(rules.IsVisible(kIdAbandonDelete));
    rules.ConfirmDelete();
    EXPECT_EQ(rules.Mode(), BrowserMode::Deleting);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordBrowserRulesTest, DeletingShowsTheNextRecordOrTheOneBeforeTheLast)
{
    Seed({Person(u"一"), Person(u"二"), Person(u"三")});
    struct Case {
        int32_t at;
        int32_t after;
        std::u16string shown;
        std::u16string counter;
    };
    const Case cases[] = {{1, 1, u"二", u"2/3"}, {2, 1, u"二", u"2/2"}, {0, 0, u"二", u"1/1"}};
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    for (const Case& c : cases) {
        rules.SelectRow(c.at);
        rules.BeginDelete();
        ASSERT_TRUE(rules.IsVisible(kIdConfirmDelete));
        rules.ConfirmDelete();
        EXPECT_EQ(recordIndex, c.after);
        EXPECT_EQ(rules.Edits().name, c.shown);
        EXPECT_EQ(rules.Counter(), c.counter);
        EXPECT_EQ(rules.SelectedRow(), c.after);
        EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    }
    EXPECT_EQ(rules.RowCount(), 1);
    rules.BeginDelete();
    EXPECT_FALSE(rules.IsVisible(kIdConfirmDelete));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordBrowserRulesTest, SearchingGoesForwardAndRoundTheStore)
{
    PersonRecord withMemo = Person(u"李");
    withMemo.memo = u"50% off";
    withMemo.contact = u"o'neil";
    Seed({Person(u"王一"), withMemo, Person(u"王三"), Person(u"趙")});
    // Positions: 0 預設, 1 王一, 2 李, 3 王三, 4 趙.
    recordIndex = 4;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    struct Case {
        std::u16string text;
        RecordField field;
        std::optional<int32_t> found;  // none: stays in searching mode
    };
    const Case cases[] = {
        {u"王", RecordField::Name, 1},  // from the last record round to the first match
        {u"王", RecordField::Name, 3},          {u"王", RecordField::Name, 1},
        {u"", RecordField::Name, std::nullopt}, {u"錢", RecordField::Name, std::nullopt},
        {u"%", RecordField::Memo, 2},           {u"%", RecordField::Name, std::nullopt},
        {u"'", RecordField::Contact, 2},  // the only match is the record shown: found again
        {u"香港", RecordField::Contact, 0},     {u"_", RecordField::Contact, std::nullopt},
    };
    for (const Case& c : cases) {
        const int32_t before = recordIndex;
        rules.BeginSearch();
        rules.SetSearch(c.text, c.field);
        const bool found = rules.SearchOn();
        EXPECT_EQ(found, c.found.has_value()) << "search from " << before;
        if (c.found) {
            EXPECT_EQ(recordIndex, *c.found) << "search from " << before;
            EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
            EXPECT_EQ(rules.SelectedRow(), *c.found);
            EXPECT_EQ(rules.Edits().name, Stored(*c.found).name);
        } else {
            EXPECT_EQ(recordIndex, before);
            EXPECT_EQ(rules.Mode(), BrowserMode::Searching);
            EXPECT_TRUE(rules.IsVisible(kIdSearchOn));
            rules.AbandonSearch();
        }
    }
}

// A name, contact or memo typed in one script is found by a search typed in the other; the texts
// themselves are shown as typed.
TEST_F(RecordBrowserRulesTest, SearchingFindsATextInEitherScript)
{
    PersonRecord simplified = Person(u"张国荣");
    simplified.contact = u"香港湾仔";
    PersonRecord traditional = Person(u"鄧麗君");
    traditional.memo = u"臺灣雲林";
    Seed({simplified, traditional, Person(u"王")});
    // Positions: 0 預設, 1 张国荣, 2 鄧麗君, 3 王.
    recordIndex = 3;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    struct Case {
        std::u16string text;
        RecordField field;
        int32_t found;
    };
    const Case cases[] = {
        {u"張國榮", RecordField::Name, 1},  {u"邓丽君", RecordField::Name, 2}, {u"國", RecordField::Name, 1},
        {u"灣仔", RecordField::Contact, 1}, {u"台湾", RecordField::Memo, 2},   {u"鄧", RecordField::Name, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        rules.BeginSearch();
        rules.SetSearch(c.text, c.field);
        ASSERT_TRUE(rules.SearchOn());
        EXPECT_EQ(recordIndex, c.found);
        EXPECT_EQ(rules.Edits().name, Stored(c.found).name);  // as typed, never converted
    }
    rules.BeginSearch();
    rules.SetSearch(u"张國榮x", RecordField::Name);
    EXPECT_FALSE(rules.SearchOn());
}

// A file that is not a store: the user is told at once, the counter says there is nothing, the
// buttons that need the store are off, and the file is left byte for byte.
TEST_F(RecordBrowserRulesTest, StoreThatCannotBeOpenedIsSaidAtOnceAndCountsNothing)
{
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    fs::create_directories(file.parent_path());
    const std::string junk(5000, '\x5A');
    {
        std::ofstream out(file, std::ios::binary);
        out << junk;
    }
    recordIndex = 3;
    handover.moment = Moment(1999, 9, 9, 9, 9);
    handover.name = u"上次";
    handover.gender = 1;
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0),
              u"紀錄檔不是本程式的紀錄檔，沒有開啟：\n" + file.u16string() + u"\n檔案保持原狀，沒有任何改動。");
    EXPECT_EQ(rules.RowCount(), 0);
    EXPECT_EQ(rules.SelectedRow(), -1);
    EXPECT_EQ(rules.Labels(), RecordLabels{});
    EXPECT_EQ(rules.Counter(), u"0/0");
    EXPECT_EQ(recordIndex, 3);
    for (const int id : {kIdAdd, kIdChange, kIdDelete, kIdSearch}) EXPECT_FALSE(rules.IsEnabled(id)) << id;
    for (const int id : {kIdShowChart, kIdClose}) EXPECT_TRUE(rules.IsEnabled(id)) << id;

    rules.BeginDelete();
    EXPECT_FALSE(rules.IsVisible(kIdConfirmDelete));
    rules.AbandonDelete();
    rules.BeginSearch();
    rules.SetSearch(u"預設", RecordField::Name);
    EXPECT_FALSE(rules.SearchOn());
    rules.AbandonSearch();
    rules.BeginAdd();
    rules.SetEdits({u"新人", u"", u"", false});
    rules.ConfirmAdd();
    EXPECT_EQ(messages.At(messages.Count() - 1), kDatabaseErrorMessage);  // and nothing else happens
    EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    EXPECT_EQ(rules.Counter(), u"0/0");

    // "命盤" hands over what the last run left.
    EXPECT_TRUE(rules.ConfirmShowChart());
    EXPECT_EQ(handover.moment, Moment(1999, 9, 9, 9, 9));
    EXPECT_EQ(handover.name, u"上次");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

// One bit gone bad in the store: the browser says so at once in Chinese, naming the file and the
// record, shows no records, and writes nothing; the people are still in the file.
TEST_F(RecordBrowserRulesTest, ADamagedStoreIsSaidAtOnceAndNotWritten)
{
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    Seed({Person(u"王小明"), Person(u"李大同")});
    const std::string flipped = test::FlipABitOf(file, u"王小明");
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), u"紀錄檔已損壞，沒有開啟（第2筆紀錄損壞）：\n" + file.u16string() +
                                  u"\n檔案保持原狀，沒有任何改動，其中的紀錄仍在檔案裡；請先另外複製一份保存。");
    EXPECT_EQ(rules.RowCount(), 0);
    EXPECT_EQ(rules.Counter(), u"0/0");
    for (const int id : {kIdAdd, kIdChange, kIdDelete, kIdSearch}) EXPECT_FALSE(rules.IsEnabled(id)) << id;
    rules.BeginAdd();
    rules.ConfirmAdd();
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == flipped);
}

// Damage that comes after the browser opened the store: the record is shown as damaged, with the
// mark and its name under the sign, and is neither charted nor written back.
TEST_F(RecordBrowserRulesTest, ARecordDamagedAfterTheStoreOpenedIsShownAsDamaged)
{
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    Seed({Person(u"王小明"), Person(u"李大同")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    ASSERT_EQ(messages.Count(), 0u);
    ASSERT_EQ(rules.RowText(1), u"王小明");
    // Another program changes the rows of the record at position 1 behind the store's back.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    const char* damage =
        "UPDATE properties SET value=NULL WHERE property_id=114 AND record_id=(SELECT id FROM records ORDER BY id "
        "LIMIT 1 OFFSET 1);"
        "UPDATE properties SET value=1991 WHERE property_id=102 AND record_id=(SELECT id FROM records ORDER BY id "
        "LIMIT 1 OFFSET 2);";
    ASSERT_EQ(sqlite3_exec(other, damage, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const std::string before = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();

    rules.SelectRow(1);
    EXPECT_EQ(rules.FaultMark(), RecordFaultMark(RecordFault::Damaged));
    EXPECT_EQ(rules.RowText(1), u"※紀錄損壞");  // its name is gone: never a blank row
    EXPECT_EQ(rules.RowText(2), u"李大同");     // a list row holds no checksum to go by
    EXPECT_FALSE(rules.ConfirmShowChart());
    EXPECT_EQ(messages.At(messages.Count() - 1), RecordFaultMessage(RecordFault::Damaged));
    rules.SelectRow(2);  // its year no longer matches its checksum
    EXPECT_EQ(rules.FaultMark(), RecordFaultMark(RecordFault::Damaged));
    rules.BeginChange();
    rules.SetEdits({u"改名", u"", u"", false});
    rules.ConfirmChange();
    EXPECT_EQ(messages.At(messages.Count() - 1), kDamagedRecordNotChangedMessage);
    EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == before);
}

TEST_F(RecordBrowserRulesTest, AStoreThatOpensSaysNothingAndEnablesEveryButton)
{
    Seed({Person(u"甲")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(rules.Counter(), u"1/2");
    for (const int id : {kIdAdd, kIdChange, kIdDelete, kIdSearch, kIdShowChart}) EXPECT_TRUE(rules.IsEnabled(id));
}

// A search that finds nothing says "找不到" and offers its text again; an empty text is no search.
TEST_F(RecordBrowserRulesTest, ASearchThatFindsNothingSaysSo)
{
    Seed({Person(u"王小明"), Person(u"李四")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    (void)rules.TakeFocusRequest();
    const struct {
        std::u16string text;
        RecordField field;
        bool found;
        bool saysNothingFound;
    } cases[] = {
        {u"張", RecordField::Name, false, true},      {u"王", RecordField::Contact, false, true},
        {u"", RecordField::Name, false, false},       {u"李", RecordField::Name, true, false},
        {u"王小明 ", RecordField::Name, false, true},
    };
    for (const auto& c : cases) {
        messages.Clear();
        rules.BeginSearch();
        EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::SearchEdit);
        rules.SetSearch(c.text, c.field);
        EXPECT_EQ(rules.SearchOn(), c.found);
        ASSERT_EQ(messages.Count(), c.saysNothingFound ? 1u : 0u);
        if (c.saysNothingFound) {
            EXPECT_EQ(messages.At(0), kNothingFoundMessage);
            EXPECT_EQ(rules.TakeFocusRequest(), FocusTarget::SearchEdit);  // the text offered again
        }
        EXPECT_EQ(rules.Mode(), c.found ? BrowserMode::Browsing : BrowserMode::Searching);
        // The text stays for the next search.
        EXPECT_EQ(rules.SearchText(), c.text);
        if (!c.found) rules.AbandonSearch();
        (void)rules.TakeFocusRequest();
    }
    EXPECT_EQ(recordIndex, 2);
}

// Records that cannot be charted: marked in the list and over the labels, and "命盤" on them is
// refused with a message that says why; the records beside them are not affected.
TEST_F(RecordBrowserRulesTest, ADamagedRecordIsMarkedAndItsHandOverRefused)
{
    const auto damaged = [](int year, int month, int day, int hour, int minute, int16_t gender, int16_t board) {
        PersonRecord r = Person(u"壞", year, month, day, hour, minute);
        r.gender = gender;
        r.boardMode = board;
        return r;
    };
    const struct {
        PersonRecord record;
        RecordFault fault;
    } cases[] = {
        {damaged(2003, 2, 30, 10, 0, 0, 0), RecordFault::Day},
        {damaged(1990, 5, 17, 25, 0, 0, 0), RecordFault::Hour},
        {damaged(1990, 5, 17, 8, 0, 5, 0), RecordFault::Gender},
        {damaged(1990, 5, 17, 8, 0, 1, 7), RecordFault::BoardMode},
        {damaged(1990, 14, 3, 8, 0, 0, 0), RecordFault::Month},
        {damaged(0, 0, 0, 0, 0, 2, 0), RecordFault::Gender},
        {Person(u"好", 1984, 2, 4, 23, 30), RecordFault::None},
    };
    std::vector<PersonRecord> people;
    for (const auto& c : cases) people.push_back(c.record);
    Seed(people);
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    EXPECT_EQ(rules.RowText(0), u"預設");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const int row = static_cast<int>(i) + 1;
        messages.Clear();
        rules.SelectRow(row);
        EXPECT_EQ(handover.fault, c.fault) << row;
        if (c.fault == RecordFault::None) {
            EXPECT_EQ(rules.RowText(row), u"好");
            EXPECT_EQ(rules.FaultMark(), u"");
            EXPECT_EQ(rules.Labels().lunarYear, u"農曆1984年");
            EXPECT_TRUE(rules.ConfirmShowChart());
            EXPECT_EQ(messages.Count(), 0u);
            continue;
        }
        EXPECT_EQ(rules.RowText(row), u"※壞") << row;
        EXPECT_EQ(rules.FaultMark(), RecordFaultMark(c.fault)) << row;
        EXPECT_FALSE(rules.FaultMark().empty());
        EXPECT_EQ(rules.Labels().lunarYear, u"") << row;
        EXPECT_EQ(rules.Labels().lunarDay, u"") << row;
        EXPECT_EQ(rules.Labels().hourBranch, u"") << row;
        EXPECT_FALSE(rules.ConfirmShowChart()) << row;
        ASSERT_EQ(messages.Count(), 1u) << row;
        EXPECT_EQ(messages.At(0), RecordFaultMessage(c.fault)) << row;
        EXPECT_EQ(rules.Mode(), BrowserMode::Browsing);
    }
    // What is stored stays stored as it was.
    EXPECT_EQ(Stored(1).birthDay, 30);
    EXPECT_EQ(Stored(3).gender, 5);
}

// The list keeps the rows it read until the store's file changes, by this dialog or by another
// copy of the program.
TEST_F(RecordBrowserRulesTest, TheListFollowsChangesMadeByAnotherCopy)
{
    Seed({Person(u"甲"), Person(u"乙")});
    RecordBrowserRules rules(store, messages, chart, recordIndex, handover);
    rules.Start();
    EXPECT_EQ(rules.RowCount(), 3);
    EXPECT_EQ(rules.RowText(2), u"乙");

    // Another copy renames 乙 and adds 丙.
    {
        RecordingMessageBox otherMessages;
        RecordStore other(otherMessages);
        ASSERT_TRUE(other.OpenOrCreateStore());
        PersonRecord renamed = *other.ReadRecordAt(2);
        renamed.name = u"乙二";
        ASSERT_TRUE(other.ReplaceRecord(renamed));
        ASSERT_NE(other.AddRecord(Person(u"丙")), 0u);
    }
    rules.SelectRow(1);
    EXPECT_EQ(rules.RowCount(), 4);
    EXPECT_EQ(rules.RowText(2), u"乙二");
    EXPECT_EQ(rules.RowText(3), u"丙");
    EXPECT_EQ(rules.Counter(), u"2/4");

    // And this dialog's own change.
    rules.BeginChange();
    rules.SetEdits({u"甲二", u"", u"", false});
    rules.ConfirmChange();
    EXPECT_EQ(rules.RowText(1), u"甲二");
}

TEST(RecordHandover, PersonNameKeepsTheFirstTwentyCharactersWithoutSplittingAPair)
{
    struct Case {
        std::u16string name, want;
    };
    std::u16string astral;  // 25 characters of two code units each
    for (int i = 0; i < 25; ++i) astral += u"\U00020000";
    const Case cases[] = {
        {u"一二三四五六七八九十一二三四五六七八九十廿一廿二廿", u"一二三四五六七八九十一二三四五六七八九十"},
        {astral, astral.substr(0, 40)},
        {u"一二三四五六七八九十一二三四五六七八九\U0001F600\U0001F600",
         u"一二三四五六七八九十一二三四五六七八九\U0001F600"},
        {u"短名", u"短名"},
    };
    for (const Case& c : cases) {
        RecordHandover h;
        h.name = c.name;
        EXPECT_EQ(h.PersonNameText(), c.want);
        PersonName kept;
        kept.assign(h.PersonNameText());
        EXPECT_EQ(kept.view(), c.want);  // fits the chart's name field whole
    }
}

}  // namespace
}  // namespace twf
