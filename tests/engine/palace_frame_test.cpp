#include <gtest/gtest.h>

#include "engine/chart_steps.h"
#include "engine_fixture.h"
#include "model/messages.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using test::LunarBirth;
using test::Place;

// 命宮 counts from 寅 forward to the month, then back by the hour; 身宮 forward by the hour.
TEST(LifeAndBodyPalace, FollowTheMonthAndHourForEveryPair)
{
    for (int m = 1; m <= 12; ++m)
        for (int t = 0; t < 12; ++t) {
            EXPECT_EQ(LifePalaceOf(m, t), Wrap12(2 + (m - 1) - t)) << "month " << m << " hour " << t;
            EXPECT_EQ(BodyPalaceOf(m, t), Wrap12(2 + (m - 1) + t)) << "month " << m << " hour " << t;
        }
}

TEST(LifeAndBodyPalace, TellingCasesThroughPlaceChart)
{
    struct Case {
        int month, hour, board;
        int life, body, ziDou;
    };
    const Case cases[] = {
        {1, 0, 0, 2, 2, 0},    // month 1 at 子: both at 寅
        {1, 1, 0, 1, 3, 1},    // 丑 hour: 命 丑, 身 卯
        {12, 11, 0, 2, 0, 0},  // d = 1 → 寅; e = 23 − 12 → 子
        {3, 0, 0, 4, 4, 10},   // 子斗 of month 3 at 子 is 戌
        {1, 1, 1, 3, 3, 1},    // 地盤 with the body palace at 卯 puts 命宮 at 卯
        {2, 2, 1, 5, 5, 1},    // 地盤 with the body palace at 巳
        {1, 4, 2, 0, 6, 4},    // 人盤: 天盤 命宮 at 戌, two on is 子
        {2, 4, 2, 1, 7, 3},    // 人盤 with the 天盤 命宮 at 亥 puts 命宮 at 丑
        {1, 0, 7, 2, 2, 0},    // an unknown board mode counts as 天盤
    };
    const ChartSettings settings = test::Zhongzhou();
    for (const Case& c : cases) {
        const ChartState s = Place({.month = c.month, .hour = c.hour, .boardMode = c.board}, settings);
        EXPECT_EQ(s.lifePalace, c.life) << "month " << c.month << " hour " << c.hour << " board " << c.board;
        EXPECT_EQ(s.bodyPalace, c.body) << "month " << c.month << " hour " << c.hour << " board " << c.board;
        EXPECT_EQ(s.ziDou, c.ziDou) << "month " << c.month << " hour " << c.hour;
        for (int k = 0; k < 12; ++k) EXPECT_EQ(s.palaceRole[Wrap12(s.lifePalace + k)], k);
    }
}

TEST(LifeAndBodyPalace, TheBoardModeMovesLifePalaceRolesAndBureauButNotTheBody)
{
    // 甲子 year, month 5, hour 辰: 天盤 命宮 寅, 身宮 戌.
    const ChartSettings settings = test::Zhongzhou();
    const ChartState sky = Place({.month = 5, .hour = 4, .boardMode = 0}, settings);
    const ChartState earth = Place({.month = 5, .hour = 4, .boardMode = 1}, settings);
    const ChartState man = Place({.month = 5, .hour = 4, .boardMode = 2}, settings);
    EXPECT_EQ(sky.lifePalace, 2);
    EXPECT_EQ(earth.lifePalace, 10);
    EXPECT_EQ(man.lifePalace, 4);
    EXPECT_EQ(sky.bodyPalace, 10);
    EXPECT_EQ(earth.bodyPalace, 10);
    EXPECT_EQ(man.bodyPalace, 10);
    // 甲 year: 寅 is 丙寅 (爐中火), 戌 is 甲戌 (山頭火), 辰 is 戊辰 (大林木).
    EXPECT_EQ(sky.bureau, 4);
    EXPECT_EQ(earth.bureau, 4);
    EXPECT_EQ(man.bureau, 1);
    EXPECT_EQ(man.palaceRole[4], 0);
    EXPECT_EQ(man.palaceRole[2], 10);
}

TEST(LifeAndBodyPalace, AnHourOutsideTheDayCountsAsZi)
{
    EXPECT_EQ(HourKey(12), 0);
    EXPECT_EQ(HourKey(-1), 0);
    EXPECT_EQ(HourKey(11), 11);
    const ChartState s = Place({.month = 3, .hour = 40}, test::Zhongzhou());
    EXPECT_EQ(s.lifePalace, 4);
    EXPECT_EQ(s.ziDou, 10);
}

TEST(EffectiveMonth, FollowsTheLeapMonthRule)
{
    struct Case {
        int month, day;
        bool leap;
        int rule;
        int expected;
        bool notice;
    };
    const Case cases[] = {
        {4, 20, true, 0, 4, false},  {4, 20, true, 1, 5, false},    {4, 20, true, 2, 5, false},
        {4, 10, true, 1, 4, false},  {4, 15, true, 1, 4, false},    {4, 16, true, 1, 5, false},
        {4, 20, false, 0, 4, false}, {4, 20, false, 1, 4, false},   {4, 20, false, 2, 4, false},
        {11, 1, true, 2, 12, false}, {12, 20, true, 2, 12, true},   {12, 20, true, 1, 12, false},
        {12, 5, true, 0, 12, false}, {12, 20, false, 2, 12, false},
    };
    for (const Case& c : cases) {
        bool notice = !c.notice;
        EXPECT_EQ(EffectiveMonth(c.month, c.day, c.leap, *LeapMonthRuleOf(c.rule), notice), c.expected)
            << "month " << c.month << " day " << c.day << " leap " << c.leap << " rule " << c.rule;
        EXPECT_EQ(notice, c.notice) << "month " << c.month << " leap " << c.leap << " rule " << c.rule;
    }
}

TEST(EffectiveMonth, ALeapTwelfthUnderCountNextIsNoticedOnceAndTheChartIsStillPlaced)
{
    ChartSettings settings = test::General();  // 計下月
    ASSERT_EQ(settings.leapMonthRule, LeapMonthRule::NextMonth);
    RecordingMessageBox messages;
    const ChartState s = Place({.month = 12, .day = 20, .hour = 11, .leap = true}, settings, messages);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kLeapTwelfthMessage);
    EXPECT_EQ(s.lifePalace, 2);  // counted as month 12
    EXPECT_EQ(s.bodyPalace, 0);
    EXPECT_EQ(test::ListedAt(s, 25), 3);  // 左輔 of month 12 at 卯

    messages.Clear();
    Place({.month = 12, .day = 20, .hour = 11, .leap = false}, settings, messages);
    Place({.month = 11, .day = 20, .hour = 11, .leap = true}, settings, messages);
    settings.leapMonthRule = LeapMonthRule::SixteenthToNext;
    Place({.month = 12, .day = 20, .hour = 11, .leap = true}, settings, messages);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST(EffectiveMonth, AMovedLeapMonthMovesThePalacesAndTheMonthStars)
{
    ChartSettings settings = test::Zhongzhou();  // 16為下月
    const ChartState moved = Place({.month = 4, .day = 20, .hour = 0, .leap = true}, settings);
    const ChartState fifth = Place({.month = 5, .day = 20, .hour = 0}, settings);
    const ChartState kept = Place({.month = 4, .day = 10, .hour = 0, .leap = true}, settings);
    const ChartState fourth = Place({.month = 4, .day = 10, .hour = 0}, settings);
    EXPECT_EQ(moved.lifePalace, 6);
    EXPECT_EQ(kept.lifePalace, 5);
    EXPECT_EQ(moved.ziDou, fifth.ziDou);
    for (int id : {25, 26, 34, 35, 40, 41, 36, 37, 38, 39}) {
        EXPECT_EQ(moved.stars[id].position, fifth.stars[id].position) << "star " << id;
        EXPECT_EQ(kept.stars[id].position, fourth.stars[id].position) << "star " << id;
    }
    EXPECT_NE(moved.stars[25].position, kept.stars[25].position);
}

TEST(YearFrame, StemBranchDirectionAndPalaceStems)
{
    struct Case {
        int year, gender;
        int stem, branch, forward;
    };
    const Case cases[] = {
        {1984, 0, 4, 4, 1}, {1984, 1, 4, 4, 0}, {1985, 0, 5, 5, 0},
        {1985, 1, 5, 5, 1}, {1980, 0, 0, 0, 1}, {2023, 1, 3, 7, 1},
    };
    for (const Case& c : cases) {
        ChartState s = test::StateFor({.year = c.year, .gender = c.gender});
        PlaceYearFrame(s);
        EXPECT_EQ(s.yearStem, c.stem) << c.year;
        EXPECT_EQ(s.yearBranch, c.branch) << c.year;
        EXPECT_EQ(s.forward, c.forward) << c.year << " gender " << c.gender;
    }
    // 甲 year: 丙寅 丁卯 … 乙亥, then 丙子 丁丑.
    ChartState s = test::StateFor({.year = 1984});
    PlaceYearFrame(s);
    const PalaceArray stems{6, 7, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(s.palaceStem, stems);
}

// Bureau is the 納音 element of the life palace's stem and branch. Stem values 甲乙 1, 丙丁 2,
// 戊己 3, 庚辛 4, 壬癸 5 plus branch values 子丑午未 1, 寅卯申酉 2, 辰巳戌亥 3, less 5 above 5,
// give 1 木 2 金 3 水 4 火 5 土.
int NayinBureau(int stem, int position)
{
    const int stemValue = JiaFirstStem(stem) / 2 + 1;
    constexpr int kBranchValue[12] = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3};
    int v = stemValue + kBranchValue[position];
    if (v > 5) v -= 5;
    constexpr int kBureauOfElement[6] = {-1, 1, 2, 0, 4, 3};
    return kBureauOfElement[v];
}

TEST(Bureau, IsTheNayinElementOfTheLifePalaceForEveryYearStem)
{
    for (int year = 1980; year < 1990; ++year) {
        ChartState s = test::StateFor({.year = year});
        PlaceYearFrame(s);
        for (int life = 0; life < 12; ++life)
            EXPECT_EQ(BureauOf(life, s.yearStem), NayinBureau(s.palaceStem[life], life))
                << "year " << year << " life palace " << life;
    }
    EXPECT_EQ(BureauOf(0, 4), 0);  // 甲 year, 命宮 子: 水二局
    EXPECT_EQ(BureauOf(0, 0), 4);  // 庚 year, 命宮 子: 火六局
}

TEST(ZiWei, ByBureauAndDay)
{
    struct Case {
        int bureau, day, position;
    };
    const Case cases[] = {
        {4, 1, 9},  {4, 2, 6},   {4, 3, 11}, {4, 4, 4},   {4, 5, 1},  {4, 6, 2},  {4, 30, 6},  // 火六
        {0, 1, 1},  {0, 2, 2},   {0, 3, 2},  {0, 28, 3},  {0, 29, 3}, {0, 30, 4},              // 水二
        {1, 1, 4},  {1, 2, 1},   {1, 3, 2},  {1, 30, 11},                                      // 木三
        {2, 1, 11}, {2, 30, 11},                                                               // 金四
        {3, 1, 6},  {3, 2, 11},  {3, 3, 4},  {3, 4, 1},   {3, 5, 2},                           // 土五
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZiWeiPosition(c.bureau, c.day), c.position) << "bureau " << c.bureau << " day " << c.day;
}

TEST(ZiWei, EveryDayOfEveryBureauLandsOnAPositionAndTheFirstDaysStepFromYin)
{
    for (int bureau = 0; bureau < 5; ++bureau) {
        const int n = bureau + 2;
        for (int day = 1; day <= 30; ++day) {
            const int p = ZiWeiPosition(bureau, day);
            ASSERT_GE(p, 0);
            ASSERT_LT(p, 12);
            // A day that is a multiple of the bureau number needs no borrowing: q steps from 寅.
            if (day % n == 0) {
                EXPECT_EQ(p, Wrap12(2 + day / n - 1)) << "bureau " << bureau << " day " << day;
            }
        }
    }
}

}  // namespace
}  // namespace twf
