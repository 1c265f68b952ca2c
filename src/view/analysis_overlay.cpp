#include "view/analysis_overlay.h"

namespace twf {
namespace {

// From the cell's origin: the middle of the cell and the two free corners the marks use.
constexpr Point kCentreOffset{28, 30};
constexpr Point kDayMarkOffset{0, 1};
constexpr Point kHourMarkOffset{0, 6};
constexpr int kMarkSide = 3;

// Each transformation's shift from the middle, so that its arrows and loops stay apart.
constexpr int kShift = 4;
constexpr std::array<Point, kTransformationCount> kShiftSign{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

Point Shifted(Point p, Point by) noexcept
{
    return {static_cast<int16_t>(p.x + by.x), static_cast<int16_t>(p.y + by.y)};
}

Rect MarkAt(int palace, Point offset) noexcept
{
    if (palace < 0 || palace >= kPalaceCount) return {};
    const Point o = cellOrigin[static_cast<std::size_t>(palace)];
    const auto left = static_cast<int16_t>(o.x + offset.x);
    const auto top = static_cast<int16_t>(o.y + offset.y);
    return {left, top, static_cast<int16_t>(left + kMarkSide), static_cast<int16_t>(top + kMarkSide)};
}

}  // namespace

const std::array<Rgb, kTransformationCount> FlightColours{Palette::flightLu, Palette::flightQuan, Palette::flightKe,
                                                          Palette::flightJi};

Point PalaceCentre(int palace) noexcept
{
    if (palace < 0 || palace >= kPalaceCount) return {};
    return Shifted(cellOrigin[static_cast<std::size_t>(palace)], kCentreOffset);
}

// A cell spans from one pixel left of its origin to the next grid line: 58 × 60 pixels.
int PalaceAt(int x, int y) noexcept
{
    for (int p = 0; p < kPalaceCount; ++p) {
        const Point o = cellOrigin[static_cast<std::size_t>(p)];
        if (x >= o.x - 1 && x < o.x + 57 && y >= o.y && y < o.y + 60) return p;
    }
    return -1;
}

FlightLegs LegsOfFlights(const PalaceFlights& flights) noexcept
{
    FlightLegs legs{};
    if (flights.palace < 0 || flights.palace >= kPalaceCount) return legs;
    for (std::size_t k = 0; k < legs.size(); ++k) {
        const int target = flights.targets[k];
        if (target < 0 || target >= kPalaceCount) continue;
        legs[k] = {static_cast<int16_t>(k), flights.self[k], flights.palace, static_cast<int16_t>(target)};
    }
    return legs;
}

Point FlightShiftSign(int transformation) noexcept
{
    return transformation >= 0 && transformation < kTransformationCount
               ? kShiftSign[static_cast<std::size_t>(transformation)]
               : Point{};
}

FlightArrows ArrowsOfFlights(const PalaceFlights& flights) noexcept
{
    FlightArrows arrows{};
    const FlightLegs legs = LegsOfFlights(flights);
    for (std::size_t k = 0; k < arrows.size(); ++k) {
        const FlightLeg& leg = legs[k];
        if (leg.transformation < 0) continue;
        const Point sign = FlightShiftSign(leg.transformation);
        const Point shift{static_cast<int16_t>(kShift * sign.x), static_cast<int16_t>(kShift * sign.y)};
        arrows[k] = {leg.transformation, leg.self, Shifted(PalaceCentre(leg.from), shift),
                     Shifted(PalaceCentre(leg.to), shift)};
    }
    return arrows;
}

Rect DayMarkRect(int palace) noexcept { return MarkAt(palace, kDayMarkOffset); }
Rect HourMarkRect(int palace) noexcept { return MarkAt(palace, kHourMarkOffset); }

}  // namespace twf
