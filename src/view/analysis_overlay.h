#pragma once
// What the analysis panel draws over the chart, in canvas pixels: the arrows of one palace's
// flights (from the palace to each target, one colour per transformation, a small loop for 自化)
// and the small marks of the flowing day's and hour's palaces. The marks stand in pixels of the
// cell that the chart never paints (the top left corner, left of the first star column), so they
// cover nothing; the arrows are drawn above everything.

#include <array>

#include "engine/flying_transformations.h"
#include "model/palette.h"
#include "platform/surface.h"
#include "view/chart_geometry.h"

namespace twf {

// One flight as drawn.
struct FlightArrow {
    int16_t transformation = -1;  // [0, 3]: 祿 權 科 忌; -1 for none
    bool self = false;            // 自化: a loop in the palace instead of an arrow
    Point from{};                 // where the arrow starts (or the loop's centre)
    Point to{};                   // the tip of the arrow's head
};
using FlightArrows = std::array<FlightArrow, kTransformationCount>;

// One flight between palaces, whatever the face draws it on.
struct FlightLeg {
    int16_t transformation = -1;  // [0, 3]: 祿 權 科 忌; -1 for a star not on the chart
    bool self = false;            // 自化: the flight stays in its palace
    int16_t from = -1, to = -1;   // palaces
};
using FlightLegs = std::array<FlightLeg, kTransformationCount>;
FlightLegs LegsOfFlights(const PalaceFlights& flights) noexcept;
// The direction each transformation's arrow is shifted in (x and y of −1 or 1), so that arrows
// between the same palaces stay apart.
Point FlightShiftSign(int transformation) noexcept;

// The middle of a palace cell.
Point PalaceCentre(int palace) noexcept;
// The palace whose cell holds the canvas point (between the grid lines), -1 for none.
int PalaceAt(int x, int y) noexcept;
// The four flights of `flights`; an arrow of a star not on the chart has transformation -1. Each
// transformation's arrow is shifted a few pixels, so arrows between the same cells stay apart.
FlightArrows ArrowsOfFlights(const PalaceFlights& flights) noexcept;

// The colour of each transformation's arrow (祿 green, 權 violet, 科 blue, 忌 crimson), none of
// them a colour the chart paints with, so an arrow stands out wherever it runs.
extern const std::array<Rgb, kTransformationCount> FlightColours;

// The marks of the flowing day's and hour's palaces (right and bottom excluded), and their colour.
Rect DayMarkRect(int palace) noexcept;
Rect HourMarkRect(int palace) noexcept;
inline constexpr Rgb kFlowMarkColour = Palette::red;

}  // namespace twf
