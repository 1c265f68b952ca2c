#include <gtest/gtest.h>

#include "engine/chart_steps.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using test::Place;

enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

ChartState DecadeFrame(int bureau, int life, int forward, int age)
{
    ChartState s;
    s.bureau = static_cast<int16_t>(bureau);
    s.lifePalace = static_cast<int16_t>(life);
    s.forward = static_cast<int16_t>(forward);
    s.lunarYear = 2000;
    s.currentLunarYear = static_cast<int16_t>(2000 + age - 1);
    return s;
}

TEST(Decades, StartAtTheBureauNumberInTheLifePalaceOrTheNextOne)
{
    struct Case {
        int forward, rule;
        int firstAt, secondAt, thirdAt;
    };
    const Case cases[] = {
        {1, 0, Yin, Mao, Chen},
        {1, 1, Mao, Chen, Si},
        {0, 0, Yin, Chou, Zi},
        {0, 1, Chou, Zi, Hai},
    };
    for (const Case& c : cases) {
        ChartSettings settings = test::Zhongzhou();
        settings.decadeStartRule = static_cast<int16_t>(c.rule);
        ChartState s = DecadeFrame(0, Yin, c.forward, 30);
        PlaceDecades(s, settings);
        EXPECT_EQ(s.decadeStart[c.firstAt], 2) << "forward " << c.forward << " rule " << c.rule;
        EXPECT_EQ(s.decadeStart[c.secondAt], 12) << "forward " << c.forward << " rule " << c.rule;
        EXPECT_EQ(s.decadeStart[c.thirdAt], 22) << "forward " << c.forward << " rule " << c.rule;
        EXPECT_EQ(s.currentDecade, c.thirdAt);
    }
    // 水二局 forward from 寅: 2–11 at 寅 … 112–121 at 丑.
    ChartState s = DecadeFrame(0, Yin, 1, 30);
    PlaceDecades(s, test::Zhongzhou());
    const PalaceArray starts{102, 112, 2, 12, 22, 32, 42, 52, 62, 72, 82, 92};
    EXPECT_EQ(s.decadeStart, starts);
}

TEST(Decades, TheCurrentDecadeHoldsTheAge)
{
    struct Case {
        int bureau, age, decadeAt;
    };
    const Case cases[] = {
        {4, 5, -1},  // before the first decade of 火六局
        {4, 6, Yin},    {4, 15, Yin}, {4, 16, Mao}, {0, 1, -1},  {0, 2, Yin},
        {0, 121, Chou}, {0, 122, -1}, {2, 0, -1},   {2, -3, -1},
    };
    for (const Case& c : cases) {
        ChartState s = DecadeFrame(c.bureau, Yin, 1, c.age);
        PlaceDecades(s, test::Zhongzhou());
        EXPECT_EQ(s.age, c.age);
        EXPECT_EQ(s.currentDecade, c.decadeAt) << "bureau " << c.bureau << " age " << c.age;
    }
}

TEST(Decades, ABirthAfterThePresentYearHasNoAgeAndNoDecade)
{
    const ChartState s = Place({.year = 2030, .currentYear = 2024}, test::Zhongzhou());
    EXPECT_EQ(s.age, -5);
    EXPECT_EQ(s.currentDecade, -1);
    EXPECT_EQ(s.minorLimitPalace, -1);
}

TEST(MinorLimits, RunFromTheYearGroupsStartForwardForMenBackForWomen)
{
    struct Case {
        int yearAt, age, male, female;
    };
    const Case cases[] = {
        {Zi, 1, Xu, Xu},     {Zi, 2, Hai, You}, {Zi, 13, Xu, Xu},   {Zi, 12, You, Hai},
        {Wu, 1, Chen, Chen}, {Wu, 3, Wu, Yin},  {You, 1, Wei, Wei}, {Mao, 4, Chen, Xu},
    };
    for (const Case& c : cases)
        for (int gender : {0, 1}) {
            ChartState s;
            s.yearBranch = BranchOfPosition(c.yearAt);
            s.gender = static_cast<int16_t>(gender);
            s.age = static_cast<int16_t>(c.age);
            PlaceMinorLimits(s);
            EXPECT_EQ(s.minorLimitPalace, gender == 0 ? c.male : c.female)
                << "year at " << c.yearAt << " age " << c.age << " gender " << gender;
        }
}

TEST(MinorLimits, TheAgeStripAgreesWithTheMinorLimitOfEveryAge)
{
    for (int yearAt = 0; yearAt < 12; ++yearAt)
        for (int gender : {0, 1})
            for (int age = 1; age <= 40; ++age) {
                ChartState s;
                s.yearBranch = BranchOfPosition(yearAt);
                s.gender = static_cast<int16_t>(gender);
                s.age = static_cast<int16_t>(age);
                PlaceMinorLimits(s);
                ASSERT_GE(s.minorLimitPalace, 0);
                EXPECT_EQ(s.minorLimitAge[s.minorLimitPalace], age % 12 == 0 ? 12 : age % 12)
                    << "year at " << yearAt << " gender " << gender << " age " << age;
                // One position on is the next age: forward for men, back for women.
                const int next = Wrap12(s.minorLimitPalace + (gender == 0 ? 1 : -1));
                EXPECT_EQ(s.minorLimitAge[next], (age % 12) + 1);
            }
}

// A state at the decade level: the decade of `firstAge` at 寅 selected, birth in `birthYear`.
ChartState DecadeSelected(int birthYear, int firstAge)
{
    ChartState s;
    s.lunarYear = static_cast<int16_t>(birthYear);
    s.decadeStart.fill(0);
    s.decadeStart[Yin] = static_cast<int16_t>(firstAge);
    s.selectedDecade = Yin;
    s.selectedYear = -1;
    return s;
}

TEST(DecadeYears, LayTheTenYearsOnTheirBranches)
{
    ChartState s = DecadeSelected(1980, 6);
    ComputeDecadeYears(s);
    // 1985 乙丑 at 丑 with age 6 … 1994 甲戌 at 戌 with age 15; 子 and 亥 hold none.
    EXPECT_EQ(s.decadeYear[Chou], 1985);
    EXPECT_EQ(s.decadeYearAge[Chou], 6);
    EXPECT_EQ(s.decadeYearStem[Chou], 5);
    EXPECT_EQ(s.decadeYearBranch[Chou], 5);
    EXPECT_EQ(s.decadeYear[Xu], 1994);
    EXPECT_EQ(s.decadeYearAge[Xu], 15);
    EXPECT_EQ(s.decadeYearStem[Xu], 4);
    EXPECT_EQ(s.decadeYearBranch[Xu], 2);
    EXPECT_EQ(s.decadeYear[Zi], -1);
    EXPECT_EQ(s.decadeYear[Hai], -1);
    for (int p = Chou; p <= Xu; ++p) {
        EXPECT_EQ(s.decadeYear[p], 1984 + p);
        EXPECT_EQ(s.decadeYearAge[p], 5 + p);
    }
}

TEST(DecadeYears, ANewDecadeClearsTheYearsOfTheLastOne)
{
    ChartState s = DecadeSelected(1980, 6);
    ComputeDecadeYears(s);
    s.decadeStart[Yin] = 16;
    ComputeDecadeYears(s);  // 1995..2004: 亥 … 申
    EXPECT_EQ(s.decadeYear[Hai], 1995);
    EXPECT_EQ(s.decadeYear[Shen], 2004);
    EXPECT_EQ(s.decadeYear[You], -1);
    EXPECT_EQ(s.decadeYear[Xu], -1);
}

TEST(DecadeYears, NothingSelectedLeavesEveryArrayAsItWas)
{
    ChartState s = DecadeSelected(1980, 6);
    ComputeDecadeYears(s);
    const ChartState before = s;
    s.selectedDecade = -1;
    ComputeDecadeYears(s);
    EXPECT_EQ(s.decadeYear, before.decadeYear);
    EXPECT_EQ(s.decadeYearAge, before.decadeYearAge);
    s.selectedDecade = 12;
    ComputeDecadeYears(s);
    EXPECT_EQ(s.decadeYear, before.decadeYear);
}

// A state at the year level: `year` laid at its own branch and selected.
ChartState YearSelected(int year, int ziDou)
{
    ChartState s;
    s.ziDou = static_cast<int16_t>(ziDou);
    s.decadeYear.fill(-1);
    const int p = PositionOfBranch(BranchOf(year % 60));
    s.decadeYear[p] = static_cast<int16_t>(year);
    s.selectedYear = static_cast<int16_t>(p);
    return s;
}

TEST(YearMonths, MonthOneLiesAsFarFromTheYearAsZiDouFromZi)
{
    // 2022 is 壬寅: with 子斗 at 子, month 1 at 寅 with the 寅 stem of 壬, 壬.
    ChartState s = YearSelected(2022, Zi);
    ComputeYearMonths(s);
    EXPECT_EQ(s.selectedYearStem, 2);
    EXPECT_EQ(s.selectedYearBranch, 6);
    EXPECT_EQ(s.firstMonthPalace, Yin);
    EXPECT_EQ(s.monthOfPalace[Yin], 0);
    EXPECT_EQ(s.monthOfPalace[Mao], 1);
    EXPECT_EQ(s.monthOfPalace[Chou], 11);
    EXPECT_EQ(s.monthStem[Yin], 2);
    EXPECT_EQ(s.monthStem[Mao], 3);
    EXPECT_EQ(s.monthStem[Chou], 3);  // month 12 of a 壬 year: 癸丑
    EXPECT_EQ(s.monthBranch[Yin], 6);
    EXPECT_EQ(s.monthBranch[Chou], 5);

    // 2024 甲辰 with 子斗 at 戌: month 1 at 寅 (辰 + 10), stem 丙.
    ChartState t = YearSelected(2024, Xu);
    ComputeYearMonths(t);
    EXPECT_EQ(t.firstMonthPalace, Yin);
    EXPECT_EQ(t.monthStem[Yin], 6);
    EXPECT_EQ(t.monthBranch[Yin], 6);
    EXPECT_EQ(t.monthOfPalace[Si], 3);
    EXPECT_EQ(t.monthBranch[Si], 9);  // month 4 is 巳
}

TEST(YearMonths, TheLeapMonthComesFromTheYearsRow)
{
    struct Case {
        int year, leap;
    };
    const Case cases[] = {
        {2033, 11}, {2035, 0}, {2034, 0}, {2020, 4}, {2023, 2}, {2001, 4}, {1984, 10}, {2022, 0}, {1900, 0},
        {1901, 0},  {1903, 5}, {2036, 6}, {2039, 5}, {2042, 2}, {2099, 2}, {2101, 0},  // beyond the years served,
                                                                                       // although its row has a leap
                                                                                       // 7th month
    };
    for (const Case& c : cases) {
        ChartState s = YearSelected(c.year, Zi);
        s.selectedYearLeapMonth = 99;
        ComputeYearMonths(s);
        EXPECT_EQ(s.selectedYearLeapMonth, c.leap) << c.year;
    }
}

TEST(YearMonths, NothingSelectedLeavesEveryArrayAsItWas)
{
    ChartState s = YearSelected(2022, Zi);
    ComputeYearMonths(s);
    const ChartState before = s;
    s.selectedYear = -1;
    s.ziDou = 5;
    ComputeYearMonths(s);
    EXPECT_EQ(s.monthOfPalace, before.monthOfPalace);
    EXPECT_EQ(s.firstMonthPalace, before.firstMonthPalace);
    // A position that holds none of the decade's years gives nothing either.
    s.selectedYear = Zi;
    ComputeYearMonths(s);
    EXPECT_EQ(s.monthOfPalace, before.monthOfPalace);
    EXPECT_EQ(s.selectedYearStem, before.selectedYearStem);
}

}  // namespace
}  // namespace twf
