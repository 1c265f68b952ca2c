#pragma once
// The chart as readable text in the settings' display script (Traditional Chinese unless 简体): the
// command line prints it, the window copies it. The person's name stays as typed.

#include <string>
#include <string_view>

#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"

namespace twf {

// "正月" … "十二月" for month 1..12 (a leap month's name is "閏" and this).
std::u16string_view LunarMonthName(int month) noexcept;

// Who reads the text: the command line lists the palaces from 子 as it always has; the clipboard
// lists them from 命宮 round the ring (命宮 兄弟 夫妻 … 父母), as a reading goes, and says what
// its marks mean.
enum class ChartTextFor : int16_t { CommandLine, Clipboard };

// `ok` says whether the birth moment converted; without it only the input is shown. The palaces
// are followed by their flights (宮干四化) and, for a valid `flow`, one line per level of it.
std::string FormatChartText(const ChartState& state, const ChartSettings& settings, bool ok, const Flow* flow = nullptr,
                            ChartTextFor reader = ChartTextFor::CommandLine);

// The palaces in the chosen periods, as the reading chart shows them: the chosen decade, year and
// month, then for each palace its layered roles (大命 年財 月兄…) and the 流曜 it holds. Empty at
// the natal level.
std::string LayeredPalacesText(const ChartState& state, DisplayScript script = DisplayScript::Traditional);

}  // namespace twf
