#pragma once
// Small guarded lookups and drawing calls shared by the painters. The chart state is read as it
// stands, so an index out of its range gives no text rather than a read past a table.

#include <array>
#include <cstddef>
#include <string_view>

#include "model/chart_state.h"
#include "model/vocabulary.h"
#include "platform/surface.h"

namespace twf {

constexpr bool IsPosition(int p) { return p >= 0 && p < kPalaceCount; }
constexpr bool IsStar(int id) { return id >= 0 && id < kStarCatalogueSize; }

template <std::size_t N>
constexpr Text NameAt(const std::array<Text, N>& table, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < N ? table[static_cast<std::size_t>(i)] : Text{};
}

// The value of a per-position array at p, or `none` when p is not a position.
constexpr int At(const PalaceArray& values, int p, int none = -1) { return IsPosition(p) ? values[p] : none; }

constexpr Text StemName(int stem) { return NameAt(StemNames, stem); }
constexpr Text BranchName(int branch) { return NameAt(BranchNames, branch); }
constexpr Text PositionBranchName(int p) { return IsPosition(p) ? BranchNames[BranchOfPosition(p)] : Text{}; }

// Text at (x, y) in `colour`; nothing for an empty text.
inline void PutText(Surface& surface, Text text, int x, int y, Rgb colour)
{
    if (text.empty()) return;
    surface.SetTextColour(colour);
    surface.DrawTextAt(text, x, y);
}

// Text aligned in a rectangle in `colour`; nothing for an empty text.
inline void PutText(Surface& surface, Text text, Rect r, TextAlign align, Rgb colour)
{
    if (text.empty()) return;
    surface.SetTextColour(colour);
    surface.DrawText(text, r, align);
}

// The user's own text (a name) aligned in a rectangle in `colour`, as typed; nothing for an empty text.
inline void PutTypedText(Surface& surface, Text text, Rect r, TextAlign align, Rgb colour)
{
    if (text.empty()) return;
    surface.SetTextColour(colour);
    surface.DrawTypedText(text, r, align);
}

constexpr int16_t I16(int v) { return static_cast<int16_t>(v); }

}  // namespace twf
