#pragma once
// The drawing objects of one paint and the colour-mode rule; the colours are the program's palette.

#include "model/chart_settings.h"
#include "model/palette.h"
#include "platform/surface.h"

namespace twf {

// The brushes and the pen of one paint. On a surface they are plain colours, set per call.
struct ChartBrushes {
    Rgb grid = Palette::grey;         // grid in colour, centre-panel frame
    Rgb black = Palette::black;       // grid in monochrome
    Rgb red = Palette::red;           // board-mode box, selected-month frame
    Rgb trinePen = Palette::magenta;  // trine lines

    constexpr Rgb GridLines(const ChartSettings& settings) const { return settings.colourMode != 0 ? grid : black; }
};

// The colour-mode rule: a text keeps its colour in colour mode and is black in monochrome.
constexpr Rgb Ink(Rgb colour, const ChartSettings& settings)
{
    return settings.colourMode != 0 ? colour : Palette::black;
}

}  // namespace twf
