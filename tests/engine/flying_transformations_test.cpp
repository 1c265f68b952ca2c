#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/flying_transformations.h"
#include "engine/recompute.h"
#include "engine_fixture.h"
#include "model/vocabulary.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "support/moments.h"

// The flights of a chart worked out by hand: 1984-02-04 23:19, male (the chart pinned in
// whole_chart_test.cpp). Its stars stand at 紫微 亥, 天機 戌, 太陽 申, 武曲 未, 天同 午, 廉貞 卯,
// 天府 巳, 太陰 午, 貪狼 未, 巨門 申, 天梁 戌, 破軍 卯, 文昌 戌, 文曲 辰, 左輔 辰, 右弼 戌; the palace
// stems run 子丙 丑丁 寅丙 卯丁 辰戊 巳己 午庚 未辛 申壬 酉癸 戌甲 亥乙.

namespace twf {
namespace {

using test::Moment;

// A position from its branch character, -1 for "無".
int PositionNamed(std::u16string_view name)
{
    for (int b = 0; b < 12; ++b)
        if (BranchNames[b] == name) return PositionOfBranch(b);
    return -1;
}

std::string Names(const FourStars& ids)
{
    std::string out;
    for (int id : ids) {
        if (!out.empty()) out += ' ';
        AppendUtf8(out, id >= 0 && id < kStarCatalogueSize ? StarCatalogue[id].fullName : u"無");
    }
    return out;
}

std::string Branches(const FourStars& positions)
{
    std::string out;
    for (int p : positions) AppendUtf8(out, p >= 0 && p < 12 ? BranchNames[BranchOfPosition(p)] : u"無");
    return out;
}

std::string SelfMarks(const std::array<bool, kTransformationCount>& self)
{
    static constexpr std::u16string_view kMarks[] = {u"祿", u"權", u"科", u"忌"};
    std::string out;
    for (std::size_t k = 0; k < self.size(); ++k) AppendUtf8(out, self[k] ? kMarks[k] : u"-");
    return out;
}

class Flights : public ::testing::Test {
protected:
    static ChartState Chart(const ChartSettings& settings) { return test::SampleChart(settings); }
};

// The four stars of each stem, as the two default sets state them (祿 權 科 忌).
TEST_F(Flights, EachStemTransformsTheStarsOfItsRowUnderBothDefaultSets)
{
    struct Case {
        const char16_t* stem;
        const char* zhongzhou;
        const char* general;
    };
    const Case cases[] = {
        {u"甲", "廉貞 破軍 武曲 太陽", "廉貞 破軍 武曲 太陽"}, {u"乙", "天機 天梁 紫微 太陰", "天機 天梁 紫微 太陰"},
        {u"丙", "天同 天機 文昌 廉貞", "天同 天機 文昌 廉貞"}, {u"丁", "太陰 天同 天機 巨門", "太陰 天同 天機 巨門"},
        {u"戊", "貪狼 太陰 太陽 天機", "貪狼 太陰 右弼 天機"}, {u"己", "武曲 貪狼 天梁 文曲", "武曲 貪狼 天梁 文曲"},
        {u"庚", "太陽 武曲 天府 天同", "太陽 武曲 太陰 天同"}, {u"辛", "巨門 太陽 文曲 文昌", "巨門 太陽 文曲 文昌"},
        {u"壬", "天梁 紫微 天府 武曲", "天梁 紫微 左輔 武曲"}, {u"癸", "破軍 巨門 太陰 貪狼", "破軍 巨門 太陰 貪狼"},
    };
    const ChartSettings zhongzhou = test::Zhongzhou(), general = test::General();
    const ChartState z = Chart(zhongzhou), g = Chart(general);
    for (const Case& c : cases) {
        int stem = -1;
        for (int s = 0; s < kStemCount; ++s)
            if (StemNames[s] == c.stem) stem = s;
        ASSERT_GE(stem, 0);
        EXPECT_EQ(Names(TransformationsOfStem(z, zhongzhou, stem).stars), c.zhongzhou) << ToUtf8(c.stem);
        EXPECT_EQ(Names(TransformationsOfStem(g, general, stem).stars), c.general) << ToUtf8(c.stem);
    }
}

// Every palace: its stem, where its four flights land, which of them are 自化, and the palace its
// 化忌 strikes. Under 一般預設 庚 gives 化科 to 太陰 (午), 壬 to 左輔 (辰) and 戊 to 右弼 (戌).
TEST_F(Flights, EveryPalaceOfAChartWorkedByHandUnderBothDefaultSets)
{
    struct Case {
        const char16_t* palace;
        const char16_t* stem;
        const char* targets;
        const char* self;
        const char16_t* strikes;
    };
    const Case zhongzhou[] = {
        {u"子", u"丙", "午戌戌卯", "----", u"酉"},  {u"丑", u"丁", "午午戌申", "----", u"寅"},
        {u"寅", u"丙", "午戌戌卯", "----", u"酉"},  {u"卯", u"丁", "午午戌申", "----", u"寅"},
        {u"辰", u"戊", "未午申戌", "----", u"辰"},  {u"巳", u"己", "未未戌辰", "----", u"戌"},
        {u"午", u"庚", "申未巳午", "---忌", u"子"}, {u"未", u"辛", "申申辰戌", "----", u"辰"},
        {u"申", u"壬", "戌亥巳未", "----", u"丑"},  {u"酉", u"癸", "卯申午未", "----", u"丑"},
        {u"戌", u"甲", "卯卯未申", "----", u"寅"},  {u"亥", u"乙", "戌戌亥午", "--科-", u"子"},
    };
    const Case general[] = {
        {u"辰", u"戊", "未午戌戌", "----", u"辰"},
        {u"午", u"庚", "申未午午", "--科忌", u"子"},
        {u"申", u"壬", "戌亥辰未", "----", u"丑"},
    };
    const auto check = [](const ChartState& s, const ChartSettings& settings, const Case& c) {
        const int p = PositionNamed(c.palace);
        const PalaceFlights f = FlightsOfPalace(s, settings, p);
        const std::string at = ToUtf8(c.palace);
        EXPECT_EQ(f.palace, p) << at;
        EXPECT_EQ(StemNames[f.stem], std::u16string_view(c.stem)) << at;
        EXPECT_EQ(Branches(f.targets), c.targets) << at;
        EXPECT_EQ(SelfMarks(f.self), c.self) << at;
        EXPECT_EQ(f.strikes, PositionNamed(c.strikes)) << at;
    };
    const ChartSettings z = test::Zhongzhou(), g = test::General();
    const ChartState zs = Chart(z), gs = Chart(g);
    for (const Case& c : zhongzhou) check(zs, z, c);
    for (const Case& c : general) check(gs, g, c);

    // All twelve at once agree with the palaces one by one.
    ChartFlights all;
    ComputeFlights(zs, z, all);
    for (int p = 0; p < kPalaceCount; ++p) {
        const PalaceFlights one = FlightsOfPalace(zs, z, p);
        EXPECT_EQ(all[p].palace, p);
        EXPECT_EQ(all[p].stem, one.stem);
        EXPECT_EQ(all[p].targets, one.targets);
        EXPECT_EQ(all[p].self, one.self);
        EXPECT_EQ(all[p].strikes, one.strikes);
    }
}

// 甲 sends 化祿 and 化權 to 廉貞 and 破軍, which stand together at 卯: both flights land in one
// palace, and from the 卯 palace itself (stem 丁) nothing of 甲 is self-transformed. A 甲 stem on
// 卯 would transform both in place.
TEST_F(Flights, TwoTransformationsOfOneStemInOnePalace)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState s = Chart(settings);
    const int mao = PositionNamed(u"卯"), xu = PositionNamed(u"戌");
    const PalaceFlights fromXu = FlightsOfPalace(s, settings, xu);
    EXPECT_EQ(fromXu.targets[0], mao);
    EXPECT_EQ(fromXu.targets[1], mao);
    EXPECT_EQ(SelfMarks(fromXu.self), "----");

    s.palaceStem[mao] = s.palaceStem[xu];  // 甲
    const PalaceFlights fromMao = FlightsOfPalace(s, settings, mao);
    EXPECT_EQ(SelfMarks(fromMao.self), "祿權--");
    EXPECT_EQ(fromMao.strikes, PositionNamed(u"寅"));  // 太陽 at 申 strikes 寅
}

// A star that is not on the chart has no target and a 化忌 on it strikes nothing; a cell of a
// damaged table outside 0..26 transforms nothing; a position or stem out of range has no flights.
TEST_F(Flights, MissingStarsDamagedCellsAndOutOfRangeInputs)
{
    ChartSettings settings = test::Zhongzhou();
    ChartState s = Chart(settings);
    const int wu = PositionNamed(u"午");  // stem 庚: 太陽 武曲 天府 天同
    constexpr int kTianTong = 4;
    s.stars[kTianTong].position = -1;  // taken off the chart
    const PalaceFlights offChart = FlightsOfPalace(s, settings, wu);
    EXPECT_EQ(offChart.stars[3], kTianTong);
    EXPECT_EQ(offChart.targets[3], -1);
    EXPECT_FALSE(offChart.self[3]);
    EXPECT_EQ(offChart.strikes, -1);

    settings.fourTransformations[s.palaceStem[wu]] = {99, -3, 27, 4};
    s = Chart(settings);
    const PalaceFlights damaged = FlightsOfPalace(s, settings, wu);
    EXPECT_EQ(damaged.stars, (FourStars{-1, -1, -1, 4}));
    EXPECT_EQ(damaged.targets, (FourStars{-1, -1, -1, static_cast<int16_t>(wu)}));
    EXPECT_EQ(damaged.strikes, OppositePalace(wu));

    for (int p : {-1, 12, 400}) {
        const PalaceFlights none = FlightsOfPalace(s, settings, p);
        EXPECT_EQ(none.palace, -1);
        EXPECT_EQ(none.stem, -1);
        EXPECT_EQ(none.targets, kNoFourStars);
        EXPECT_EQ(none.strikes, -1);
    }
    s.palaceStem[0] = 10;
    EXPECT_EQ(FlightsOfPalace(s, settings, 0).stem, -1);
    EXPECT_EQ(TransformationsOfStem(s, settings, -1).stars, kNoFourStars);
}

}  // namespace
}  // namespace twf
