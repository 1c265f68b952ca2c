#include <gtest/gtest.h>

#include "engine/chart_steps.h"
#include "engine/four_transformations.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"

namespace twf {
namespace {

using test::LunarBirth;
using test::Place;

// A state whose lists are empty, as PlaceChart leaves them before the main stars.
ChartState EmptyLists(int yearStem = 4)
{
    ChartState s;
    s.yearStem = static_cast<int16_t>(yearStem);
    for (auto& list : s.palaceStars) list.fill(-1);
    for (auto& star : s.stars) star = {-7, -7};
    return s;
}

TEST(MainStars, FollowZiWeiAndTheMirroredTianFuForEveryPosition)
{
    const ChartSettings settings = test::Zhongzhou();
    for (int z = 0; z < 12; ++z) {
        ChartState s = EmptyLists();
        PlaceMainStars(s, settings, z);
        const int f = Wrap12(4 - z);  // 紫微 and 天府 mirror each other about 寅–申
        const int expected[14] = {z,
                                  Wrap12(z - 1),
                                  Wrap12(z - 3),
                                  Wrap12(z - 4),
                                  Wrap12(z - 5),
                                  Wrap12(z - 8),
                                  f,
                                  Wrap12(f + 1),
                                  Wrap12(f + 2),
                                  Wrap12(f + 3),
                                  Wrap12(f + 4),
                                  Wrap12(f + 5),
                                  Wrap12(f + 6),
                                  Wrap12(f + 10)};
        int listed = 0;
        for (int id = 0; id < 14; ++id) {
            EXPECT_EQ(s.stars[id].position, expected[id]) << "紫微 at " << z << ", star " << id;
            EXPECT_EQ(test::TimesListed(s, id), 1) << "紫微 at " << z << ", star " << id;
        }
        for (int p = 0; p < 12; ++p) listed += s.palaceStarCount[p];
        EXPECT_EQ(listed, 14);
    }
}

TEST(MainStars, ZiWeiAtYinAndAtZi)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState yin = EmptyLists();
    PlaceMainStars(yin, settings, 2);
    //                    紫 機 陽  武  同 廉 府 陰 貪 巨 相 梁 殺 破
    const int atYin[14] = {2, 1, 11, 10, 9, 6, 2, 3, 4, 5, 6, 7, 8, 0};
    for (int id = 0; id < 14; ++id) EXPECT_EQ(yin.stars[id].position, atYin[id]) << id;
    // 紫微 and 天府 share 寅, in that order; 廉貞 comes before 天相 at 午.
    ASSERT_EQ(yin.palaceStarCount[2], 2);
    EXPECT_EQ(yin.palaceStars[2][0], 0);
    EXPECT_EQ(yin.palaceStars[2][1], 6);
    ASSERT_EQ(yin.palaceStarCount[6], 2);
    EXPECT_EQ(yin.palaceStars[6][0], 5);
    EXPECT_EQ(yin.palaceStars[6][1], 10);

    ChartState zi = EmptyLists();
    PlaceMainStars(zi, settings, 0);
    EXPECT_EQ(zi.stars[6].position, 4);
    EXPECT_EQ(zi.stars[13].position, 2);
    EXPECT_EQ(zi.stars[5].position, 4);
}

TEST(PlaceStar, AMinorStarSwitchedOffChangesNothing)
{
    ChartSettings settings = test::Zhongzhou();
    settings.showStar[40 - kFirstMinorStar] = 0;  // 三台
    ChartState s = EmptyLists();
    PlaceStar(s, settings, 40, 3);
    EXPECT_EQ(s.stars[40].position, -7);
    EXPECT_EQ(s.stars[40].transformation, -7);
    EXPECT_EQ(s.palaceStarCount[3], 0);
    PlaceStar(s, settings, 41, 3);  // 八座 is still on
    ASSERT_EQ(s.palaceStarCount[3], 1);
    EXPECT_EQ(s.palaceStars[3][0], 41);
}

TEST(PlaceStar, ListsHoldSeventeenStarsAndTheEighteenthIsOnlyRecorded)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState s = EmptyLists();
    for (int id = 32; id < 50; ++id) PlaceStar(s, settings, id, 5);
    ASSERT_EQ(s.palaceStarCount[5], 17);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(s.palaceStars[5][i], 32 + i);
    EXPECT_EQ(s.stars[49].position, 5);
    EXPECT_EQ(test::TimesListed(s, 49), 0);
    EXPECT_EQ(s.palaceStarCount[4], 0);
}

TEST(PlaceStar, IgnoresTheTransformationMarksAndOutOfRangeArguments)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState s = EmptyLists();
    for (int id : {28, 29, 30, 31, 71, 118, -1}) PlaceStar(s, settings, id, 0);
    PlaceStar(s, settings, 0, 12);
    PlaceStar(s, settings, 0, -1);
    for (int p = 0; p < 12; ++p) EXPECT_EQ(s.palaceStarCount[p], 0);
    EXPECT_EQ(s.stars[28].position, -7);
    EXPECT_EQ(s.stars[0].position, -7);
}

TEST(Transformations, AJiaYearWithTheDefaultTables)
{
    for (const ChartSettings& settings : {test::Zhongzhou(), test::General()}) {
        const ChartState s = Place({.year = 1984, .month = 7, .day = 9, .hour = 6}, settings);
        for (int p = 0; p < 12; ++p)
            for (int i = 0; i < s.palaceStarCount[p]; ++i) {
                const int id = s.palaceStars[p][i];
                const int expected = id == 5 ? 28 : id == 13 ? 29 : id == 3 ? 30 : id == 2 ? 31 : -1;
                EXPECT_EQ(s.stars[id].transformation, expected) << "star " << id;
            }
    }
}

TEST(Transformations, TheSchoolsDifferWhereTheirTablesDo)
{
    // 庚 year: 化科 on 太陰 (一般) or 天府 (中州); 戊 year: 化科 on 右弼 or 太陽.
    const ChartSettings general = test::General();
    const ChartSettings zhongzhou = test::Zhongzhou();
    EXPECT_EQ(TransformationOf(general, 7, 0), 30);
    EXPECT_EQ(TransformationOf(general, 6, 0), -1);
    EXPECT_EQ(TransformationOf(zhongzhou, 6, 0), 30);
    EXPECT_EQ(TransformationOf(zhongzhou, 7, 0), -1);
    EXPECT_EQ(TransformationOf(general, 26, 8), 30);
    EXPECT_EQ(TransformationOf(zhongzhou, 2, 8), 30);
    EXPECT_EQ(TransformationOf(zhongzhou, 8, 8), 28);  // 戊: 貪狼 化祿
    EXPECT_EQ(TransformationOf(zhongzhou, 1, 8), 31);  // 戊: 天機 化忌
}

TEST(Transformations, AStarTwiceInARowTakesTheFirstColumn)
{
    ChartSettings settings = test::Zhongzhou();
    settings.fourTransformations[4] = {9, 5, 5, 9};
    EXPECT_EQ(TransformationOf(settings, 5, 4), 29);
    EXPECT_EQ(TransformationOf(settings, 9, 4), 28);
    EXPECT_EQ(TransformationOf(settings, 3, 4), -1);
    EXPECT_EQ(TransformationOf(settings, 5, 10), -1);  // no such stem
    const ChartState s = Place({.year = 1984}, settings);
    EXPECT_EQ(s.stars[5].transformation, 29);
    EXPECT_EQ(s.stars[9].transformation, 28);
}

TEST(Transformations, LuCunAndTheMinorStarsNeverCarryOne)
{
    const ChartSettings settings = test::General();
    for (int year = 1980; year < 1990; ++year) {
        const ChartState s = Place({.year = year, .month = 3, .day = 12, .hour = 5}, settings);
        for (int id = 27; id <= 70; ++id) {
            if (id >= 28 && id <= 31) continue;
            EXPECT_EQ(s.stars[id].transformation, -1) << "year " << year << " star " << id;
        }
        int marked = 0;
        for (int id = 0; id < 27; ++id) marked += s.stars[id].transformation != -1;
        EXPECT_EQ(marked, 4) << "year " << year;
    }
}

TEST(Brightness, ReadsTheTableInForce)
{
    ChartSettings settings = test::Zhongzhou();
    EXPECT_EQ(BrightnessOf(settings, 0, 0), 2);  // 紫微 at 子: 平
    EXPECT_EQ(BrightnessOf(settings, 14, 0), -1);
    EXPECT_EQ(BrightnessOf(settings, 71, 0), -1);
    EXPECT_EQ(BrightnessOf(settings, 0, 12), -1);
    EXPECT_EQ(BrightnessOf(settings, -1, 0), -1);
}

TEST(Brightness, WhichStarsCanShowAMarkUnderEachSchool)
{
    ChartSettings settings = test::Zhongzhou();
    for (int school = 0; school < 3; ++school) {
        settings.brightnessSchool = static_cast<int16_t>(school);
        ApplySettings(settings);
        for (int id = 0; id < 71; ++id) {
            bool any = false;
            for (int p = 0; p < 12; ++p) any = any || BrightnessOf(settings, id, p) != -1;
            bool expected = false;
            if (school == 0)
                expected = id != 55 && id != 59 && id != 61 && id != 68;
            else
                expected = id <= 13 || id == 15 || id == 16 || (id >= 19 && id <= 22);
            EXPECT_EQ(any, expected) << "school " << school << " star " << id;
        }
    }
}

}  // namespace
}  // namespace twf
