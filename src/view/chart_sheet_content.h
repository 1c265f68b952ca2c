#pragma once
// The texts of a printed chart sheet, before they are laid out on paper: the heading of page one
// (the person, the birth moment as entered and as cast, the lunar date and hour, the pillars), the
// footer of every page (the program, the conventions in force, the date printed) and the sections
// of page two (the flows of the chosen moment, the 宮干四化 table, 三方四正 of the highlighted
// palace). Everything here is text built from the engine's results and the analysis panel's rules;
// nothing is measured or placed.

#include <span>
#include <string>
#include <vector>

#include "engine/flow_search.h"
#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/system_time.h"

namespace twf {

// One line of the heading: "農曆" and "甲子年正月初三 子時".
struct SheetField {
    std::u16string label;
    std::u16string value;
};

// A table: its column headings and rows of as many cells.
struct SheetTable {
    std::vector<std::u16string> head;
    std::vector<std::vector<std::u16string>> rows;
};

// One titled block of page two: paragraphs (each may wrap) above an optional table. An entry is a
// short title with a paragraph after it (三方四正: "本宮 命宮（午）" and its stars).
struct SheetEntry {
    std::u16string title;
    std::u16string text;
};
struct SheetSection {
    std::u16string title;
    std::vector<std::u16string> lines;
    std::vector<SheetEntry> entries;
    SheetTable table;
};

struct SheetContent {
    std::u16string name;                                // the person's name, or 未命名
    std::vector<SheetField> person;                     // 性別 農曆 四柱 五行局
    std::vector<SheetField> birth;                      // 出生 出生地 起盤
    std::u16string pageHeader;                          // page two's first line: the name and the birth moment
    std::vector<SheetSection> pageTwo;                  // 運限 宮干四化 三方四正
    std::u16string program;                             // 紫微斗數 專業版 2.0 · Tarnwickfold
    std::u16string settingsLine;                        // 命盤設定：…
    std::u16string printed;                             // 列印日期：2025年12月18日
    DisplayScript script = DisplayScript::Traditional;  // of every text but the person's name
};

// A search across time and what it found, for page two: the query as written, the level it
// stepped, the range, the runs kept and how many were found in all.
struct SheetSearch {
    std::u16string_view query;
    FlowLevel step = FlowLevel::Year;
    FlowSearchRange range{};
    std::span<const FlowSearchRun> runs;
    int32_t found = 0;
};

// The sheet's texts for the chart in `state` under `settings`; `ok` says whether the birth moment
// converted (without it only the input is shown), `flow` is the chosen moment's flow (an invalid one
// shows its rows as "—"), `printed` the date of printing (the program's clock). With a search,
// page two ends with its query and its first kSheetSearchRuns runs.
inline constexpr std::size_t kSheetSearchRuns = 40;
SheetContent BuildSheetContent(const ChartState& state, const ChartSettings& settings, bool ok, const Flow& flow,
                               const SystemTime& printed, const SheetSearch* search = nullptr);

// "第1頁／共2頁", in the script of the sheet's texts.
std::u16string SheetPageNumber(int page, int pages, DisplayScript script = DisplayScript::Traditional);

}  // namespace twf
