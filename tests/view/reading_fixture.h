#pragma once
// Charts for the reading chart's tests and the rules every layout of them must keep: each listed
// star drawn once, in its own palace; no text over another; nothing outside its box; no text too
// small to read. The plain tests measure with UniformTextMeasure, the window's with the real font.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "engine/flows.h"
#include "engine/moving_stars.h"
#include "engine/place_chart.h"
#include "platform/utf8.h"
#include "view/reading_layout.h"

namespace twf::test {

// A chart by its lunar birth, placed as Recompute would place it.
inline ChartState LunarChart(const LunarBirth& birth, const ChartSettings& settings)
{
    ChartState s = Place(birth, settings);
    s.birthTime = Moment(birth.year, birth.month, birth.day, 2 * birth.hour, 30);
    return s;
}

// The flow of a moment on a chart, with the chart's periods put on it as the panel puts them.
inline Flow FlowOn(ChartState& chart, const ChartSettings& settings, const SystemTime& moment)
{
    Flow flow;
    EXPECT_TRUE(ComputeFlow(chart, settings, moment, flow));
    SelectFlowPeriods(chart, flow);
    return flow;
}

struct ReadingCase {
    std::string what;
    ChartState chart;
    ChartSettings settings;
    std::shared_ptr<Flow> flow;  // the panel's flow, or none
    int flightsPalace = -1;
};

// The sample chart at the natal level and with a flow's decade, year and month; the palaces that
// hold the most stars of any birth (eight main, auxiliary and malefic stars; fifteen stars; twelve
// minor stars), each with a flow on it; a chart with a long name, a birthplace and a correction.
inline std::vector<ReadingCase> ReadingCases()
{
    const ChartSettings zhongzhou = Zhongzhou();
    std::vector<ReadingCase> cases;
    cases.push_back({"sample natal", SampleChart(zhongzhou), zhongzhou, nullptr, -1});
    {
        ReadingCase c{"sample with a flow", SampleChart(zhongzhou), zhongzhou, nullptr, 6};
        c.flow = std::make_shared<Flow>(FlowOn(c.chart, c.settings, Moment(2026, 3, 10, 10, 0)));
        c.chart.highlightPalace = 4;
        cases.push_back(std::move(c));
    }
    const LunarBirth crowded[] = {{.year = 1930, .month = 4, .day = 13, .hour = 4},
                                  {.year = 1931, .month = 2, .day = 2, .hour = 2},
                                  {.year = 1937, .month = 7, .day = 5, .hour = 7, .gender = 1}};
    for (const LunarBirth& birth : crowded) {
        ReadingCase c{"crowded " + std::to_string(birth.year), LunarChart(birth, zhongzhou), zhongzhou, nullptr, -1};
        c.flow = std::make_shared<Flow>(FlowOn(c.chart, c.settings, Moment(birth.year + 45, 8, 20, 15, 0)));
        c.flightsPalace = c.chart.lifePalace;
        cases.push_back(std::move(c));
    }
    {
        ReadingCase c{"named and corrected", SampleChart(zhongzhou), General(), nullptr, -1};
        c.chart.personName.assign(u"司馬長風歐陽明月諸葛青雲上官飛燕東方");
        c.chart.birthPlace.name.assign(u"烏魯木齊");
        c.chart.birthPlace.timeZone.assign("Asia/Urumqi");
        c.chart.birthPlace.longitude = 87.6;
        c.chart.birthCorrection = BirthCorrection::TrueSolarTime;
        c.chart.correctionMinutes = -112;
        c.chart.castTime = Moment(1984, 2, 4, 21, 27);
        c.chart.gender = 1;
        c.settings.brightnessSchool = 1;
        ApplySettings(c.settings);
        cases.push_back(std::move(c));
    }
    return cases;
}

inline std::string Utf8(std::u16string_view text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// The labels of the chosen periods, worked from the selection by the rules: in each palace, for
// each chosen level (decade, year, month) one layered role, counted from that level's 命 the way the
// natal roles run (命 at the period's palace, 父母 the next palace on, 兄弟 the one before), and the
// 流曜 of the level that stand there.
inline void ExpectThePeriodsLabels(const ChartState& chart, const ReadingDisplayList& list, const std::string& where)
{
    //                                         命    父    福    田    官    友    遷    疾    財    子    夫    兄
    static const char* const kRoles[12] = {"命", "父", "福", "田", "官", "友", "遷", "疾", "財", "子", "夫", "兄"};
    static const char* const kLevelPrefix[4] = {"", "大", "年", "月"};
    static const char* const kMovingPrefix[4] = {"", "運", "流", "月"};
    static const char* const kMovingShort[10] = {"祿", "羊", "陀", "魁", "鉞", "昌", "曲", "馬", "鸞", "喜"};
    struct Level {
        int palace = -1, stem = -1, branch = -1;
        FlowLevel flowLevel = FlowLevel::Decade;
    };
    std::array<Level, 4> levels{};
    if (chart.periodLevel >= 1 && chart.selectedDecade >= 0)
        levels[1] = {chart.selectedDecade, chart.palaceStem[chart.selectedDecade], (chart.selectedDecade + 4) % 12,
                     FlowLevel::Decade};
    const bool year = chart.periodLevel >= 2 && chart.selectedYear >= 0 && chart.decadeYear[chart.selectedYear] >= 0;
    if (year)
        levels[2] = {chart.selectedYear, chart.decadeYearStem[chart.selectedYear],
                     chart.decadeYearBranch[chart.selectedYear], FlowLevel::Year};
    if (year && chart.periodLevel >= 3 && chart.selectedMonth >= 0)
        levels[3] = {chart.selectedMonth, chart.monthStem[chart.selectedMonth], chart.monthBranch[chart.selectedMonth],
                     FlowLevel::Month};
    std::array<std::vector<std::string>, 12> roles, moving;
    for (const ReadingText& run : list.Texts()) {
        if (run.palace < 0) continue;
        if (run.role == ReadingRole::LayeredRole) roles[run.palace].push_back(Utf8(list.TextOf(run)));
        if (run.role == ReadingRole::MovingStar) moving[run.palace].push_back(Utf8(list.TextOf(run)));
    }
    std::array<std::vector<std::string>, 12> wantRoles, wantMoving;
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const Level& l = levels[k];
        if (l.palace < 0) continue;
        const MovingStars stars = ComputeMovingStars(l.flowLevel, l.stem, l.branch);
        for (int p = 0; p < 12; ++p) {
            wantRoles[p].push_back(std::string(kLevelPrefix[k]) + kRoles[(p - l.palace + 12) % 12]);
            for (int m = 0; m < kMovingStarCount; ++m) {
                if (stars.at[static_cast<std::size_t>(m)] != p) continue;
                if (m == static_cast<int>(MovingStar::NianJie))
                    wantMoving[p].push_back("年解");
                else
                    wantMoving[p].push_back(std::string(kMovingPrefix[k]) + kMovingShort[m]);
            }
        }
    }
    const auto joined = [](const std::vector<std::string>& texts) {
        std::string line;
        for (const std::string& t : texts) line += (line.empty() ? "" : " ") + t;
        return line;
    };
    for (int p = 0; p < 12; ++p) {
        EXPECT_TRUE(roles[p] == wantRoles[p]) << where << ": the layered roles of palace " << p << " are \""
                                              << joined(roles[p]) << "\", not \"" << joined(wantRoles[p]) << "\"";
        EXPECT_TRUE(moving[p] == wantMoving[p]) << where << ": the 流曜 of palace " << p << " are \""
                                                << joined(moving[p]) << "\", not \"" << joined(wantMoving[p]) << "\"";
    }
}

// Checks the rules of every layout; `where` names the case in the failures.
inline void ExpectSoundLayout(const ChartState& chart, const ReadingDisplayList& list, BoxF area,
                              const std::string& where)
{
    ASSERT_FALSE(list.overflowed) << where;
    const std::array<BoxF, 12> palaces = ReadingPalaceBoxes(area);
    const BoxF centre = ReadingCentreBox(area);
    const auto boxOf = [&](int palace) { return palace >= 0 ? palaces[static_cast<std::size_t>(palace)] : centre; };

    // Every listed star once, in its own palace's box; no other star.
    std::array<std::array<int, kStarCount>, 12> seen{};
    const auto texts = list.Texts();
    for (const ReadingText& run : texts) {
        if (run.role != ReadingRole::StarName) continue;
        ASSERT_GE(run.palace, 0) << where;
        ASSERT_TRUE(run.star >= 0 && run.star < kStarCount) << where;
        ++seen[static_cast<std::size_t>(run.palace)][static_cast<std::size_t>(run.star)];
        EXPECT_EQ(Utf8(list.TextOf(run)).substr(0, 3), Utf8(StarCatalogue[run.star].fullFirst))
            << where << ": star " << run.star;
    }
    for (int p = 0; p < 12; ++p) {
        std::array<int, kStarCount> listed{};
        for (int i = 0; i < chart.palaceStarCount[p]; ++i) ++listed[chart.palaceStars[p][i]];
        for (int id = 0; id < kStarCount; ++id)
            EXPECT_EQ(seen[p][id], listed[id]) << where << ": palace " << p << " star " << id;
    }

    // Nothing outside its own box, nothing too small.
    for (const ReadingText& run : texts) {
        EXPECT_GE(run.pixelSize, kReadingMinimumText) << where << ": " << Utf8(list.TextOf(run));
        if (run.role == ReadingRole::FlightArrow) continue;
        EXPECT_TRUE(boxOf(run.palace).Holds(run.box, 0.5f))
            << where << ": \"" << Utf8(list.TextOf(run)) << "\" of palace " << run.palace << " at " << run.box.left
            << "," << run.box.top << "–" << run.box.right << "," << run.box.bottom;
    }
    for (const ReadingBox& box : list.Boxes()) {
        if (box.role == ReadingRole::Ground || box.role == ReadingRole::Palace || box.role == ReadingRole::Highlight ||
            box.role == ReadingRole::Centre)
            continue;
        EXPECT_TRUE(boxOf(box.palace).Holds(box.box, 0.5f)) << where << ": a box of palace " << box.palace;
    }

    ExpectThePeriodsLabels(chart, list, where);

    // No two runs over each other.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].box.Overlaps(texts[j].box))
                << where << ": \"" << Utf8(list.TextOf(texts[i])) << "\" and \"" << Utf8(list.TextOf(texts[j]))
                << "\" in palaces " << texts[i].palace << " and " << texts[j].palace;
}

}  // namespace twf::test
