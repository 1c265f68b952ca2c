#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "calendar/lunar_calendar.h"
#include "engine/recompute.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/view_commands.h"

namespace twf {
namespace {

using test::Moment;

class ViewCommands : public ::testing::Test {
protected:
    ViewCommands()
    {
        UnpackOptions(ZhongzhouDefaults, settings);
        UnpackStarFlags(DefaultStarFlags, settings);
        ApplySettings(settings);
        state.personName.assign(u"陳大文");
        state.compoundSurname = 1;
        state.boardMode = 2;
    }

    void Birth(int y, int mo, int d, int h, int mi) { state.birthTime = Moment(y, mo, d, h, mi); }

    test::TempHome home;
    ChartState state;
    ChartSettings settings;
    FixedClock clock{Moment(2026, 12, 18, 9, 30)};
    RecordingMessageBox messages;
    CommandContext context{state, settings, clock, messages};
};

TEST(HourStepTables, WalkTheDoubleHoursOneAtATime)
{
    const int back[24] = {23, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    const int forward[24] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 23, 0};
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(StepBackFrom(h).hour, back[h]) << h;
        EXPECT_EQ(StepBackFrom(h).dayShift, h == 0 ? -1 : 0) << h;
        EXPECT_EQ(StepForwardFrom(h).hour, forward[h]) << h;
        EXPECT_EQ(StepForwardFrom(h).dayShift, h == 23 ? 1 : 0) << h;
    }
    // A damaged hour steps like 23.
    EXPECT_EQ(StepForwardFrom(30).hour, 0);
    EXPECT_EQ(StepForwardFrom(30).dayShift, 1);
    EXPECT_EQ(StepBackFrom(30).hour, 21);
}

TEST_F(ViewCommands, HourStepsCrossMidnightMonthEndsAndLeapDays)
{
    const struct {
        bool forward;
        SystemTime before, after;
    } cases[] = {
        {false, Moment(2000, 3, 1, 0, 30), Moment(2000, 2, 29, 23, 30)},
        {false, Moment(2000, 3, 1, 1, 40), Moment(2000, 3, 1, 0, 40)},
        {false, Moment(2000, 3, 1, 2, 5), Moment(2000, 3, 1, 0, 5)},
        {false, Moment(2000, 3, 1, 23, 15), Moment(2000, 3, 1, 21, 15)},
        {false, Moment(2004, 3, 1, 0, 0), Moment(2004, 2, 29, 23, 0)},
        {false, Moment(1901, 1, 1, 0, 0), Moment(1900, 12, 31, 23, 0)},
        {true, Moment(1999, 12, 31, 23, 10), Moment(2000, 1, 1, 0, 10)},
        {true, Moment(2000, 1, 1, 0, 20), Moment(2000, 1, 1, 1, 20)},
        {true, Moment(2000, 1, 1, 21, 59), Moment(2000, 1, 1, 23, 59)},
        {true, Moment(2000, 1, 1, 22, 59), Moment(2000, 1, 1, 23, 59)},
        {true, Moment(2034, 12, 31, 23, 0), Moment(2035, 1, 1, 0, 0)},
        {true, Moment(2003, 2, 28, 23, 45), Moment(2003, 3, 1, 0, 45)},
    };
    for (const auto& c : cases) {
        state.birthTime = c.before;
        state.personName.assign(u"某人");
        state.boardMode = 1;
        if (c.forward)
            HourStepForward(context);
        else
            HourStepBack(context);
        const SystemTime& t = state.birthTime;
        EXPECT_EQ(Moment(t.year, t.month, t.day, t.hour, t.minute), c.after)
            << c.before.year << "-" << c.before.month << "-" << c.before.day << " " << c.before.hour;
        EXPECT_TRUE(state.personName.empty());
        EXPECT_EQ(state.boardMode, 0);
        EXPECT_EQ(state.compoundSurname, 0);
    }
}

TEST_F(ViewCommands, HourStepRecomputesTheChart)
{
    Birth(1984, 2, 4, 22, 0);  // 亥 hour of the 立春 day
    HourStepForward(context);
    EXPECT_EQ(state.hourPosition, 0);  // 夜子
    EXPECT_EQ(state.lunarDay, 3);      // the late 子 hour keeps the calendar day
}

TEST_F(ViewCommands, BoardModeCyclesAndReturnsToTheNatalLevelKeepingTheName)
{
    Birth(1984, 2, 4, 23, 30);
    state.boardMode = 0;
    for (int expected : {1, 2, 0}) {
        state.periodLevel = 2;
        state.highlightPalace = 3;
        state.selectedDecade = 4;
        state.selectedYear = 5;
        CommandBoardMode(context);
        EXPECT_EQ(state.boardMode, expected);
        EXPECT_EQ(state.periodLevel, 0);
        EXPECT_EQ(state.highlightPalace, -1);
        EXPECT_EQ(state.selectedDecade, -1);
        EXPECT_EQ(state.selectedYear, -1);
        EXPECT_EQ(state.personName.view(), u"陳大文");
    }
    state.boardMode = -3;
    CommandBoardMode(context);
    EXPECT_EQ(state.boardMode, 0);
}

TEST_F(ViewCommands, ElementsToggleTwiceRestoresWithoutRecomputing)
{
    Birth(1984, 2, 4, 23, 30);
    CommandToggleElements(state);
    EXPECT_EQ(state.showElements, 1);
    state.lunarYear = 1234;  // a recompute would overwrite it
    CommandToggleElements(state);
    EXPECT_EQ(state.showElements, 0);
    EXPECT_EQ(state.lunarYear, 1234);
}

TEST_F(ViewCommands, NowTakesTheClockAndForgetsThePerson)
{
    state.gender = 1;
    CommandNow(context);
    EXPECT_EQ(state.birthTime, clock.Now());
    EXPECT_EQ(state.gender, 1);
    EXPECT_EQ(state.boardMode, 0);
    EXPECT_EQ(state.compoundSurname, 0);
    EXPECT_TRUE(state.personName.empty());
    EXPECT_EQ(state.lunarYear, 2026);
}

DateEntryFields Fields(int y, int mo, int d, int h, int mi, bool lunar, bool leap, int gender)
{
    DateEntryFields f = FieldsForMoment(Moment(y, mo, d, h, mi), static_cast<int16_t>(gender));
    f.lunar = lunar;
    f.leap = leap;
    return f;
}

TEST_F(ViewCommands, InputWithABirthplaceKeepsTheClockTimeAndCastsTheChartFromIt)
{
    DateEntryResult entry{Fields(1988, 6, 1, 11, 30, false, false, 0), {}};
    entry.birth.place.name.assign(u"北京");
    entry.birth.place.longitude = 116.40;
    entry.birth.place.latitude = 39.91;
    entry.birth.place.timeZone.assign("Asia/Shanghai");
    entry.birth.correction = BirthCorrection::DaylightSaving;  // daylight saving off: 10:30 China Standard Time
    CommandInput(context, entry);
    EXPECT_EQ(state.birthPlace, entry.birth.place);
    EXPECT_EQ(state.birthCorrection, BirthCorrection::DaylightSaving);
    EXPECT_EQ(Moment(state.birthTime.year, state.birthTime.month, state.birthTime.day, state.birthTime.hour,
                     state.birthTime.minute),
              Moment(1988, 6, 1, 11, 30));
    EXPECT_EQ(state.correctionMinutes, -60);
    EXPECT_EQ(state.castTime.hour, 10);
    EXPECT_EQ(state.hourPosition, 5);  // 巳 by the corrected 10:30; the clock's 11:30 is 午
    // The hour steps move the clock time; the cast moment follows.
    HourStepForward(context);
    EXPECT_EQ(state.birthTime.hour, 13);
    EXPECT_EQ(state.castTime.hour, 12);
    EXPECT_EQ(state.hourPosition, 6);  // 午
}

TEST_F(ViewCommands, InputTakesGregorianAndLunarMoments)
{
    Birth(1990, 5, 5, 5, 5);
    state.periodLevel = 3;
    CommandInput(context, Fields(2003, 12, 24, 10, 5, false, false, 1));
    EXPECT_EQ(Moment(state.birthTime.year, state.birthTime.month, state.birthTime.day, state.birthTime.hour,
                     state.birthTime.minute),
              Moment(2003, 12, 24, 10, 5));
    EXPECT_EQ(state.gender, 1);
    EXPECT_EQ(state.periodLevel, 0);
    EXPECT_TRUE(state.personName.empty());
    EXPECT_EQ(state.boardMode, 0);

    // Lunar 2033 leap 11-1 is 22 December 2033.
    CommandInput(context, Fields(2033, 11, 1, 10, 0, true, true, 0));
    EXPECT_EQ(state.birthTime.year, 2033);
    EXPECT_EQ(state.birthTime.month, 12);
    EXPECT_EQ(state.birthTime.day, 22);
    EXPECT_EQ(state.lunarLeap, 1);
}

TEST_F(ViewCommands, FailedLunarInputKeepsTheMomentButTakesTheGender)
{
    Birth(1990, 5, 5, 5, 5);
    state.gender = 0;
    CommandInput(context, Fields(2004, 3, 1, 10, 0, true, true, 1));  // 2004 has no leap third month
    EXPECT_EQ(Moment(state.birthTime.year, state.birthTime.month, state.birthTime.day, state.birthTime.hour,
                     state.birthTime.minute),
              Moment(1990, 5, 5, 5, 5));
    EXPECT_EQ(state.gender, 1);
    EXPECT_EQ(state.lunarYear, 1990);  // still recomputed
}

TEST_F(ViewCommands, SettingsTakeTheWorkingCopiesAndRecompute)
{
    Birth(1984, 2, 4, 23, 30);
    SettingsWorkingCopies copies = WorkingCopiesOf(settings);
    copies.options = GeneralDefaults;
    copies.starFlags[2] = 0;  // 天刑 (StarId 34) left out
    copies.colourMode = 0;
    CommandSettings(context, copies);
    EXPECT_EQ(settings.leapMonthRule, LeapMonthRule::NextMonth);
    EXPECT_EQ(settings.colourMode, 0);
    EXPECT_EQ(settings.showStar[2], 0);
    for (int p = 0; p < kPalaceCount; ++p)
        for (int k = 0; k < state.palaceStarCount[p]; ++k) EXPECT_NE(state.palaceStars[p][k], 34);
}

TEST_F(ViewCommands, SettingsTakeTheZiHourRuleAndTheDefaultBirthplaceWithItsCorrection)
{
    Birth(1984, 2, 4, 23, 30);
    const int16_t sameDay = state.lunarDay;
    SettingsWorkingCopies copies = WorkingCopiesOf(settings);
    copies.ziHourRule = ZiHourRule::NextDay;
    copies.defaultBirthPlace.name.assign(u"臺北");
    copies.defaultBirthPlace.longitude = 121.53;
    copies.defaultBirthPlace.timeZone.assign("Asia/Taipei");
    copies.defaultBirthCorrection = BirthCorrection::TrueSolarTime;
    CommandSettings(context, copies);
    EXPECT_EQ(settings.ziHourRule, ZiHourRule::NextDay);
    EXPECT_EQ(settings.defaultBirthPlace, copies.defaultBirthPlace);
    EXPECT_EQ(settings.defaultBirthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_NE(state.lunarDay, sameDay);  // 23:30 now counts as the next day
    EXPECT_TRUE(WorkingCopiesOf(settings) == copies);
}

TEST_F(ViewCommands, SettingsTakeTheDisplayScript)
{
    Birth(1984, 2, 4, 23, 30);
    CommandSettings(context, WorkingCopiesOf(settings));
    const ChartState before = state;
    SettingsWorkingCopies copies = WorkingCopiesOf(settings);
    copies.displayScript = DisplayScript::Simplified;
    CommandSettings(context, copies);
    EXPECT_EQ(settings.displayScript, DisplayScript::Simplified);
    EXPECT_EQ(state.lunarDay, before.lunarDay);  // the chart itself is the same chart
    EXPECT_EQ(state.palaceStars, before.palaceStars);
    EXPECT_TRUE(WorkingCopiesOf(settings) == copies);
}

TEST_F(ViewCommands, RecordsHandoverCutsTheNameBoundsTheYearAndSaves)
{
    RecordHandover handover;
    handover.moment = Moment(1850, 6, 7, 12, 30);
    handover.gender = 1;
    handover.boardMode = 2;
    handover.compoundSurname = 1;
    handover.name = u"歐陽一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子";  // 25 characters
    ASSERT_TRUE(CommandRecords(context, handover));
    EXPECT_EQ(state.personName.view(), u"歐陽一二三四五六七八九十甲乙丙丁戊己庚辛");
    EXPECT_EQ(Moment(state.birthTime.year, state.birthTime.month, state.birthTime.day, state.birthTime.hour,
                     state.birthTime.minute),
              Moment(1901, 1, 1, 12, 30));

    // The registry now holds that chart.
    ChartSettings loaded;
    ChartState reloaded;
    LoadSettings(loaded, reloaded, clock);
    EXPECT_EQ(reloaded.personName.view(), state.personName.view());
    EXPECT_EQ(reloaded.birthTime.year, 1901);
    EXPECT_EQ(reloaded.birthTime.hour, 12);
    EXPECT_EQ(reloaded.gender, 1);
    EXPECT_EQ(reloaded.boardMode, 2);
    EXPECT_EQ(reloaded.compoundSurname, 1);
}

// A stored birth outside the years the calendar serves starts on 1 January of the nearest one,
// as a start from the registry does; the years inside are taken as they are.
TEST_F(ViewCommands, RecordsHandoverKeepsTheYearsTheCalendarServes)
{
    struct Case {
        SystemTime stored, taken;
    };
    const Case cases[] = {
        {Moment(1850, 6, 7, 12, 30), Moment(1901, 1, 1, 12, 30)},
        {Moment(1900, 12, 31, 23, 0), Moment(1901, 1, 1, 23, 0)},
        {Moment(1901, 2, 19, 0, 5), Moment(1901, 2, 19, 0, 5)},
        {Moment(2035, 3, 6, 2, 21), Moment(2035, 3, 6, 2, 21)},
        {Moment(2099, 12, 31, 23, 59), Moment(2099, 12, 31, 23, 59)},
        {Moment(2100, 1, 1, 0, 0), Moment(2099, 1, 1, 0, 0)},
        {Moment(2150, 6, 7, 8, 9), Moment(2099, 1, 1, 8, 9)},
    };
    for (const Case& c : cases) {
        RecordHandover handover;
        handover.moment = c.stored;
        handover.name = u"界";
        ASSERT_TRUE(CommandRecords(context, handover));
        const SystemTime& t = state.birthTime;
        EXPECT_EQ(Moment(t.year, t.month, t.day, t.hour, t.minute), c.taken) << c.stored.year;
        EXPECT_EQ(messages.Count(), 0u) << c.stored.year;
    }
}

TEST_F(ViewCommands, RecordsHandoverWithoutADateChangesNothing)
{
    Birth(1984, 2, 4, 23, 30);
    const ChartState before = state;
    RecordHandover handover;  // year 0
    handover.name = u"無日期";
    EXPECT_FALSE(CommandRecords(context, handover));
    EXPECT_EQ(state.personName.view(), before.personName.view());
    EXPECT_FALSE(std::filesystem::exists(home.ConfigDir() / "tarnwickfold" / "registry.reg"));
}

// A person the chart cannot take is refused with a message that names the fault; the chart on
// screen and the registry stay exactly as they were.
TEST_F(ViewCommands, RecordsHandoverOfADamagedRecordIsRefusedAndChangesNothing)
{
    Birth(1984, 2, 4, 23, 30);
    ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
    SaveSettings(settings, state);
    const auto registry = home.ConfigDir() / "tarnwickfold" / "registry.reg";
    const auto registryBytes = [&registry] {
        std::ifstream in(registry, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string savedRegistry = registryBytes();
    ASSERT_FALSE(savedRegistry.empty());
    const ChartState before = state;
    messages.Clear();

    struct Case {
        SystemTime moment;
        int16_t gender, boardMode;
        RecordFault fault;
    };
    const Case cases[] = {
        {Moment(2003, 2, 30, 10, 0), 0, 0, RecordFault::Day},
        {Moment(2001, 2, 29, 10, 0), 0, 0, RecordFault::Day},
        {Moment(1990, 4, 31, 10, 0), 0, 0, RecordFault::Day},
        {Moment(1990, 5, 17, 25, 0), 0, 0, RecordFault::Hour},
        {Moment(1990, 5, 17, 8, 60), 0, 0, RecordFault::Minute},
        {Moment(1990, 13, 17, 8, 0), 0, 0, RecordFault::Month},
        {Moment(1990, 5, 17, 8, 0), 5, 0, RecordFault::Gender},
        {Moment(1990, 5, 17, 8, 0), 0, 7, RecordFault::BoardMode},
    };
    for (const Case& c : cases) {
        RecordHandover handover;
        handover.moment = c.moment;
        handover.gender = c.gender;
        handover.boardMode = c.boardMode;
        handover.name = u"壞紀錄";
        EXPECT_FALSE(CommandRecords(context, handover)) << static_cast<int>(c.fault);
        ASSERT_EQ(messages.Count(), 1u) << static_cast<int>(c.fault);
        EXPECT_EQ(messages.At(0), RecordFaultMessage(c.fault));
        messages.Clear();
        EXPECT_EQ(state.birthTime, before.birthTime);
        EXPECT_EQ(state.gender, before.gender);
        EXPECT_EQ(state.boardMode, before.boardMode);
        EXPECT_EQ(state.personName.view(), before.personName.view());
        EXPECT_EQ(state.lunarDay, before.lunarDay);
        EXPECT_EQ(state.lifePalace, before.lifePalace);
        EXPECT_EQ(state.palaceStars, before.palaceStars);
        EXPECT_EQ(registryBytes(), savedRegistry);
    }

    // The browser's finding counts even where the values handed over look whole (its moment
    // was not passed on).
    RecordHandover marked;
    marked.fault = RecordFault::Month;
    EXPECT_FALSE(CommandRecords(context, marked));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), RecordFaultMessage(RecordFault::Month));
    EXPECT_EQ(registryBytes(), savedRegistry);
}

}  // namespace
}  // namespace twf
