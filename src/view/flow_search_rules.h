#pragma once
// The rules of the analysis panel's 搜尋 section, in plain C++ for tests to drive without a
// window: the builder's drop-downs and the words a chosen condition writes into the query line, the
// queries kept from one run to the next, the range of the two date fields, the rows of the result
// table, and when a search goes off the window's thread.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/flow_search.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"

namespace twf {

// The builder's choices, in the order the drop-downs list them.
extern const std::array<std::u16string_view, 7> SearchBuilderLevels;    // 大限 … 流時, 生年
extern const std::array<std::u16string_view, 5> SearchBuilderSubjects;  // 祿 權 科 忌 命
extern const std::array<std::u16string_view, 3> SearchBuilderVerbs;     // 入 在 沖
extern const std::array<std::u16string_view, 7> SearchBuilderFrames;  // 本命 大限 小限 流年 流月 流日 流時
// The palaces by their roles (命宮 兄弟 … 父母), then the stars a transformation can fall on.
std::span<const std::u16string_view> SearchBuilderTargets();
inline constexpr int kSearchBuilderPalaces = 12;

// One condition as the drop-downs choose it, each an index into its list.
struct SearchBuilderChoice {
    int level = 2;    // 流年
    int subject = 3;  // 忌
    int verb = 0;     // 入
    int frame = 0;    // 本命
    int target = 2;   // 夫妻
};

// The words of the condition: "流年忌入夫妻", "大限忌入年夫妻"; a star takes 在 and no frame:
// "流年忌在太陽". An index outside its list gives nothing.
std::u16string SearchConditionWords(const SearchBuilderChoice& choice);

// The query with one more condition: joined by "，" to what is there, or alone in an empty line.
std::u16string AppendSearchCondition(std::u16string_view query, std::u16string_view words);

// The queries kept, most recent first, with `query` (spaces trimmed) put in front; a query already
// kept moves to the front, an empty one changes nothing; at most `keep` of them.
inline constexpr std::size_t kKeptSearchQueries = 12;
std::vector<std::u16string> RememberSearchQuery(const std::vector<std::u16string>& kept, std::u16string_view query,
                                                std::size_t keep = kKeptSearchQueries);

struct SearchDay {
    int year = 0, month = 0, day = 0;
};

// The range of the date fields: from the start of `from` (the birth moment itself when the birth
// falls on that day) to the end of `to`.
FlowSearchRange SearchRangeOfDays(const ChartState& state, const SearchDay& from, const SearchDay& to);

// Why the date fields cannot be searched, or nothing when they can: the first day after the last.
std::u16string SearchDaysProblem(const SearchDay& from, const SearchDay& to);

// What a search reads of the chart and the settings: the moment cast for, the palaces, stems,
// decades and minor limits, the stars' places, the four-transformation table and the rules of the
// flows. A tap or a view toggle leaves it as it was; a new birth or other settings do not.
struct SearchChartKey {
    SystemTime cast{};
    int16_t gender = 0, boardMode = 0, lunarYear = 0, yearBranch = 0, lifePalace = 0, ziDou = 0;
    PalaceArray palaceStem{}, decadeStart{};
    std::array<int16_t, kStarCount> positions{};
    std::array<std::array<int16_t, 4>, kStemCount> fourTransformations{};
    LeapMonthRule leapMonthRule = LeapMonthRule::PreviousMonth;
    ZiHourRule ziHourRule = ZiHourRule::SameDay;

    friend bool operator==(const SearchChartKey&, const SearchChartKey&) = default;
};
SearchChartKey SearchChartKeyOf(const ChartState& state, const ChartSettings& settings);

// The table's columns: 時段 農曆 年齡 宮位.
extern const std::array<std::u16string_view, 4> SearchResultColumnTitles;

// The columns' widths in a table `room` wide, from the widths their texts want: 時段 whole first,
// then 年齡 and 農曆 as far as they fit, and 宮位 takes what is left, so that the table never runs past
// its right edge (a text cut short ends in "…").
std::array<int, 4> SearchResultColumnWidths(const std::array<int, 4>& wanted, int room) noexcept;

struct SearchResultRow {
    std::u16string span;    // "2011-02-03 00:00 – 2012-01-23 00:00", "2024-03-05 00:00 – 03-06 00:00",
                            // "2024-03-05 13:00 – 15:00"
    std::u16string lunar;   // "2011 辛卯年"
    std::u16string age;     // "28歲"
    std::u16string levels;  // "大限 福德（辰）　小限 兄弟（丑）　流年 父母（卯）"
};
SearchResultRow BuildSearchResultRow(const ChartState& state, const FlowSearchRun& run, FlowLevel step);

// The most runs the table lists; the count says how many more there were.
inline constexpr std::size_t kListedSearchRuns = 1000;

// About how many steps the window's thread takes in well under 100 ms on a slow machine; a search
// expected to take more runs on a thread of its own.
inline constexpr int32_t kForegroundSearchSteps = 50000;
constexpr bool SearchInBackground(int32_t expectedSteps) noexcept { return expectedSteps > kForegroundSearchSteps; }

// What the line under the results says after a search: its count, or that it was stopped.
std::u16string SearchOutcomeText(const FlowSearchOutcome& outcome, std::size_t listed);

}  // namespace twf
