#pragma once
// What the analysis panel beside the chart shows, as texts built from the engine's flows and
// flights: the rows of the running periods, the twelve palaces' flights, the palace with its
// opposite and trines, and one line naming the conventions in force; and the chart as text for the
// clipboard.
// The window only shows these texts; nothing here does arithmetic of the art.

#include <array>
#include <string>

#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "view/composed_text.h"

namespace twf {

// One row of 運限.
struct FlowRow {
    std::u16string level;  // "大限" … "流時"
    std::u16string value;  // "36–45", "2026 丙午 43歲", "十一月 庚子", "初九 癸酉", "巳時 丁巳"; "—" for none
    std::u16string palace;  // the natal palace it falls in: "田宅（巳）"; empty for none
    std::u16string stars;   // "祿天同 權天機 科文昌 忌廉貞"; empty for none
};
using FlowRows = std::array<FlowRow, kFlowLevelCount>;

// The rows of a valid flow; for an invalid one every value is "—".
FlowRows BuildFlowRows(const ChartState& state, const Flow& flow);

// One row of 飛化: a palace and where its stem's four transformations fly.
struct FlightRow {
    int16_t palace = -1;                    // position, [0, 11]
    std::u16string role;                    // "命宮"
    std::u16string stem;                    // "甲"
    std::array<std::u16string, 4> targets;  // 祿 權 科 忌: the target palace's role, "自化", or "—"
    std::array<bool, 4> self{};             // the flight lands in the palace itself
    std::u16string strikes;                 // the role of the palace the 化忌 strikes, or "—"
};
using FlightRows = std::array<FlightRow, kPalaceCount>;

// The twelve rows in the order of the roles from 命宮: 命宮 兄弟 夫妻 子女 財帛 疾厄 遷移 交友
// 事業 田宅 福德 父母.
FlightRows BuildFlightRows(const ChartState& state, const ChartSettings& settings);

// The headings of the 飛化 columns.
extern const std::array<std::u16string_view, 7> FlightColumnTitles;

// The text of a row's cell under FlightColumnTitles[column]: 宮, 干, the four flights, then the
// palace the 化忌 strikes.
const std::u16string& FlightCellText(const FlightRow& row, std::size_t column);

// 三方四正 of a palace: itself, its opposite and its two trines.
struct TrineEntry {
    int16_t palace = -1;   // position
    std::u16string title;  // "本宮 命宮（午）", "對宮 遷移（子）", "三合 財帛（寅）"
    std::u16string stars;  // "紫微(廟)化權 天府(旺) …"; empty for a palace without stars
};
using TrineEntries = std::array<TrineEntry, 4>;

// The highlighted palace, or the life palace when none is highlighted.
int TrinePalace(const ChartState& state) noexcept;
TrineEntries BuildTrineEntries(const ChartState& state, const ChartSettings& settings);

// 命盤設定: "四化 中州預設　閏月 計上月　廟旺 中州　大限 命宮起始　夜子不換日　不校正"; with a
// birthplace correction the last item names it and the place: "真太陽時（北京）".
std::u16string SettingsLine(const ChartState& state, const ChartSettings& settings);
// The same line in a fixed buffer, for what is laid out without allocating.
using SettingsLineText = ComposedText<160>;
SettingsLineText ComposeSettingsLine(const ChartState& state, const ChartSettings& settings) noexcept;

// The chart as plain text for pasting into notes and messages: the command line's readable chart
// with the flow's periods and the flights, the palaces' layered roles and 流曜 in the chosen
// periods, then the conventions in force.
std::string ChartCopyText(const ChartState& state, const ChartSettings& settings, const Flow& flow);

}  // namespace twf
