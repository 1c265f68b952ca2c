#include <gtest/gtest.h>

#include <algorithm>

#include "engine/chart_steps.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using test::Place;

enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

// Each of the twelve stars of a series stands in exactly one palace.
void ExpectWholeSeries(const PalaceArray& at, int first)
{
    PalaceArray sorted = at;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 12; ++k) EXPECT_EQ(sorted[k], first + k);
}

TEST(LifeStages, StartByTheBureauAndRunWithTheChart)
{
    struct Case {
        int bureau, start;
    };
    const Case cases[] = {{0, Shen}, {1, Hai}, {2, Si}, {3, Shen}, {4, Yin}, {7, Shen}};
    for (const Case& c : cases)
        for (int forward : {0, 1}) {
            ChartState s;
            s.bureau = static_cast<int16_t>(c.bureau);
            s.forward = static_cast<int16_t>(forward);
            PlaceLifeStages(s);
            EXPECT_EQ(s.stageAt[c.start], 71) << "bureau " << c.bureau;
            EXPECT_EQ(s.stageAt[Wrap12(c.start + (forward ? 1 : -1))], 72) << "bureau " << c.bureau;
            EXPECT_EQ(s.stageAt[Wrap12(c.start + (forward ? 11 : -11))], 82) << "bureau " << c.bureau;
            ExpectWholeSeries(s.stageAt, 71);
        }
    // 火六局 backward: 長生 寅, 沐浴 丑, 冠帶 子 … 養 卯.
    ChartState s;
    s.bureau = 4;
    s.forward = 0;
    PlaceLifeStages(s);
    EXPECT_EQ(s.stageAt[Yin], 71);
    EXPECT_EQ(s.stageAt[Chou], 72);
    EXPECT_EQ(s.stageAt[Zi], 73);
    EXPECT_EQ(s.stageAt[Mao], 82);
}

TEST(YearSeries, SuijianAtTheKeyYearAndJiangxingAtItsGroupsCentre)
{
    const int jiangxing[12] = {Zi, You, Wu, Mao, Zi, You, Wu, Mao, Zi, You, Wu, Mao};
    for (int b = 0; b < 12; ++b) {
        ChartState s;
        s.selectedYear = -1;
        s.yearBranch = BranchOfPosition(b);
        PlaceYearSeries(s);
        EXPECT_EQ(s.suijianAt[b], 107) << b;
        EXPECT_EQ(s.suijianAt[Wrap12(b + 1)], 108) << b;  // 晦氣 next, always forward
        EXPECT_EQ(s.suijianAt[Wrap12(b - 1)], 118) << b;
        EXPECT_EQ(s.jiangxingAt[jiangxing[b]], 95) << b;
        EXPECT_EQ(s.jiangxingAt[Wrap12(jiangxing[b] + 1)], 96) << b;
        ExpectWholeSeries(s.suijianAt, 107);
        ExpectWholeSeries(s.jiangxingAt, 95);
    }
}

TEST(YearSeries, FollowTheSelectedFlowingYearAndComeBackWithoutIt)
{
    // 1990 is 庚午.
    ChartState s = Place({.year = 1990, .month = 3, .day = 3, .hour = 3, .currentYear = 2030}, test::Zhongzhou());
    EXPECT_EQ(s.suijianAt[Wu], 107);
    EXPECT_EQ(s.jiangxingAt[Wu], 95);
    const PalaceArray natalStages = s.stageAt;
    const PalaceArray natalBoshi = s.boshiAt;

    // Tap a decade, then the year of branch 子 in it.
    s.periodLevel = 1;
    s.selectedDecade = static_cast<int16_t>(s.currentDecade);
    ComputeDecadeYears(s);
    ASSERT_NE(s.decadeYear[Zi], -1);
    s.periodLevel = 2;
    s.selectedYear = Zi;
    ComputeYearMonths(s);
    PlaceYearSeries(s);
    EXPECT_EQ(s.suijianAt[Zi], 107);
    EXPECT_EQ(s.jiangxingAt[Zi], 95);
    EXPECT_EQ(s.stageAt, natalStages);
    EXPECT_EQ(s.boshiAt, natalBoshi);

    // Back to the decade level.
    s.periodLevel = 1;
    s.selectedYear = -1;
    PlaceYearSeries(s);
    EXPECT_EQ(s.suijianAt[Wu], 107);
    EXPECT_EQ(s.jiangxingAt[Wu], 95);
}

TEST(BoshiSeries, StartsAtLuCunAndRunsWithTheChart)
{
    // 甲 year: 祿存 at 寅. A 甲 female runs backward.
    const ChartState back = Place({.year = 1984, .gender = 1}, test::Zhongzhou());
    ASSERT_EQ(back.forward, 0);
    ASSERT_EQ(back.stars[27].position, Yin);
    EXPECT_EQ(back.boshiAt[Yin], 83);
    EXPECT_EQ(back.boshiAt[Chou], 84);
    EXPECT_EQ(back.boshiAt[Zi], 85);
    EXPECT_EQ(back.boshiAt[Mao], 94);
    const ChartState ahead = Place({.year = 1984, .gender = 0}, test::Zhongzhou());
    EXPECT_EQ(ahead.boshiAt[Yin], 83);
    EXPECT_EQ(ahead.boshiAt[Mao], 84);
    ExpectWholeSeries(ahead.boshiAt, 83);
}

}  // namespace
}  // namespace twf
