#pragma once
// Star placement for the placement steps: PlaceStar's rule, with what each star takes (its
// transformation under the year stem, or nothing when it is not placed) looked up once per chart
// instead of once per star.

#include <array>
#include <cstdint>

#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "model/vocabulary.h"

namespace twf {

class StarPlacer {
public:
    StarPlacer(ChartState& state, const ChartSettings& settings) noexcept : state_(state)
    {
        // What each star takes when placed: its transformation, −1 for none, or kLeftOut for the
        // four transformation marks and the minor stars switched off in showStar.
        // (Selects rather than jumps, so that the loops run a whole vector register at a time.)
        for (std::size_t id = 0; id < kFirstMinorStar; ++id) markOf_[id] = -1;
        for (int id = star::HuaLu; id <= star::HuaJi; ++id) markOf_[static_cast<std::size_t>(id)] = kLeftOut;
        for (std::size_t m = 0; m < settings.showStar.size(); ++m)
            markOf_[kFirstMinorStar + m] = settings.showStar[m] == 0 ? kLeftOut : int16_t{-1};
        const int stem = state.yearStem;
        if (stem < 0 || stem >= kStemCount) return;
        // 化祿, 化權, 化科, 化忌 in column order; the first column naming the star wins, so the
        // columns are entered from the last.
        const auto& row = settings.fourTransformations[static_cast<std::size_t>(stem)];
        for (int column = 3; column >= 0; --column) {
            const int id = row[static_cast<std::size_t>(column)];
            if (id < 0 || id > star::LastPlaceable || markOf_[static_cast<std::size_t>(id)] == kLeftOut) continue;
            markOf_[static_cast<std::size_t>(id)] = static_cast<int16_t>(star::HuaLu + column);
        }
    }

    // Puts star `id` (0..70) into position `p` with its natal transformation and appends it to that
    // palace's list while the list has room. A minor star (32..70) switched off in showStar is left
    // out entirely. The four transformation marks (28..31), other ids and positions out of range are
    // ignored.
    void operator()(int id, int p) noexcept
    {
        if (id < 0 || id > star::LastPlaceable || p < 0 || p >= kPalaceCount) return;
        PlaceChecked(id, p);
    }

    // The same for a star and a position known to be in range: the engine's tables, which their
    // files check at compile time, and positions taken round the ring (Wrap12).
    void PlaceChecked(int id, int p) noexcept
    {
        const int16_t mark = markOf_[static_cast<std::size_t>(id)];
        if (mark == kLeftOut) return;
        StarPlacement& placed = state_.stars[static_cast<std::size_t>(id)];
        placed.position = static_cast<int16_t>(p);
        placed.transformation = mark;
        const auto palace = static_cast<std::size_t>(p);
        int16_t& count = state_.palaceStarCount[palace];
        if (count >= 0 && count < kPalaceSlots) {
            state_.palaceStars[palace][static_cast<std::size_t>(count)] = static_cast<int16_t>(id);
            ++count;
        }
    }

private:
    static constexpr int16_t kLeftOut = -2;
    static_assert(kFirstMinorStar + kMinorStarCount == star::LastPlaceable + 1,
                  "the minor stars end the placeable ones");
    ChartState& state_;
    std::array<int16_t, star::LastPlaceable + 1> markOf_;
};

}  // namespace twf
