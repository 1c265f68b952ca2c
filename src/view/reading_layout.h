#pragma once
// The reading chart: the chart drawn for today's screens and paper, from the same chart state,
// settings and flows as the canvas. Twelve palace boxes round a centre fill the area given; each
// palace shows its stars with full names (main stars first and largest, then the auxiliary, the
// malefic and the minor stars), their brightness, the 四化 of every chosen level as badges, the
// 自化 of its own stem, the 流曜 of the chosen decade, year and month, its natal and layered roles,
// its stem and branch, its decade, year and month labels, its life stage, series stars and
// minor-limit ages; the centre the birth data, the four pillars, the chosen periods, the
// conventions in force and a key to the marks. The layout only places things: it reads the chart,
// never computes astrology beyond looking up what the engine gives, and allocates nothing.

#include <array>

#include "engine/flows.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "view/reading_display_list.h"
#include "view/text_measure.h"

namespace twf {

struct ReadingOptions {
    bool brightnessSymbols = false;  // brightness as the settings' symbols instead of its words
    const Flow* flow = nullptr;      // the analysis panel's flow: its day's and hour's 四化 and its moment
    int flightsPalace = -1;          // the palace whose four flights are drawn as arrows, -1 for none
};

// The smallest text the layout draws, in pixels: a chart laid out in a smaller area keeps it.
inline constexpr int kReadingMinimumText = 9;
// The area below which the layout no longer fits everything at that size.
inline constexpr int kReadingMinimumSide = 640;

// Lays the chart out into `area` (any position and size; pixels) of `list`, replacing what it held.
void LayOutReadingChart(const ChartState& state, const ChartSettings& settings, const ReadingOptions& options,
                        BoxF area, const TextMeasure& measure, ReadingDisplayList& list) noexcept;

// The box of each palace by position in a list laid out by LayOutReadingChart, and the centre's.
std::array<BoxF, 12> ReadingPalaceBoxes(BoxF area) noexcept;
BoxF ReadingCentreBox(BoxF area) noexcept;

}  // namespace twf
