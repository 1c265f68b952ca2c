#include "view/sheet_options.h"

#include <algorithm>

namespace twf {
namespace {

// Paper in portrait, points.
constexpr std::array<PageSize, kSheetPaperCount> kPaperSizes{{
    {210.0 * kPointsPerMillimetre, 297.0 * kPointsPerMillimetre},  // A4
    {8.5 * 72.0, 11.0 * 72.0},                                     // Letter
}};

template <typename Enum, std::size_t N>
std::optional<Enum> OfKeyword(const std::array<std::string_view, N>& words, std::string_view word) noexcept
{
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<Enum>(i);
    return std::nullopt;
}

char Upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

PageSize PaperSize(SheetPaper paper) noexcept
{
    const auto i = static_cast<std::size_t>(paper);
    return i < kPaperSizes.size() ? kPaperSizes[i] : kPaperSizes[0];
}

PageSize SheetPageSize(SheetPaper paper, SheetOrientation orientation) noexcept
{
    const PageSize portrait = PaperSize(paper);
    if (orientation == SheetOrientation::Landscape) return {portrait.height, portrait.width};
    return portrait;
}

std::optional<SheetPaper> SheetPaperOfKeyword(std::string_view word) noexcept
{
    return OfKeyword<SheetPaper>(SheetPaperKeywords, word);
}

std::optional<SheetFace> SheetFaceOfKeyword(std::string_view word) noexcept
{
    return OfKeyword<SheetFace>(SheetFaceKeywords, word);
}

SheetPaper DefaultPaperOfTerritory(std::string_view territory) noexcept
{
    if (territory.size() != 2) return SheetPaper::A4;
    const std::array<char, 2> code{Upper(territory[0]), Upper(territory[1])};
    const std::string_view upper(code.data(), code.size());
    return std::find(LetterTerritories.begin(), LetterTerritories.end(), upper) != LetterTerritories.end()
               ? SheetPaper::Letter
               : SheetPaper::A4;
}

}  // namespace twf
