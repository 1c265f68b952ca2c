#include "model/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace twf {
namespace {

std::u16string Join(Text a, Text b) { return std::u16string(a) + std::u16string(b); }

TEST(IndexConventions, YearsGiveStemBranchAndNames)
{
    struct Case {
        int year;
        int stem;
        int branch;
        Text stemName;
        Text branchName;
        Text animal;
    };
    const Case cases[] = {
        {1984, 4, 4, u"甲", u"子", u"鼠"},
        {1980, 0, 0, u"庚", u"申", u"猴"},
        {2000, 0, 8, u"庚", u"辰", u"龍"},
        {1901, 1, 5, u"辛", u"丑", u"牛"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(StemOf(c.year), c.stem);
        EXPECT_EQ(BranchOf(c.year), c.branch);
        EXPECT_EQ(StemNames[StemOf(c.year)], c.stemName);
        EXPECT_EQ(BranchNames[BranchOf(c.year)], c.branchName);
        EXPECT_EQ(ZodiacNames[BranchOf(c.year)], c.animal);
    }
}

// Sixty years make one cycle of sixty different stem-branch pairs, each a yang stem with a yang
// branch or a yin with a yin; 1984 opens a cycle with 甲子 and 1983 closes the last with 癸亥.
TEST(IndexConventions, SixtyYearsMakeOneCycle)
{
    std::set<std::u16string> pairs;
    for (int year = 1984; year < 1984 + 60; ++year) {
        SCOPED_TRACE(year);
        pairs.insert(Join(StemNames[StemOf(year)], BranchNames[BranchOf(year)]));
        EXPECT_EQ(StemOf(year) % 2, BranchOf(year) % 2);
        EXPECT_EQ(StemOf(year + 60), StemOf(year));
        EXPECT_EQ(BranchOf(year - 60), BranchOf(year));
    }
    EXPECT_EQ(pairs.size(), 60u);
    EXPECT_EQ(Join(StemNames[StemOf(1984)], BranchNames[BranchOf(1984)]), u"甲子");
    EXPECT_EQ(Join(StemNames[StemOf(1983)], BranchNames[BranchOf(1983)]), u"癸亥");
    EXPECT_EQ(Join(StemNames[StemOf(2043)], BranchNames[BranchOf(2043)]), u"癸亥");
}

TEST(IndexConventions, PositionsAndBranches)
{
    EXPECT_EQ(BranchOfPosition(0), 4);  // 子
    EXPECT_EQ(BranchNames[BranchOfPosition(0)], u"子");
    EXPECT_EQ(PositionOfBranch(0), 8);  // 申
    EXPECT_EQ(BranchNames[BranchOfPosition(11)], u"亥");
    for (int p = 0; p < 12; ++p) EXPECT_EQ(PositionOfBranch(BranchOfPosition(p)), p);
    EXPECT_EQ(JiaFirstStem(4), 0);  // 甲
    EXPECT_EQ(JiaFirstStem(3), 9);  // 癸
    EXPECT_EQ(StemOf(-1), 9);
    EXPECT_EQ(Wrap12(-1), 11);
}

TEST(NameTables, FullRoleNamesJoinTheirCharacters)
{
    for (int role = 0; role < 12; ++role) {
        SCOPED_TRACE(role);
        EXPECT_EQ(Join(PalaceRoleFullFirst[role], PalaceRoleFullSecond[role]), PalaceRoleFull[role]);
        const bool differs = PalaceRoleFullFirst[role] != PalaceRoleShort[role];
        EXPECT_EQ(differs, role == 5 || role == 10);
    }
    EXPECT_EQ(PalaceRoleFull[0], u"命宮");
    EXPECT_EQ(PalaceRoleFull[5], u"交友");
    EXPECT_EQ(PalaceRoleShort[5], u"友");
    EXPECT_EQ(PalaceRoleFull[11], u"兄弟");
}

TEST(NameTables, BureausNumeralsAndSymbols)
{
    EXPECT_EQ(Join(BureauElementNames[0], BureauNumberNames[0]), u"水二");
    EXPECT_EQ(Join(BureauElementNames[4], BureauNumberNames[4]), u"火六");
    EXPECT_EQ(Numerals[0], u"零");
    EXPECT_EQ(Numerals[10], u"十");
    EXPECT_EQ(BoardModeNames[2], u"人盤");
    EXPECT_EQ(BrightnessWords[4], u"陷");
    EXPECT_EQ(SymbolPalette[5], u"\u3000");
    // By default 廟 shows ◎, 旺 ○ and 陷 ●; every other level shows the blank.
    for (int level = 0; level < 9; ++level) {
        const Text shown = SymbolPalette[DefaultBrightnessSymbols[level]];
        const Text expected = level == 0 ? u"◎" : level == 1 ? u"○" : level == 4 ? u"●" : u"\u3000";
        EXPECT_EQ(shown, expected) << "level " << level;
    }
}

TEST(Masters, NamesJoinTheirCharactersAndVariantsDifferOnlyAtZi)
{
    for (int b = 0; b < 12; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(Join(LifeMasterFirst[b], LifeMasterSecond[b]), LifeMasterNames[b]);
        for (int v = 0; v < 2; ++v) EXPECT_EQ(Join(BodyMasterFirst[v][b], BodyMasterSecond[b]), BodyMasterNames[v][b]);
        EXPECT_EQ(BodyMasterNames[0][b] != BodyMasterNames[1][b], b == 4);
    }
    EXPECT_EQ(BodyMasterNames[0][4], u"火星");
    EXPECT_EQ(BodyMasterNames[1][4], u"鈴星");
    EXPECT_EQ(BodyMasterNames[1][10], u"火星");  // 午 keeps 火星
    EXPECT_EQ(LifeMasterNames[4], u"貪狼");
    EXPECT_EQ(LifeMasterNames[11], u"武曲");
}

TEST(StarCatalogue, EveryEntryIsWellFormed)
{
    for (int id = 0; id < kStarCatalogueSize; ++id) {
        SCOPED_TRACE(id);
        const StarInfo& s = StarCatalogue[id];
        EXPECT_EQ(s.fullFirst.size(), 1u);
        EXPECT_EQ(s.fullSecond.size(), 1u);
        EXPECT_EQ(s.fullName.size(), 2u);
        EXPECT_EQ(Join(s.fullFirst, s.fullSecond), s.fullName);
        EXPECT_GE(s.shortName.size(), 1u);
        EXPECT_LE(s.shortName.size(), 2u);
        if (id <= 70) {
            EXPECT_GE(s.element, kNoElement);
            EXPECT_LE(s.element, 9);
        } else {
            EXPECT_EQ(s.element, kNoElement);
        }
        const ColourClass expected = id <= 13                 ? ColourClass::Main
                                     : (id >= 19 && id <= 24) ? ColourClass::Malefic
                                     : id >= 32               ? ColourClass::Minor
                                                              : ColourClass::Plain;
        EXPECT_EQ(s.colourClass, expected);
        if (id >= 83) {
            EXPECT_EQ(s.shortName, u"\u3000");
        }
    }
}

TEST(StarCatalogue, TellingEntries)
{
    struct Case {
        int id;
        Text shortName;
        Text fullName;
        int16_t element;
    };
    const Case cases[] = {
        {0, u"紫", u"紫微", 8},
        {9, u"巨", u"巨門", 8},
        {13, u"破", u"破軍", 0},
        {14, u"馬", u"天馬", 4},
        {27, u"祿", u"祿存", 8},
        {28, u"祿", u"化祿", 8},
        {29, u"權", u"化權", 1},
        {30, u"科", u"化科", 0},
        {31, u"忌", u"化忌", 0},
        {32, u"台", u"台輔", 3},
        {36, u"解", u"解神", kNoElement},
        {57, u"才", u"天才", 6},
        {70, u"煞", u"劫煞", kNoElement},
        {71, u"長生", u"長生", kNoElement},
        {75, u"帝旺", u"帝旺", kNoElement},
        {76, u"衰", u"衰\u3000", kNoElement},
        {82, u"養", u"養\u3000", kNoElement},
        {83, u"\u3000", u"博士", kNoElement},
        {95, u"\u3000", u"將星", kNoElement},
        {107, u"\u3000", u"歲建", kNoElement},
        {118, u"\u3000", u"病符", kNoElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(StarCatalogue[c.id].shortName, c.shortName);
        EXPECT_EQ(StarCatalogue[c.id].fullName, c.fullName);
        EXPECT_EQ(StarCatalogue[c.id].element, c.element);
    }
    // 巨門: code 8 is 土 of the second group.
    EXPECT_EQ(BureauElementNames[StarCatalogue[9].element % 5], u"土");
    EXPECT_GE(StarCatalogue[9].element, 5);
}

TEST(StarCatalogue, RepeatedFullNamesAreSeparateIds)
{
    const std::set<std::pair<int, int>> pairs = {{62, 63},  {66, 67},  {69, 92},  {92, 113},
                                                 {70, 100}, {60, 104}, {86, 112}, {91, 118}};
    for (auto [a, b] : pairs) EXPECT_EQ(StarCatalogue[a].fullName, StarCatalogue[b].fullName) << a << " " << b;
    // Apart from those, every full name is unique.
    std::set<std::u16string> names;
    for (const StarInfo& s : StarCatalogue) names.emplace(s.fullName);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kStarCatalogueSize) - 8);
}

TEST(StarCatalogue, CategoriesFollowIdRanges)
{
    struct Case {
        int first, last;
        StarCategory category;
    };
    const Case cases[] = {
        {0, 13, StarCategory::Main},        {14, 27, StarCategory::Auxiliary}, {28, 31, StarCategory::Transformation},
        {32, 70, StarCategory::Minor},      {71, 82, StarCategory::LifeStage}, {83, 94, StarCategory::Boshi},
        {95, 106, StarCategory::Jiangxing}, {107, 118, StarCategory::Suijian},
    };
    for (const Case& c : cases)
        for (int id = c.first; id <= c.last; ++id) EXPECT_EQ(CategoryOf(id), c.category) << id;
}

TEST(BrightnessTables, ValuesInRangeAndShortSchoolsMarkOnlyTheFirstRows)
{
    for (std::size_t school = 0; school < BrightnessTables.size(); ++school)
        for (std::size_t id = 0; id < BrightnessTables[school].size(); ++id)
            for (int16_t v : BrightnessTables[school][id]) {
                EXPECT_GE(v, -1) << school << " " << id;
                EXPECT_LE(v, 8) << school << " " << id;
                if (school > 0 && id >= 23) {
                    EXPECT_EQ(v, -1) << school << " " << id;
                }
            }
    // Rows of 中州 with no mark at all.
    for (int id : {55, 59, 61, 68})
        for (int16_t v : BrightnessTables[0][id]) EXPECT_EQ(v, -1) << id;
}

TEST(BrightnessTables, TellingRows)
{
    using Row = std::array<int16_t, 12>;
    struct Case {
        int school;
        int id;
        Row row;
    };
    const Case cases[] = {
        {0, 0, {2, 0, 0, 1, 4, 1, 0, 0, 1, 2, 3, 1}},      {0, 14, {-1, -1, 1, -1, -1, 2, -1, -1, 1, -1, -1, 2}},
        {0, 31, {1, 0, 4, 1, 3, 4, 4, 1, 4, 4, 4, 4}},     {0, 47, {2, 0, 2, 0, 2, 5, 4, 2, 0, 3, 2, 2}},
        {0, 62, {4, 3, 4, 2, 4, 0, 0, 4, 0, 0, -1, -1}},   {0, 70, {-1, -1, 2, -1, -1, 4, -1, -1, 2, -1, -1, 4}},
        {1, 2, {4, 8, 1, 0, 1, 1, 1, 6, 6, 2, 8, 4}},      {1, 14, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {1, 22, {-1, 0, 4, -1, 0, 4, -1, 0, 4, -1, 0, 4}}, {2, 0, {2, 0, 0, 1, -1, 1, -1, 0, 1, -1, -1, 1}},
        {2, 21, {1, 0, -1, 4, 0, 4, 4, 0, 1, 1, 0, 1}},    {2, 22, {5, 0, -1, 4, 0, -1, -1, 0, -1, 4, 0, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(BrightnessTables[c.school][c.id], c.row) << c.school << " " << c.id;
}

}  // namespace
}  // namespace twf
