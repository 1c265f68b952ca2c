#include <gtest/gtest.h>

#include "engine/moving_stars.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"

// 流曜 mirror the natal placements: a period of stem s puts its 祿 羊 陀 魁 鉞 where a birth year of
// stem s puts 祿存 擎羊 陀羅 天魁 天鉞, and a period of branch b its 馬 鸞 喜 (and a year its 年解)
// where a birth year of branch b puts 天馬 紅鸞 天喜 年解. Each case below is checked against a chart
// placed for such a birth year, so the natal rule and the moving one cannot drift apart.

namespace twf {
namespace {

enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

const ChartSettings& Settings()
{
    static const ChartSettings settings = test::Zhongzhou();
    return settings;
}

// 1980 is 庚申: year 1980 + k has stem index k mod 10 and branch index k mod 12.
ChartState BornInYearOf(int index) { return test::Place({.year = 1980 + index, .month = 5, .day = 9}, Settings()); }

constexpr FlowLevel kLevels[] = {FlowLevel::Decade, FlowLevel::MinorLimit, FlowLevel::Year,
                                 FlowLevel::Month,  FlowLevel::Day,        FlowLevel::Hour};

TEST(MovingStars, TheStemStarsStandWhereTheBirthYearsOfThatStemPutTheirs)
{
    struct Row {
        MovingStar moving;
        int natal;
    };
    const Row rows[] = {{MovingStar::LuCun, 27},
                        {MovingStar::QingYang, 21},
                        {MovingStar::TuoLuo, 22},
                        {MovingStar::TianKui, 17},
                        {MovingStar::TianYue, 18}};
    for (int stem = 0; stem < 10; ++stem) {
        const ChartState natal = BornInYearOf(stem);
        ASSERT_EQ(natal.yearStem, stem);
        for (FlowLevel level : kLevels) {
            const MovingStars m = ComputeMovingStars(level, stem, 0);
            for (const Row& row : rows)
                EXPECT_EQ(m.At(row.moving), test::ListedAt(natal, row.natal))
                    << "stem " << stem << " star " << row.natal << " level " << static_cast<int>(level);
        }
    }
}

TEST(MovingStars, ChangAndQuFollowThePeriodStem)
{
    // 甲 巳酉, 乙 午申, 丙戊 申午, 丁己 酉巳, 庚 亥卯, 辛 子寅, 壬 寅子, 癸 卯亥 (文昌 / 文曲).
    struct Case {
        const char16_t* stem;
        int chang, qu;
    };
    const Case cases[] = {{u"甲", Si, You}, {u"乙", Wu, Shen}, {u"丙", Shen, Wu}, {u"丁", You, Si}, {u"戊", Shen, Wu},
                          {u"己", You, Si}, {u"庚", Hai, Mao}, {u"辛", Zi, Yin},  {u"壬", Yin, Zi}, {u"癸", Mao, Hai}};
    for (const Case& c : cases) {
        int stem = -1;
        for (int s = 0; s < 10; ++s)
            if (StemNames[s] == c.stem) stem = s;
        ASSERT_GE(stem, 0);
        for (FlowLevel level : kLevels) {
            const MovingStars m = ComputeMovingStars(level, stem, 4);
            EXPECT_EQ(m.At(MovingStar::WenChang), c.chang) << "stem index " << stem;
            EXPECT_EQ(m.At(MovingStar::WenQu), c.qu) << "stem index " << stem;
        }
    }
}

// The verse the table comes from: 流昌 starts at 巳 and 流曲 at 酉, 甲 乙 … stepping forward for 昌
// and backward for 曲, never resting on the four tombs 辰 戌 丑 未; 戊 takes 丙's places and 己 丁's.
// So neither star ever stands on a tomb, and the two mirror each other across 寅–申.
TEST(MovingStars, ChangAndQuStepFromSiAndYouPastTheFourTombs)
{
    const auto tomb = [](int p) { return p == Chen || p == Xu || p == Chou || p == Wei; };
    const auto step = [&](int from, int steps, int direction) {
        int p = from;
        for (int k = 0; k < steps; ++k) {
            p = (p + direction + 12) % 12;
            while (tomb(p)) p = (p + direction + 12) % 12;
        }
        return p;
    };
    // Steps by stem, 甲 first: 甲 0, 乙 1, 丙 2, 丁 3, 戊 as 丙, 己 as 丁, 庚 4, 辛 5, 壬 6, 癸 7.
    constexpr int kSteps[10] = {0, 1, 2, 3, 2, 3, 4, 5, 6, 7};
    for (int jia = 0; jia < 10; ++jia) {
        const int stem = (jia + 4) % 10;  // 庚 first
        const MovingStars m = ComputeMovingStars(FlowLevel::Year, stem, 4);
        EXPECT_EQ(m.At(MovingStar::WenChang), step(Si, kSteps[jia], +1)) << "stem " << jia << " from 甲";
        EXPECT_EQ(m.At(MovingStar::WenQu), step(You, kSteps[jia], -1)) << "stem " << jia << " from 甲";
        EXPECT_FALSE(tomb(m.At(MovingStar::WenQu))) << "stem " << jia << " from 甲";
        EXPECT_EQ((m.At(MovingStar::WenChang) + m.At(MovingStar::WenQu)) % 12, 2) << "stem " << jia << " from 甲";
    }
}

TEST(MovingStars, TheBranchStarsStandWhereTheBirthYearsOfThatBranchPutTheirs)
{
    for (int branch = 0; branch < 12; ++branch) {
        const ChartState natal = BornInYearOf(branch);
        ASSERT_EQ(natal.yearBranch, branch);
        for (FlowLevel level : kLevels) {
            const MovingStars m = ComputeMovingStars(level, 0, branch);
            EXPECT_EQ(m.At(MovingStar::TianMa), test::ListedAt(natal, 14)) << "branch " << branch;
            EXPECT_EQ(m.At(MovingStar::HongLuan), test::ListedAt(natal, 51)) << "branch " << branch;
            EXPECT_EQ(m.At(MovingStar::TianXi), test::ListedAt(natal, 52)) << "branch " << branch;
            // 年解 moves with the flowing year alone.
            EXPECT_EQ(m.At(MovingStar::NianJie), level == FlowLevel::Year ? test::ListedAt(natal, 68) : -1)
                << "branch " << branch << " level " << static_cast<int>(level);
        }
    }
}

TEST(MovingStars, AStemOrBranchOutOfRangePlacesNothingItKeys)
{
    const MovingStars noStem = ComputeMovingStars(FlowLevel::Year, -1, 4);
    for (MovingStar s : {MovingStar::LuCun, MovingStar::QingYang, MovingStar::TuoLuo, MovingStar::TianKui,
                         MovingStar::TianYue, MovingStar::WenChang, MovingStar::WenQu})
        EXPECT_EQ(noStem.At(s), -1);
    EXPECT_EQ(noStem.At(MovingStar::TianMa), Yin);  // 子 year: 驛馬 at 寅
    const MovingStars noBranch = ComputeMovingStars(FlowLevel::Year, 4, 12);
    EXPECT_EQ(noBranch.At(MovingStar::LuCun), Yin);  // 甲 祿 at 寅
    for (MovingStar s : {MovingStar::TianMa, MovingStar::HongLuan, MovingStar::TianXi, MovingStar::NianJie})
        EXPECT_EQ(noBranch.At(s), -1);
}

TEST(MovingStars, OfAFlowTakeEachLevelsStemAndBranch)
{
    const ChartSettings& settings = Settings();
    const ChartState chart = test::SampleChart(settings);
    Flow flow;
    ASSERT_TRUE(ComputeFlow(chart, settings, test::Moment(2026, 12, 18, 9, 30), flow));
    // 2026 is 丙午: 祿 at 巳, 羊 午, 陀 辰, 魁 亥, 鉞 酉, 昌 申, 曲 午; 馬 申, 鸞 酉, 喜 卯, 年解 辰.
    const MovingStars year = MovingStarsOf(flow, FlowLevel::Year);
    const int expected[kMovingStarCount] = {Si, Wu, Chen, Hai, You, Shen, Wu, Shen, You, Mao, Chen};
    for (int k = 0; k < kMovingStarCount; ++k) EXPECT_EQ(year.at[k], expected[k]) << "star " << k;
    for (FlowLevel level : kLevels) {
        const FlowPeriod& period = flow.Level(level);
        const MovingStars m = MovingStarsOf(flow, level);
        const MovingStars direct = ComputeMovingStars(level, period.stem, period.branch);
        EXPECT_EQ(m.at, direct.at) << "level " << static_cast<int>(level);
    }

    // A child before the first decade has no decade, and so no moving stars of one.
    Flow young;
    ASSERT_TRUE(ComputeFlow(chart, settings, test::Moment(1986, 6, 1, 12, 0), young));
    ASSERT_LT(young.Level(FlowLevel::Decade).palace, 0);
    EXPECT_EQ(MovingStarsOf(young, FlowLevel::Decade).at, MovingStars{}.at);
    EXPECT_EQ(MovingStarsOf(Flow{}, FlowLevel::Year).at, MovingStars{}.at);
}

}  // namespace
}  // namespace twf
