#pragma once
// The fixed colours of the chart, the drawing objects of one paint, and the colour-mode rule.

#include "model/chart_settings.h"
#include "platform/surface.h"

namespace twf {

struct ChartPalette {
    static constexpr Rgb white{255, 255, 255};       // natal background; inverse text
    static constexpr Rgb black{0, 0, 0};             // every text and the grid in monochrome
    static constexpr Rgb grey{100, 100, 100};        // grid in colour; centre-panel frame always
    static constexpr Rgb red{255, 0, 0};             // transformation marks, yang elements, red box
    static constexpr Rgb blue{0, 0, 255};            // main stars, stems, several centre texts
    static constexpr Rgb green{0, 150, 0};           // minor stars, branches, pillars, series
    static constexpr Rgb magenta{255, 0, 255};       // palace names, trine lines, natal line
    static constexpr Rgb ochre{170, 117, 0};         // brightness marks, lunar date, life stage
    static constexpr Rgb slate{100, 100, 200};       // captions of 現在 and 輸入
    static constexpr Rgb stripAqua{173, 233, 226};   // strip behind the buttons
    static constexpr Rgb paleYellow{254, 255, 223};  // background when a period is selected
    static constexpr Rgb paleCyan{180, 255, 255};    // birth and period panels
    static constexpr Rgb paleGreen{230, 255, 231};   // palace detail panel; button faces
    static constexpr Rgb markYellow{255, 255, 0};    // box behind a transformation mark
};

// The brushes and the pen of one paint. On a surface they are plain colours, set per call.
struct ChartBrushes {
    Rgb grid = ChartPalette::grey;         // grid in colour, centre-panel frame
    Rgb black = ChartPalette::black;       // grid in monochrome
    Rgb red = ChartPalette::red;           // board-mode box, selected-month frame
    Rgb trinePen = ChartPalette::magenta;  // trine lines

    constexpr Rgb GridLines(const ChartSettings& settings) const { return settings.colourMode != 0 ? grid : black; }
};

// The colour-mode rule: a text keeps its colour in colour mode and is black in monochrome.
constexpr Rgb Ink(Rgb colour, const ChartSettings& settings)
{
    return settings.colourMode != 0 ? colour : ChartPalette::black;
}

}  // namespace twf
