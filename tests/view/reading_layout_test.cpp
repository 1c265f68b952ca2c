#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "reading_fixture.h"
#include "view/reading_vocabulary.h"
#include "view/text_measure.h"

namespace twf {
namespace {

using test::Utf8;

struct Size {
    float width, height;
};
constexpr Size kSizes[] = {{640, 640},   {800, 800},   {1000, 1000}, {1600, 1600},
                           {2400, 2400}, {4000, 4000}, {640, 905},   {1000, 700}};

class ReadingLayout : public ::testing::Test {
protected:
    const ReadingDisplayList& LayOut(const ChartState& chart, const ChartSettings& settings,
                                     const ReadingOptions& options = {}, BoxF area = {0, 0, 1000, 1000})
    {
        LayOutReadingChart(chart, settings, options, area, measure, *list);
        return *list;
    }

    UniformTextMeasure measure;
    std::unique_ptr<ReadingDisplayList> list = std::make_unique<ReadingDisplayList>();
};

TEST_F(ReadingLayout, EveryChartAtEverySizeKeepsItsStarsInTheirPalacesAndNoTextOverAnother)
{
    for (const test::ReadingCase& c : test::ReadingCases()) {
        for (const Size size : kSizes) {
            // Also laid out into a rectangle that does not start at the origin, as on a printed page.
            for (const float left : {0.0f, 37.5f}) {
                const BoxF area{left, left * 2, left + size.width, left * 2 + size.height};
                ReadingOptions options;
                options.flow = c.flow.get();
                options.flightsPalace = c.flightsPalace;
                LayOut(c.chart, c.settings, options, area);
                test::ExpectSoundLayout(c.chart, *list, area,
                                        c.what + " at " + std::to_string(static_cast<int>(size.width)) + "×" +
                                            std::to_string(static_cast<int>(size.height)));
            }
        }
    }
}

// 疊宮 worked by hand for the sample chart's flow of 2026-06-20 (lunar 丙午年五月): the decade 36–45
// at 巳, the year 丙午 at 午, the fifth month at 戌 (month 1 at the year's palace, 子斗 at 子).
TEST_F(ReadingLayout, TheLayeredRolesAreThoseOfTheChosenPeriods)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    const Flow flow = test::FlowOn(chart, settings, test::Moment(2026, 6, 20, 12, 0));
    ASSERT_EQ(chart.periodLevel, 3);
    //                                子      丑      寅      卯      辰      巳      午      未      申      酉      戌
    //                                亥
    const char* const decade[12] = {"大疾", "大財", "大子", "大夫", "大兄", "大命",
                                    "大父", "大福", "大田", "大官", "大友", "大遷"};
    const char* const year[12] = {"年遷", "年疾", "年財", "年子", "年夫", "年兄",
                                  "年命", "年父", "年福", "年田", "年官", "年友"};
    const char* const month[12] = {"月福", "月田", "月官", "月友", "月遷", "月疾",
                                   "月財", "月子", "月夫", "月兄", "月命", "月父"};
    const ReadingDisplayList& shown = LayOut(chart, settings, {.flow = &flow});
    std::map<int, std::vector<std::string>> labels;
    for (const ReadingText& run : shown.Texts())
        if (run.role == ReadingRole::LayeredRole) labels[run.palace].push_back(Utf8(shown.TextOf(run)));
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ(labels[p], (std::vector<std::string>{decade[p], year[p], month[p]})) << "palace " << p;

    // At the natal level there are none; at the decade's only the decade's.
    chart.periodLevel = 1;
    chart.selectedYear = -1;
    int decadeOnly = 0;
    for (const ReadingText& run : LayOut(chart, settings).Texts())
        if (run.role == ReadingRole::LayeredRole) {
            EXPECT_EQ(run.level, static_cast<int>(ReadingLevel::Decade));
            ++decadeOnly;
        }
    EXPECT_EQ(decadeOnly, 12);
    chart.periodLevel = 0;
    for (const ReadingText& run : LayOut(chart, settings).Texts()) EXPECT_NE(run.role, ReadingRole::LayeredRole);
}

// The badges of each level on the stars their stems transform: 甲 natal (廉貞 破軍 武曲 太陽), the
// decade's 己 (武曲 貪狼 天梁 文曲), the year's 丙 (天同 天機 文昌 廉貞), the month's 甲 of 五月 in a
// 丙 year (廉貞 破軍 武曲 太陽), the day's and the hour's when the panel has a flow.
TEST_F(ReadingLayout, EachChosenLevelMarksTheStarsItsStemTransforms)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    const Flow flow = test::FlowOn(chart, settings, test::Moment(2026, 6, 20, 12, 0));
    const auto badges = [&](const ReadingDisplayList& l) {
        std::map<std::string, std::string> byBadge;  // "大祿" → the star's full name
        for (const ReadingText& run : l.Texts()) {
            if (run.role != ReadingRole::Badge) continue;
            std::string& stars = byBadge[Utf8(l.TextOf(run))];
            if (!stars.empty()) stars += ' ';
            stars += Utf8(StarCatalogue[run.star].fullName);
        }
        return byBadge;
    };
    std::map<std::string, std::string> expected{{"生祿", "廉貞"}, {"生權", "破軍"}, {"生科", "武曲"}, {"生忌", "太陽"},
                                                {"大祿", "武曲"}, {"大權", "貪狼"}, {"大科", "天梁"}, {"大忌", "文曲"},
                                                {"年祿", "天同"}, {"年權", "天機"}, {"年科", "文昌"}, {"年忌", "廉貞"},
                                                {"月祿", "廉貞"}, {"月權", "破軍"}, {"月科", "武曲"}, {"月忌", "太陽"}};
    EXPECT_EQ(badges(LayOut(chart, settings)), expected);
    // The panel's flow adds its day's and hour's: eight more badges.
    const auto withFlow = badges(LayOut(chart, settings, {.flow = &flow}));
    int dayAndHour = 0;
    for (const auto& [name, stars] : withFlow)
        if (name.starts_with("日") || name.starts_with("時")) ++dayAndHour;
    EXPECT_EQ(dayAndHour, 8);

    // A badge stands in its star's palace, under its name.
    for (const ReadingText& run : list->Texts()) {
        if (run.role != ReadingRole::Badge) continue;
        EXPECT_EQ(run.palace, chart.stars[run.star].position);
    }
}

TEST_F(ReadingLayout, SelfTransformationsOfAPalacesOwnStemAreMarkedOnTheStar)
{
    // 午 (庚) transforms its own 天同 to 化忌, 亥 (乙) its own 紫微 to 化科 (the flights' sample).
    const ChartSettings settings = test::Zhongzhou();
    const ChartState chart = test::SampleChart(settings);
    std::vector<std::string> marks;
    const ReadingDisplayList& shown = LayOut(chart, settings);
    for (const ReadingText& run : shown.Texts())
        if (run.role == ReadingRole::SelfMark)
            marks.push_back(std::to_string(run.palace) + Utf8(shown.TextOf(run)) +
                            Utf8(StarCatalogue[run.star].fullName));
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<std::string>{"11自科紫微", "6自忌天同"}));
}

TEST_F(ReadingLayout, MovingStarsStandWhereTheEngineSaysWithTheirLevelsNames)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    test::FlowOn(chart, settings, test::Moment(2026, 6, 20, 12, 0));
    const ReadingDisplayList& shown = LayOut(chart, settings);
    // 2026 丙午: 流祿 at 巳, 流羊 at 午, 年解 at 辰; the decade 己巳: 運祿 at 午; the month 甲午: 月祿 at 寅.
    std::map<std::string, int> at;
    for (const ReadingText& run : shown.Texts())
        if (run.role == ReadingRole::MovingStar) at[Utf8(shown.TextOf(run))] = run.palace;
    EXPECT_EQ(at["流祿"], 5);
    EXPECT_EQ(at["流羊"], 6);
    EXPECT_EQ(at["年解"], 4);
    EXPECT_EQ(at["運祿"], 6);
    EXPECT_EQ(at["月祿"], 2);
    EXPECT_EQ(at.size(), 31u);  // ten each of the decade and the month, eleven of the year
}

TEST_F(ReadingLayout, BrightnessIsTheSchoolsWordOrTheChosenSymbol)
{
    ChartSettings settings = test::Zhongzhou();
    const ChartState chart = test::SampleChart(settings);
    const auto markOf = [&](int star, const ReadingOptions& options) {
        for (const ReadingText& run : LayOut(chart, settings, options).Texts())
            if (run.role == ReadingRole::Brightness && run.star == star) return Utf8(list->TextOf(run));
        return std::string();
    };
    EXPECT_EQ(markOf(6, {}), "平");  // 天府 at 巳 under 中州
    EXPECT_EQ(markOf(3, {}), "廟");  // 武曲 at 未
    EXPECT_EQ(markOf(3, {.brightnessSymbols = true}), "◎");
    EXPECT_EQ(markOf(6, {.brightnessSymbols = true}), "");  // 平 has the blank symbol: no mark
    settings.brightnessSchool = 1;
    ApplySettings(settings);
    EXPECT_EQ(markOf(6, {}), "地");  // under 全集
}

TEST_F(ReadingLayout, TheHighlightedPalaceHasItsTrineLinesAndTheChosenPalaceItsFlights)
{
    const ChartSettings settings = test::Zhongzhou();
    ChartState chart = test::SampleChart(settings);
    EXPECT_TRUE(LayOut(chart, settings).Lines().empty());
    chart.highlightPalace = 2;
    const ReadingDisplayList& shown = LayOut(chart, settings, {.flightsPalace = 6});
    int trines = 0, flights = 0, loops = 0;
    const BoxF centre = ReadingCentreBox({0, 0, 1000, 1000});
    for (const ReadingLine& line : shown.Lines()) {
        if (line.role == ReadingRole::TrineLine) {
            ++trines;
            EXPECT_TRUE(centre.Holds({line.from.x, line.from.y, line.from.x, line.from.y}));
        }
        if (line.role == ReadingRole::FlightArrow) {
            ++flights;
            loops += line.self ? 1 : 0;
        }
    }
    EXPECT_EQ(trines, 4);  // the triangle of 寅 午 戌 and the line to 申
    EXPECT_EQ(flights, 4);
    EXPECT_EQ(loops, 1);  // 午's 化忌 stays in 午
    bool highlighted = false;
    for (const ReadingBox& box : shown.Boxes()) highlighted |= box.role == ReadingRole::Highlight && box.palace == 2;
    EXPECT_TRUE(highlighted);
}

}  // namespace
}  // namespace twf
