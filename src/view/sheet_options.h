#pragma once
// What a printed or exported chart sheet is made of: the paper and its orientation, the face of
// the chart on page one, and whether page two (flights, flows, 三方四正, search) follows. The choices
// enter as words (the command line) or from the window profile and travel as these enums.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace twf {

enum class SheetPaper : int16_t { A4, Letter };
inline constexpr int kSheetPaperCount = 2;
enum class SheetOrientation : int16_t { Portrait, Landscape };
// The reading chart, or the design's 240×320 canvas painted for the paper.
enum class SheetFace : int16_t { Reading, Canvas };
inline constexpr int kSheetFaceCount = 2;

struct SheetOptions {
    SheetPaper paper = SheetPaper::A4;
    SheetOrientation orientation = SheetOrientation::Portrait;
    SheetFace face = SheetFace::Reading;
    bool pageTwo = true;
    friend constexpr bool operator==(const SheetOptions&, const SheetOptions&) = default;
};

// A page's size in points (1/72 inch), as it lies: the width is the longer side in landscape.
struct PageSize {
    double width = 0, height = 0;
    friend constexpr bool operator==(PageSize, PageSize) = default;
};

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;
// Every side keeps this far clear: more than the 6.35 mm (¼ inch) that common printers cannot reach.
inline constexpr double kSheetMarginMillimetres = 10.0;
inline constexpr double kSheetMargin = kSheetMarginMillimetres * kPointsPerMillimetre;  // points

// The paper in portrait, in points: A4 210 × 297 mm, Letter 8½ × 11 in.
PageSize PaperSize(SheetPaper paper) noexcept;
// The paper as it lies for the orientation.
PageSize SheetPageSize(SheetPaper paper, SheetOrientation orientation) noexcept;

// The command line's words ("a4", "letter") and the dialog's names ("A4", "Letter").
extern const std::array<std::string_view, kSheetPaperCount> SheetPaperKeywords;
extern const std::array<std::u16string_view, kSheetPaperCount> SheetPaperNames;
// The command line's words for the faces ("reading", "canvas") and the dialog's names.
extern const std::array<std::string_view, kSheetFaceCount> SheetFaceKeywords;
extern const std::array<std::u16string_view, kSheetFaceCount> SheetFaceNames;
std::optional<SheetPaper> SheetPaperOfKeyword(std::string_view word) noexcept;
std::optional<SheetFace> SheetFaceOfKeyword(std::string_view word) noexcept;

// The countries that print on Letter, by ISO 3166 code.
extern const std::array<std::string_view, 14> LetterTerritories;
// The paper a country prints on: Letter in the countries that use it (an ISO 3166 two-letter code,
// either case), A4 everywhere else and for an unknown code.
SheetPaper DefaultPaperOfTerritory(std::string_view territory) noexcept;

}  // namespace twf
