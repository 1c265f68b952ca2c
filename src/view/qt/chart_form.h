#pragma once
// Form template 101 of the chart view: the row of push buttons across the top of the chart, in
// dialog units, with the colours each button is given (they do not follow the colour mode), and
// the command numbers the view handles.

#include <array>
#include <string_view>

#include "platform/surface.h"
#include "view/chart_palette.h"

namespace twf {

inline constexpr int kChartWidth = 240;  // canvas pixels
inline constexpr int kChartHeight = 320;

// Commands of the form's buttons and of the frame's two tool buttons.
inline constexpr int kCommandNow = 1104;
inline constexpr int kCommandInput = 1105;
inline constexpr int kCommandSettings = 1005;
inline constexpr int kCommandRecords = 1006;
inline constexpr int kCommandHelp = 1007;
inline constexpr int kCommandElements = 1008;
inline constexpr int kCommandBoardMode = 1009;
inline constexpr int kCommandHourStepBack = 32788;
inline constexpr int kCommandHourStepForward = 32789;
// 檔案 → 新命盤 (the platform's standard "new" command): the date entry for another person.
inline constexpr int kCommandNewChart = 57600;

struct FormButton {
    int id;
    std::u16string_view caption;
    int x, y, width, height;  // dialog units
    Rgb text;
    Rgb background;
};

// Template order, left to right.
inline constexpr std::array<FormButton, 7> kFormButtons{{
    {kCommandHelp, u"?", 3, 1, 11, 11, Palette::blue, Palette::white},
    {kCommandSettings, u"設定", 15, 1, 18, 11, Palette::black, Palette::paleGreen},
    {kCommandRecords, u"紀錄", 34, 1, 18, 11, Palette::black, Palette::paleGreen},
    {kCommandElements, u"五行", 53, 1, 19, 11, Palette::blue, Palette::paleGreen},
    {kCommandBoardMode, u"天地人", 73, 1, 24, 11, Palette::blue, Palette::paleGreen},
    {kCommandNow, u"現在", 98, 1, 18, 11, Palette::slate, Palette::paleGreen},
    {kCommandInput, u"輸入", 117, 1, 18, 11, Palette::slate, Palette::paleGreen},
}};

}  // namespace twf
