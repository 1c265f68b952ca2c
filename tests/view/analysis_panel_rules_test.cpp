// The analysis panel's texts for a pinned chart and moment, its steps through the calendar, the
// moment a period selection on the chart stands for, and the chart as text for the clipboard.

#include "view/analysis_panel_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/flows.h"
#include "engine/recompute.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "support/moments.h"
#include "view/analysis_overlay.h"
#include "view/chart_geometry.h"
#include "view/chart_text.h"

namespace twf {
namespace {

using test::Moment;

ChartSettings Defaults(const PackedOptions& options = ZhongzhouDefaults)
{
    ChartSettings s;
    UnpackOptions(options, s);
    UnpackStarFlags(DefaultStarFlags, s);
    ApplySettings(s);
    return s;
}

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// A man born 1984-02-04 23:19 (命宮 寅, 丙寅), his flows taken on 2026-12-18 10:00.
class AnalysisPanelRules : public ::testing::Test {
protected:
    ChartSettings settings = Defaults();
    ChartState state{};
    FixedClock clock{Moment(2026, 12, 18, 10, 0)};
    RecordingMessageBox messages;

    void SetUp() override
    {
        state.birthTime = Moment(1984, 2, 4, 23, 19);
        ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
    }

    Flow FlowAt(const SystemTime& moment)
    {
        Flow flow;
        EXPECT_TRUE(ComputeFlow(state, settings, moment, flow));
        return flow;
    }
};

TEST_F(AnalysisPanelRules, RowsOfAPinnedMoment)
{
    struct Row {
        const char* level;
        const char* value;
        const char* palace;
        const char* stars;
    };
    const Row expected[] = {
        {"大限", "36–45", "田宅（巳）", "祿武曲 權貪狼 科天梁 忌文曲"},
        {"小限", "43歲", "福德（辰）", "祿貪狼 權太陰 科太陽 忌天機"},
        {"流年", "2026 丙午 43歲", "事業（午）", "祿天同 權天機 科文昌 忌廉貞"},
        {"流月", "十一月 庚子", "福德（辰）", "祿太陽 權武曲 科天府 忌天同"},
        {"流日", "初十 丙寅", "兄弟（丑）", "祿天同 權天機 科文昌 忌廉貞"},
        {"流時", "巳時 癸巳", "事業（午）", "祿破軍 權巨門 科太陰 忌貪狼"},
    };
    const FlowRows rows = BuildFlowRows(state, FlowAt(Moment(2026, 12, 18, 10, 0)));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(expected[k].level);
        EXPECT_EQ(Utf8(rows[k].level), expected[k].level);
        EXPECT_EQ(Utf8(rows[k].value), expected[k].value);
        EXPECT_EQ(Utf8(rows[k].palace), expected[k].palace);
        EXPECT_EQ(Utf8(rows[k].stars), expected[k].stars);
    }
}

TEST_F(AnalysisPanelRules, AChildHasNoDecadeRowAndAnInvalidFlowShowsDashes)
{
    const FlowRows child = BuildFlowRows(state, FlowAt(Moment(1986, 6, 1, 10, 0)));
    EXPECT_EQ(Utf8(child[0].value), "—");
    EXPECT_TRUE(child[0].palace.empty());
    EXPECT_EQ(Utf8(child[2].value), "1986 丙寅 3歲");
    for (const FlowRow& row : BuildFlowRows(state, Flow{})) {
        EXPECT_EQ(Utf8(row.value), "—");
        EXPECT_TRUE(row.stars.empty());
    }
}

TEST_F(AnalysisPanelRules, StepsAcrossMonthEndsLeapMonthsAndTheNewYear)
{
    struct Case {
        const char* what;
        SystemTime from;
        FlowLevel level;
        bool forward;
        FlowLevel shown;
        const char* value;
    };
    const Case cases[] = {
        {"a day into the new year: the year", Moment(2027, 2, 5, 10, 0), FlowLevel::Day, true, FlowLevel::Year,
         "2027 丁未 44歲"},
        {"a day into the new year: the month", Moment(2027, 2, 5, 10, 0), FlowLevel::Day, true, FlowLevel::Month,
         "正月 壬寅"},
        {"a day into the new year: the day", Moment(2027, 2, 5, 10, 0), FlowLevel::Day, true, FlowLevel::Day,
         "初一 丙辰"},
        {"a month back over the new year", Moment(2027, 2, 6, 10, 0), FlowLevel::Month, false, FlowLevel::Month,
         "十二月 辛丑"},
        {"a month back over the new year: the year", Moment(2027, 2, 6, 10, 0), FlowLevel::Month, false,
         FlowLevel::Year, "2026 丙午 43歲"},
        {"a month back over the new year: the day", Moment(2027, 2, 6, 10, 0), FlowLevel::Month, false, FlowLevel::Day,
         "初一 丁亥"},
        {"a month into a leap month counted as the next", Moment(2025, 7, 10, 10, 0), FlowLevel::Month, true,
         FlowLevel::Month, "閏六月（作七月） 甲申"},
        {"a month into a leap month: the day", Moment(2025, 7, 10, 10, 0), FlowLevel::Month, true, FlowLevel::Day,
         "十六 庚戌"},
        {"a month out of a leap month", Moment(2025, 8, 9, 10, 0), FlowLevel::Month, true, FlowLevel::Day, "十六 己卯"},
        {"a month out of a leap month: the month", Moment(2025, 8, 9, 10, 0), FlowLevel::Month, true, FlowLevel::Month,
         "七月 甲申"},
        {"a day back over a month end", Moment(2027, 1, 8, 10, 0), FlowLevel::Day, false, FlowLevel::Month,
         "十一月 庚子"},
        {"a year on", Moment(2026, 12, 18, 10, 0), FlowLevel::Year, true, FlowLevel::Month, "十一月 壬子"},
        {"a decade on", Moment(2026, 12, 18, 10, 0), FlowLevel::Decade, true, FlowLevel::Decade, "46–55"},
        {"a decade back", Moment(2026, 12, 18, 10, 0), FlowLevel::Decade, false, FlowLevel::Decade, "26–35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow flow = FlowAt(c.from);
        ASSERT_TRUE(StepFlow(state, settings, flow, c.level, c.forward));
        EXPECT_EQ(Utf8(BuildFlowRows(state, flow)[static_cast<std::size_t>(c.shown)].value), c.value);
    }
}

TEST_F(AnalysisPanelRules, FlightRowsRunFromTheLifePalaceAndMarkSelfTransformation)
{
    const FlightRows rows = BuildFlightRows(state, settings);
    const char* roles[] = {"命宮", "兄弟", "夫妻", "子女", "財帛", "疾厄",
                           "遷移", "交友", "事業", "田宅", "福德", "父母"};
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Utf8(rows[r].role), roles[r]) << r;
    // 丙寅 命宮: 天同 to 午, 天機 and 文昌 to 戌, 廉貞 to 卯; the 忌 strikes 酉.
    const FlightRow& life = rows[0];
    EXPECT_EQ(life.palace, 2);
    EXPECT_EQ(Utf8(life.stem), "丙");
    EXPECT_EQ(Utf8(life.targets[0]), "事業");
    EXPECT_EQ(Utf8(life.targets[1]), "財帛");
    EXPECT_EQ(Utf8(life.targets[2]), "財帛");
    EXPECT_EQ(Utf8(life.targets[3]), "父母");
    EXPECT_EQ(Utf8(life.strikes), "疾厄");
    // 庚午 事業: its 化忌 天同 stands in 午 itself.
    const FlightRow& career = rows[8];
    EXPECT_EQ(career.palace, 6);
    EXPECT_EQ(Utf8(career.targets[3]), "自化");
    EXPECT_TRUE(career.self[3]);
    EXPECT_FALSE(career.self[0]);
    EXPECT_EQ(Utf8(career.strikes), "夫妻");
    // 乙亥 子女: 紫微 化科 in 亥 itself.
    EXPECT_EQ(Utf8(rows[3].targets[2]), "自化");
    EXPECT_EQ(Utf8(rows[3].targets[3]), "事業");
}

TEST_F(AnalysisPanelRules, TrinesOfTheHighlightedPalaceOrOfTheLifePalace)
{
    TrineEntries entries = BuildTrineEntries(state, settings);
    EXPECT_EQ(Utf8(entries[0].title), "本宮 命宮（寅）");
    EXPECT_EQ(Utf8(entries[1].title), "對宮 遷移（申）");
    EXPECT_EQ(Utf8(entries[2].title), "三合 事業（午）");
    EXPECT_EQ(Utf8(entries[3].title), "三合 財帛（戌）");
    EXPECT_EQ(Utf8(entries[1].stars), "太陽(閑)化忌 巨門(廟) 八座(廟) 蜚廉 解神(閑) 截空(廟)");
    state.highlightPalace = 11;
    entries = BuildTrineEntries(state, settings);
    EXPECT_EQ(Utf8(entries[0].title), "本宮 子女（亥）");
    EXPECT_EQ(Utf8(entries[1].title), "對宮 田宅（巳）");
    EXPECT_EQ(Utf8(entries[2].title), "三合 父母（卯）");
    EXPECT_EQ(Utf8(entries[3].title), "三合 交友（未）");
    EXPECT_EQ(Utf8(entries[0].stars), "紫微(旺) 七殺(平) 地空(陷) 地劫(旺) 恩光(閑) 旬空(平)");
}

TEST_F(AnalysisPanelRules, SettingsLineNamesTheConventionsInForce)
{
    EXPECT_EQ(Utf8(SettingsLine(state, settings)),
              "四化 中州預設　閏月 16為下月　廟旺 中州　大限 命宮起始　夜子不換日　不校正");
    ChartSettings general = Defaults(GeneralDefaults);
    general.ziHourRule = ZiHourRule::NextDay;
    ChartState placed = state;
    placed.birthCorrection = BirthCorrection::TrueSolarTime;
    placed.birthPlace.name.assign(u"北京");
    placed.birthPlace.timeZone.assign("Asia/Shanghai");
    const std::string line = Utf8(SettingsLine(placed, general));
    EXPECT_TRUE(line.starts_with("四化 一般預設　")) << line;
    EXPECT_TRUE(line.ends_with("　夜子換日　真太陽時（北京）")) << line;
    // A table of the user's own names the stems that differ from the default set it is nearest,
    // in the order 甲 … 癸, each with its four stars.
    const auto stars = [](const ChartSettings& s, int row) {
        std::u16string four;
        for (const int16_t id : s.fourTransformations[static_cast<std::size_t>(row)])
            four += StarCatalogue[static_cast<std::size_t>(id)].shortName;
        return Utf8(four);
    };
    ChartSettings custom = settings;
    custom.fourTransformations[0][0] = custom.fourTransformations[0][0] == 25 ? 26 : 25;  // 庚 化祿
    EXPECT_EQ(Utf8(SettingsLine(state, custom)).substr(0, Utf8(u"四化 自訂（異於中州預設：庚干").size() + 12),
              "四化 自訂（異於中州預設：庚干" + stars(custom, 0));
    EXPECT_NE(Utf8(SettingsLine(state, custom)).find(stars(custom, 0) + "）　閏月"), std::string::npos);
    custom.fourTransformations[4][3] = custom.fourTransformations[4][3] == 25 ? 26 : 25;  // 甲 化忌
    EXPECT_TRUE(
        Utf8(SettingsLine(state, custom))
            .starts_with("四化 自訂（異於中州預設：甲干" + stars(custom, 4) + "、庚干" + stars(custom, 0) + "）　"))
        << Utf8(SettingsLine(state, custom));
    ChartSettings nearGeneral = Defaults(GeneralDefaults);
    nearGeneral.fourTransformations[9][1] = nearGeneral.fourTransformations[9][1] == 25 ? 26 : 25;  // 己 化權
    EXPECT_TRUE(Utf8(SettingsLine(state, nearGeneral))
                    .starts_with("四化 自訂（異於一般預設：己干" + stars(nearGeneral, 9) + "）　"))
        << Utf8(SettingsLine(state, nearGeneral));
    custom = settings;
    custom.brightnessSchool = 2;
    custom.decadeStartRule = 1;
    custom.leapMonthRule = LeapMonthRule::PreviousMonth;
    EXPECT_EQ(Utf8(SettingsLine(state, custom)),
              "四化 中州預設　閏月 計上月　廟旺 全書　大限 鄰宮起始　夜子不換日　不校正");
}

TEST_F(AnalysisPanelRules, CopyTextIsTheReadableChartWithTheFlowAndTheConventions)
{
    const Flow flow = FlowAt(Moment(2026, 12, 18, 10, 0));
    const std::string text = ChartCopyText(state, settings, flow);
    const std::string chart = FormatChartText(state, settings, true, &flow, ChartTextFor::Clipboard);
    ASSERT_TRUE(text.starts_with(chart));
    // The palaces from 命宮 round the ring, as the 飛化 table has them, and the mark of the
    // current decade explained; the command line's text keeps its order from 子 and no note.
    const FlightRows rows = BuildFlightRows(state, settings);
    std::size_t at = chart.find("肖");
    for (const FlightRow& row : rows) {
        const std::string line =
            Utf8(std::u16string(StemNames[static_cast<std::size_t>(state.palaceStem[row.palace] % 10)])) +
            Utf8(std::u16string(BranchNames[static_cast<std::size_t>(BranchOfPosition(row.palace))])) + "　" +
            Utf8(row.role);
        const std::size_t next = chart.find("\n" + line, at);
        ASSERT_NE(next, std::string::npos) << line;
        at = next + 1;
    }
    EXPECT_NE(chart.find("（＊：目前所行的大限）"), std::string::npos);
    std::size_t marks = 0;
    for (std::size_t m = chart.find("＊"); m != std::string::npos; m = chart.find("＊", m + 1)) ++marks;
    EXPECT_EQ(marks, 2u) << "the current decade, and the note";
    const std::string commandLine = FormatChartText(state, settings, true, &flow);
    EXPECT_EQ(commandLine.find("（＊：目前所行的大限）"), std::string::npos);
    EXPECT_LT(commandLine.find(
                  "\n" + Utf8(std::u16string(StemNames[static_cast<std::size_t>(state.palaceStem[0] % 10)])) + "子　"),
              commandLine.find(
                  "\n" + Utf8(std::u16string(StemNames[static_cast<std::size_t>(state.palaceStem[1] % 10)])) + "丑　"));
    // The same palaces, flights and flows, only in another order.
    EXPECT_EQ(commandLine.size() + std::string("（＊：目前所行的大限）\n").size(), chart.size());
    EXPECT_NE(chart.find("新曆：1984年2月4日23時19分"), std::string::npos);
    EXPECT_NE(chart.find("流時：巳時　午宮事業　癸巳"), std::string::npos);
    EXPECT_NE(chart.find("宮干四化"), std::string::npos);
    EXPECT_EQ(text.substr(chart.size()),
              "\n命盤設定：四化 中州預設　閏月 16為下月　廟旺 中州　大限 命宮起始　夜子不換日　不校正\n");
}

TEST(AnalysisOverlay, ArrowsRunBetweenTheMiddlesOfTheCellsAndLoopOnSelfTransformation)
{
    PalaceFlights flights;
    flights.palace = 6;
    flights.targets = {8, 7, 5, 6};
    flights.stars = {1, 2, 3, 4};
    flights.self = {false, false, false, true};
    const FlightArrows arrows = ArrowsOfFlights(flights);
    const auto inside = [](Point p, int palace) {
        const Point o = cellOrigin[static_cast<std::size_t>(palace)];
        return p.x >= o.x && p.x < o.x + 56 && p.y >= o.y && p.y < o.y + 60;
    };
    for (std::size_t k = 0; k < arrows.size(); ++k) {
        EXPECT_EQ(arrows[k].transformation, static_cast<int>(k));
        EXPECT_TRUE(inside(arrows[k].from, 6)) << k;
        EXPECT_TRUE(inside(arrows[k].to, flights.targets[k])) << k;
        for (std::size_t j = 0; j < k; ++j) EXPECT_NE(arrows[j].from, arrows[k].from) << "arrows stay apart";
    }
    EXPECT_TRUE(arrows[3].self);
    EXPECT_FALSE(arrows[0].self);
    flights.targets[1] = -1;
    EXPECT_EQ(ArrowsOfFlights(flights)[1].transformation, -1);
    EXPECT_EQ(ArrowsOfFlights(PalaceFlights{})[0].transformation, -1);
}

TEST(AnalysisOverlay, PalaceAtFindsTheCellBetweenTheGridLines)
{
    for (int p = 0; p < kPalaceCount; ++p) {
        const Point o = cellOrigin[static_cast<std::size_t>(p)];
        EXPECT_EQ(PalaceAt(o.x - 1, o.y), p);
        EXPECT_EQ(PalaceAt(o.x + 56, o.y + 59), p);
        EXPECT_EQ(PalaceAt(PalaceCentre(p).x, PalaceCentre(p).y), p);
    }
    const int none[][2] = {{1, 100}, {60, 30}, {100, 120}, {30, 22}, {238, 30}, {30, 266}, {120, 300}};
    for (const auto& at : none) EXPECT_EQ(PalaceAt(at[0], at[1]), -1) << at[0] << "," << at[1];
}

}  // namespace
}  // namespace twf
