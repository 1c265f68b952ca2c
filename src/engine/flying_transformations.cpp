// 宮干四化: the stars a palace's stem transforms, where they land, 自化 and 忌沖.

#include "engine/flying_transformations.h"

namespace twf {
namespace {

constexpr int kLastTransformable = kTransformationStars - 1;  // StarId 0..26 can be transformed

constexpr bool IsPosition(int p) noexcept { return p >= 0 && p < kPalaceCount; }

}  // namespace

// A stem transforms the four stars of its row of the table, in the order 祿 權 科 忌; each flies
// to the palace where that star stands.
StemTransformations TransformationsOfStem(const ChartState& state, const ChartSettings& settings, int stem) noexcept
{
    StemTransformations result;
    if (stem < 0 || stem >= kStemCount) return result;
    const auto& row = settings.fourTransformations[static_cast<std::size_t>(stem)];
    for (std::size_t k = 0; k < kTransformationCount; ++k) {
        const int id = row[k];
        if (id < 0 || id > kLastTransformable) continue;  // a damaged cell transforms nothing
        result.stars[k] = static_cast<int16_t>(id);
        const int at = state.stars[static_cast<std::size_t>(id)].position;
        result.targets[k] = IsPosition(at) ? static_cast<int16_t>(at) : int16_t{-1};
    }
    return result;
}

PalaceFlights FlightsOfPalace(const ChartState& state, const ChartSettings& settings, int p) noexcept
{
    PalaceFlights flights;
    if (!IsPosition(p)) return flights;
    flights.palace = static_cast<int16_t>(p);
    const int stem = state.palaceStem[static_cast<std::size_t>(p)];
    if (stem < 0 || stem >= kStemCount) return flights;
    const StemTransformations four = TransformationsOfStem(state, settings, stem);
    flights.stem = static_cast<int16_t>(stem);
    flights.stars = four.stars;
    flights.targets = four.targets;
    // 自化: the palace's own stem transforms a star that stands in the palace.
    for (std::size_t k = 0; k < kTransformationCount; ++k) flights.self[k] = four.targets[k] == p;
    // 忌沖: the 化忌 strikes the palace across from the one it lands in.
    flights.strikes = OppositePalace(four.targets[kJiEntry]);
    return flights;
}

void ComputeFlights(const ChartState& state, const ChartSettings& settings, ChartFlights& flights) noexcept
{
    for (int p = 0; p < kPalaceCount; ++p) flights[static_cast<std::size_t>(p)] = FlightsOfPalace(state, settings, p);
}

}  // namespace twf
