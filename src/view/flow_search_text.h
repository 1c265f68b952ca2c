#pragma once
// The results of a search across time as readable text: each run's lunar label, its moments, the
// age and the levels' palaces, and the whole result under a heading with the query. The command
// line prints it, the analysis panel shows and copies it, a printed sheet can carry it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/flow_search.h"
#include "model/chart_state.h"

namespace twf {

// A period as the level searched names it: "2031 辛亥年", "2031 辛亥年 三月", "2023 癸卯年 閏二月（作三月）",
// "2031 辛亥年 三月 初九", "2031 辛亥年 三月 初九 丑時"; under 夜子不換日 a day's late 子 hour is "夜子時".
std::u16string FlowSearchPeriodLabel(const FlowSearchMark& mark, FlowLevel step);

// A run's label: its first period's, then for a run of several periods " – " and its last
// period's without what the two share in front: "2031 辛亥年 三月 – 五月".
std::u16string FlowSearchRunLabel(const FlowSearchRun& run, FlowLevel step);

// "48歲", or "48–49歲" for a run over two ages.
std::u16string FlowSearchAgeText(const FlowSearchRun& run);

// "2031-02-01 00:00".
std::u16string SearchMomentText(const SystemTime& moment);

// The palace of each level down to the level searched, in its first period: "大限 田宅（巳）　小限 兄弟（丑）
// 流年 父母（卯）"; "大限 —" for a level the period does not reach.
std::u16string FlowSearchLevelsText(const ChartState& state, const FlowSearchRun& run, FlowLevel step);

// One run in a line: "2031-02-01 00:00 – 2032-01-21 00:00　2031 辛亥年　48歲　大限 …".
std::u16string FlowSearchRunLine(const ChartState& state, const FlowSearchRun& run, FlowLevel step);

// "搜尋「流年忌入夫妻」　流年　1984-02-04 23:19 – 2100-01-01 00:00".
std::u16string FlowSearchHeading(std::u16string_view query, FlowLevel step, const FlowSearchRange& range);

// "共 23 段", "沒有符合的時段", or "共 1200 段，列出前 1000 段" when `found` is more than were kept.
std::u16string FlowSearchCountText(int32_t found, std::size_t listed);

// The heading, one line per run and the count, each line ending in a line break, in UTF-8.
std::string FlowSearchResultText(const ChartState& state, std::u16string_view query, FlowLevel step,
                                 const FlowSearchRange& range, std::span<const FlowSearchRun> runs, int32_t found);

}  // namespace twf
