#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/chart_steps.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using test::LunarBirth;
using test::Place;

const ChartSettings& Settings()
{
    static const ChartSettings settings = test::Zhongzhou();
    return settings;
}

// Positions 0..11 from 子.
enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

// 1984 is 甲子: year 1984 + k has the 甲-first stem k mod 10 and its branch at position k mod 12.
int YearWithBranchAt(int position) { return 1984 + position; }
int YearWithStem(int jiaFirst) { return 1984 + jiaFirst; }

// The branch group of a position: 0 寅午戌, 1 申子辰, 2 巳酉丑, 3 亥卯未.
int GroupOf(int position)
{
    if (position == Yin || position == Wu || position == Xu) return 0;
    if (position == Shen || position == Zi || position == Chen) return 1;
    if (position == Si || position == You || position == Chou) return 2;
    return 3;
}

TEST(StarsOfTheYearBranch, FollowTheirRulesForEveryBranch)
{
    for (int b = 0; b < 12; ++b) {
        const ChartState s = Place({.year = YearWithBranchAt(b), .month = 6, .day = 14, .hour = 3}, Settings());
        const int group = GroupOf(b);
        const int season = Wrap12(b + 1) / 3;  // 亥子丑 0, 寅卯辰 1, 巳午未 2, 申酉戌 3
        const int tianMa[4] = {Shen, Yin, Hai, Si};
        const int guChen[4] = {Yin, Si, Shen, Hai};
        const int guaSu[4] = {Xu, Chou, Chen, Wei};
        const int xianChi[4] = {Mao, You, Wu, Zi};
        const int jieSha[4] = {Hai, Si, Yin, Shen};
        const int poSui = b % 3 == 0 ? Si : b % 3 == 1 ? Chou : You;  // 子午卯酉 巳, 辰戌丑未 丑, 寅申巳亥 酉
        struct Expect {
            int star, position;
        };
        const Expect expected[] = {
            {14, tianMa[group]},                          // 天馬 at the 驛馬 of the group
            {51, Wrap12(Mao - b)},                        // 紅鸞 from 卯 back
            {52, Wrap12(You - b)},                        // 天喜 opposite 紅鸞
            {53, guChen[season]},                         // 孤辰
            {54, guaSu[season]},                          // 寡宿
            {46, Wrap12(b + 1)},                          // 天空 one past the year
            {47, Wrap12(Wu - b)},                         // 天哭 from 午 back
            {48, Wrap12(Wu + b)},                         // 天虛 from 午 forward
            {49, Wrap12(Chen + b)},                       // 龍池 from 辰 forward
            {50, Wrap12(Xu - b)},                         // 鳳閣 from 戌 back
            {56, poSui},                                  // 破碎
            {60, xianChi[group]},                         // 咸池
            {61, Wrap12(Si + b)},                         // 月德 from 巳 forward
            {68, Wrap12(Xu - b)},                         // 年解 from 戌 back
            {69, Wrap12(b + 6 + (b % 2 == 0 ? 1 : -1))},  // 大耗 beside the opposite branch
            {70, jieSha[group]},                          // 劫煞
        };
        for (const Expect& e : expected)
            EXPECT_EQ(test::ListedAt(s, e.star), e.position) << "year branch at " << b << ", star " << e.star;
    }
}

TEST(StarsOfTheYearStem, FollowTheirRulesForEveryStem)
{
    // 天魁 and 天鉞: 甲戊庚 牛羊, 乙己 鼠猴, 丙丁 豬雞, 辛 馬虎, 壬癸 兔蛇.
    //                         甲    乙   丙   丁   戊    己   庚    辛  壬   癸
    const int tianKui[10] = {Chou, Zi, Hai, Hai, Chou, Zi, Chou, Wu, Mao, Mao};
    const int tianYue[10] = {Wei, Shen, You, You, Wei, Shen, Wei, Yin, Si, Si};
    for (int s = 0; s < 10; ++s) {
        const ChartState c = Place({.year = YearWithStem(s), .month = 2, .day = 3, .hour = 9}, Settings());
        const int luCun = test::ListedAt(c, 27);
        EXPECT_EQ(test::ListedAt(c, 21), Wrap12(luCun + 1)) << "stem " << s;  // 擎羊 ahead of 祿存
        EXPECT_EQ(test::ListedAt(c, 22), Wrap12(luCun - 1)) << "stem " << s;  // 陀羅 behind
        EXPECT_EQ(test::ListedAt(c, 17), tianKui[s]) << "stem " << s;
        EXPECT_EQ(test::ListedAt(c, 18), tianYue[s]) << "stem " << s;
        // 截空: 甲己 申酉, 乙庚 午未, 丙辛 辰巳, 丁壬 寅卯, 戊癸 子丑.
        EXPECT_EQ(test::ListedAt(c, 62), Wrap12(Shen - 2 * (s % 5))) << "stem " << s;
        EXPECT_EQ(test::ListedAt(c, 63), Wrap12(You - 2 * (s % 5))) << "stem " << s;
    }
    const int luCun[10] = {Yin, Mao, Si, Wu, Si, Wu, Shen, You, Hai, Zi};
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(test::ListedAt(Place({.year = YearWithStem(s)}, Settings()), 27), luCun[s]) << "stem " << s;
}

TEST(StarsOfTheMonth, FollowTheirRulesForEveryMonth)
{
    const int tianWu[4] = {Si, Shen, Yin, Hai};
    for (int m = 1; m <= 12; ++m) {
        const ChartState s = Place({.year = 1990, .month = m, .day = 1, .hour = 0}, Settings());
        EXPECT_EQ(test::ListedAt(s, 25), Wrap12(Chen + m - 1)) << "month " << m;              // 左輔 from 辰
        EXPECT_EQ(test::ListedAt(s, 26), Wrap12(Xu - (m - 1))) << "month " << m;              // 右弼 from 戌 back
        EXPECT_EQ(test::ListedAt(s, 34), Wrap12(You + m - 1)) << "month " << m;               // 天刑 from 酉
        EXPECT_EQ(test::ListedAt(s, 35), Wrap12(Chou + m - 1)) << "month " << m;              // 天姚 from 丑
        EXPECT_EQ(test::ListedAt(s, 36), Wrap12(Shen + 2 * ((m - 1) / 2))) << "month " << m;  // 解神
        EXPECT_EQ(test::ListedAt(s, 37), tianWu[(m - 1) % 4]) << "month " << m;               // 天巫
        EXPECT_EQ(test::ListedAt(s, 39), Wrap12(Yin - 2 * (m - 1))) << "month " << m;         // 陰煞
        // Day 1: 三台 with 左輔, 八座 with 右弼.
        EXPECT_EQ(test::ListedAt(s, 40), test::ListedAt(s, 25)) << "month " << m;
        EXPECT_EQ(test::ListedAt(s, 41), test::ListedAt(s, 26)) << "month " << m;
    }
}

TEST(StarsOfTheHour, FollowTheirRulesForEveryHour)
{
    for (int t = 0; t < 12; ++t) {
        const ChartState s = Place({.year = 1990, .month = 5, .day = 1, .hour = t}, Settings());
        EXPECT_EQ(test::ListedAt(s, 15), Wrap12(Xu - t)) << "hour " << t;    // 文昌 from 戌 back
        EXPECT_EQ(test::ListedAt(s, 16), Wrap12(Chen + t)) << "hour " << t;  // 文曲 from 辰
        EXPECT_EQ(test::ListedAt(s, 23), Wrap12(Hai - t)) << "hour " << t;   // 地空 from 亥 back
        EXPECT_EQ(test::ListedAt(s, 24), Wrap12(Hai + t)) << "hour " << t;   // 地劫 from 亥
        EXPECT_EQ(test::ListedAt(s, 32), Wrap12(Wu + t)) << "hour " << t;    // 台輔 from 午
        EXPECT_EQ(test::ListedAt(s, 33), Wrap12(Yin + t)) << "hour " << t;   // 封誥 from 寅
        // Day 1: 恩光 and 天貴 one behind 文昌 and 文曲.
        EXPECT_EQ(test::ListedAt(s, 42), Wrap12(Xu - t - 1)) << "hour " << t;
        EXPECT_EQ(test::ListedAt(s, 43), Wrap12(Chen + t - 1)) << "hour " << t;
    }
}

TEST(StarsCountedByTheDay, TellingCases)
{
    struct Case {
        int month, day, hour, star, position;
    };
    const Case cases[] = {
        {1, 1, 0, 40, Chen},                        // 三台 with 左輔
        {1, 30, 0, 40, You},                        // 辰 + 29
        {1, 1, 0, 41, Xu},                          // 八座 with 右弼
        {1, 30, 0, 41, Si},                         // (10 − 29 + 36) mod 12
        {7, 12, 0, 41, Si},                         // 右弼 辰, back 11
        {1, 1, 0, 42, You},                         // 恩光 one before 文昌 at 戌
        {1, 3, 0, 42, Hai},   {1, 30, 5, 42, You},  // 文昌 巳, + 29 − 1
        {1, 1, 0, 43, Mao},                         // 天貴 one before 文曲 at 辰
        {1, 20, 11, 43, You},                       // 文曲 卯, + 19 − 1
    };
    for (const Case& c : cases) {
        const ChartState s = Place({.year = 1990, .month = c.month, .day = c.day, .hour = c.hour}, Settings());
        EXPECT_EQ(test::ListedAt(s, c.star), c.position)
            << "month " << c.month << " day " << c.day << " hour " << c.hour << " star " << c.star;
    }
}

TEST(FireAndBellStars, StartByTheYearGroupAndRunByTheHour)
{
    struct Case {
        int yearBranchAt, hour, fire, bell;
    };
    const Case cases[] = {
        {Shen, 0, Yin, Xu}, {Wu, 3, Chen, Wu},    {Yin, 0, Chou, Mao}, {Zi, 11, Chou, You},
        {Si, 0, Mao, Xu},   {Chou, 6, You, Chen}, {Hai, 0, You, Xu},   {Wei, 4, Chou, Yin},
    };
    for (const Case& c : cases) {
        const ChartState s = Place({.year = YearWithBranchAt(c.yearBranchAt), .hour = c.hour}, Settings());
        EXPECT_EQ(test::ListedAt(s, 19), c.fire) << "year at " << c.yearBranchAt << " hour " << c.hour;
        EXPECT_EQ(test::ListedAt(s, 20), c.bell) << "year at " << c.yearBranchAt << " hour " << c.hour;
    }
}

TEST(TianCaiAndTianShou, CountFromTheLifeAndBodyPalacesByTheYearBranch)
{
    for (int b = 0; b < 12; ++b)
        for (int hour : {0, 7}) {
            const ChartState s = Place({.year = YearWithBranchAt(b), .month = 4, .hour = hour}, Settings());
            EXPECT_EQ(test::ListedAt(s, 57), Wrap12(b + s.lifePalace));
            EXPECT_EQ(test::ListedAt(s, 58), Wrap12(b + s.bodyPalace));
        }
}

TEST(XunKong, TakesTheTwoBranchesTheYearsXunLeavesOver)
{
    for (int n = 0; n < 60; ++n) {
        const int year = 1980 + n;  // 1980 is 庚申, sexagenary 0
        const ChartState s = Place({.year = year}, Settings());
        const int jia = n - JiaFirstStem(n % 10);  // the 甲 that opens the year's 旬
        bool covered[12] = {};
        for (int j = 0; j < 10; ++j) covered[PositionOfBranch(BranchOf(jia + j + 60))] = true;
        std::vector<int> left;
        for (int p = 0; p < 12; ++p)
            if (!covered[p]) left.push_back(p);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(test::ListedAt(s, 66), left[0]) << "year " << year;
        EXPECT_EQ(test::ListedAt(s, 67), left[1]) << "year " << year;
    }
    struct Case {
        int year, first;
    };
    for (const Case c : {Case{1984, Xu}, Case{1983, Zi}, Case{1974, Zi}, Case{1994, Shen}}) {
        const ChartState s = Place({.year = c.year}, Settings());
        EXPECT_EQ(test::ListedAt(s, 66), c.first) << c.year;
        EXPECT_EQ(test::ListedAt(s, 67), c.first + 1) << c.year;
    }
}

TEST(ShangShi, TradePlacesOnlyInABackwardChartUnderYangForwardYinBackward)
{
    ChartSettings yinYang = test::Zhongzhou();  // 陽順陰逆
    ChartSettings either = test::General();     // 不分陰陽
    ASSERT_EQ(yinYang.shangShiRule, 0);
    ASSERT_EQ(either.shangShiRule, 1);
    for (int month = 1; month <= 12; ++month)
        for (int gender : {0, 1}) {
            const LunarBirth birth{.year = 1985, .month = month, .hour = 0, .gender = gender};  // 乙丑
            const ChartState a = Place(birth, yinYang);
            const ChartState b = Place(birth, either);
            const int l = a.lifePalace;
            const bool swapped = a.forward == 0;
            EXPECT_EQ(test::ListedAt(a, 64), Wrap12(l + (swapped ? 7 : 5)))
                << "month " << month << " gender " << gender;
            EXPECT_EQ(test::ListedAt(a, 65), Wrap12(l + (swapped ? 5 : 7)))
                << "month " << month << " gender " << gender;
            EXPECT_EQ(test::ListedAt(b, 64), Wrap12(l + 5)) << "month " << month << " gender " << gender;
            EXPECT_EQ(test::ListedAt(b, 65), Wrap12(l + 7)) << "month " << month << " gender " << gender;
        }
    // A backward chart with 命宮 at 子: 天傷 未 and 天使 巳, or 巳 and 未 under 不分陰陽.
    const LunarBirth backward{.year = 1984, .month = 1, .hour = 2, .gender = 1};
    const ChartState a = Place(backward, yinYang);
    ASSERT_EQ(a.forward, 0);
    ASSERT_EQ(a.lifePalace, Zi);
    EXPECT_EQ(test::ListedAt(a, 64), Wei);
    EXPECT_EQ(test::ListedAt(a, 65), Si);
    const ChartState b = Place(backward, either);
    EXPECT_EQ(test::ListedAt(b, 64), Si);
    EXPECT_EQ(test::ListedAt(b, 65), Wei);
}

std::vector<int> ListOf(const ChartState& s, int p)
{
    return {s.palaceStars[p].begin(), s.palaceStars[p].begin() + s.palaceStarCount[p]};
}

TEST(ShowStar, ASwitchedOffStarIsAbsentAndTheOthersKeepTheirOrder)
{
    const LunarBirth birth{.year = 1978, .month = 8, .day = 17, .hour = 6};
    const ChartState all = Place(birth, Settings());
    for (int off : {32, 40, 51, 62, 66, 70}) {
        ChartSettings settings = Settings();
        settings.showStar[off - kFirstMinorStar] = 0;
        const ChartState some = Place(birth, settings);
        EXPECT_EQ(test::TimesListed(some, off), 0) << "star " << off;
        for (int p = 0; p < 12; ++p) {
            std::vector<int> expected = ListOf(all, p);
            expected.erase(std::remove(expected.begin(), expected.end(), off), expected.end());
            EXPECT_EQ(ListOf(some, p), expected) << "star " << off << " position " << p;
        }
    }
}

TEST(ShowStar, WithEveryMinorStarOffOnlyTheMainAndAuxiliaryStarsAreListed)
{
    ChartSettings settings = Settings();
    settings.showStar.fill(0);
    const ChartState s = Place({.year = 2001, .month = 9, .day = 28, .hour = 10}, settings);
    int listed = 0;
    for (int p = 0; p < 12; ++p) listed += s.palaceStarCount[p];
    EXPECT_EQ(listed, 28);
    for (int id = 0; id < 28; ++id) EXPECT_EQ(test::TimesListed(s, id), 1) << id;
    EXPECT_EQ(s.boshiAt[s.stars[27].position], 83);  // the 博士 series still starts at 祿存
}

TEST(EveryStar, IsListedOnceWhenAllAreShown)
{
    for (int year : {1950, 1984, 2011})
        for (int month : {1, 6, 12}) {
            const ChartState s =
                Place({.year = year, .month = month, .day = month * 2, .hour = month % 12}, Settings());
            for (int id = 0; id <= 70; ++id) {
                const int expected = id >= 28 && id <= 31 ? 0 : 1;
                EXPECT_EQ(test::TimesListed(s, id), expected)
                    << "year " << year << " month " << month << " star " << id;
                if (expected == 1) {
                    EXPECT_EQ(test::ListedAt(s, id), s.stars[id].position) << id;
                }
            }
        }
}

}  // namespace
}  // namespace twf
