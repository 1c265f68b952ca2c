#include "view/simplified_surface.h"

#include <array>

#include "model/simplified_text.h"

namespace twf {
namespace {

// A canvas line holds twenty characters; a longer text is cut where no part of it could be seen.
constexpr std::size_t kLongestText = 128;

}  // namespace

void SimplifiedSurface::DrawText(std::u16string_view text, Rect r, TextAlign align)
{
    std::array<char16_t, kLongestText> units;
    const std::size_t n = SimplifyText(text, units);
    target_.DrawText({units.data(), n}, r, align);
}

}  // namespace twf
