#pragma once
// The mark drawn under a star's name: its brightness in a palace (word or symbol) or its five
// element, coloured by the colour mode.

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/surface.h"

namespace twf {

struct StarMark {
    std::u16string_view text;  // empty: no mark
    Rgb colour{};
};

// Brightness of `star` at `position` from the table in force, in ochre; none for ids above 70 or
// where the table holds no level.
StarMark BrightnessMark(int star, int position, const ChartSettings& settings);
// Element of `star` (水 木 金 土 火): red for codes 0..4, black for 5..9; none for ids above 70
// and for stars without an element.
StarMark ElementMark(int star, const ChartSettings& settings);
// The element when `showElements` is on, else the brightness.
StarMark NatureMark(int star, int position, const ChartState& state, const ChartSettings& settings);

}  // namespace twf
