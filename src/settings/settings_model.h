#pragma once
// The settings record's packed forms, its two default sets, the one-character encoding the
// registry keeps them in, the derived brightness data and the star colours.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/chart_settings.h"
#include "model/palette.h"
#include "platform/surface.h"

namespace twf {

// Packed option entries (PackedOptions):
//   0..39 fourTransformations, entry 4 × row + column (StarId 0..26)
//   40 leapMonthRule, 41 shangShiRule, 42 bodyMasterRule, 43 brightnessDisplay, 44 trineLines,
//   45 lifeMasterRule, 46 decadeStartRule, 47 brightnessSchool, 48..55 reserved.
inline constexpr int kPackedLeapMonthRule = 40;
inline constexpr int kPackedShangShiRule = 41;
inline constexpr int kPackedBodyMasterRule = 42;
inline constexpr int kPackedBrightnessDisplay = 43;
inline constexpr int kPackedTrineLines = 44;
inline constexpr int kPackedLifeMasterRule = 45;
inline constexpr int kPackedDecadeStartRule = 46;
inline constexpr int kPackedBrightnessSchool = 47;
inline constexpr int kPackedFirstReserved = 48;
// Packed star-flag entries (PackedStarFlags): 0..38 showStar, 39..47 brightnessSymbol.
inline constexpr int kPackedFirstSymbol = 39;

// "一般預設" and "中州預設"; the built-in options are ZhongzhouDefaults.
extern const PackedOptions GeneralDefaults;
extern const PackedOptions ZhongzhouDefaults;
// All minor stars shown; symbols 廟 ◎, 旺 ○, 陷 ●, the other levels blank.
extern const PackedStarFlags DefaultStarFlags;

// The largest value each packed entry may hold (the smallest is 0).
extern const std::array<int16_t, kPackedOptionCount> PackedOptionLimits;
extern const std::array<int16_t, kPackedStarFlagCount> PackedStarFlagLimits;

inline bool IsValidOption(int index, int value) noexcept
{
    return index >= 0 && index < kPackedOptionCount && value >= 0 && value <= PackedOptionLimits[index];
}
inline bool IsValidStarFlag(int index, int value) noexcept
{
    return index >= 0 && index < kPackedStarFlagCount && value >= 0 && value <= PackedStarFlagLimits[index];
}

// Packing both ways. Unpacking never leaves a field out of its range: an entry outside its range
// takes the entry of ZhongzhouDefaults (options) or DefaultStarFlags (flags and symbols) instead.
PackedOptions PackOptions(const ChartSettings& settings) noexcept;
void UnpackOptions(const PackedOptions& packed, ChartSettings& settings) noexcept;
PackedStarFlags PackStarFlags(const ChartSettings& settings) noexcept;
void UnpackStarFlags(const PackedStarFlags& packed, ChartSettings& settings) noexcept;

// One small number 0..35 as one character.
inline constexpr std::u16string_view SettingsAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
std::optional<int16_t> DecodeSettingsCharacter(char16_t c) noexcept;  // [0, 35]; none outside the alphabet
char16_t EncodeSettingsValue(int value) noexcept;                     // '0' for a value outside 0..35
std::u16string EncodeSettings(std::span<const int16_t> values);

// "ZSeiFa" text to options: entry i from character i, 0 past the end of a short text, characters
// past 55 ignored; a character outside the alphabet or a value outside the entry's range keeps the
// entry of ZhongzhouDefaults.
PackedOptions DecodeOptions(std::u16string_view text) noexcept;
// "ZShowStar" text to flags: only a text of exactly 48 characters counts; a character outside the
// alphabet or outside the entry's range takes the entry of DefaultStarFlags.
std::optional<PackedStarFlags> DecodeStarFlags(std::u16string_view text) noexcept;

// Rebuilds activeBrightness from brightnessSchool (any value but 1 and 2 selects 中州) and
// brightnessSymbolText from brightnessSymbol.
void ApplySettings(ChartSettings& settings) noexcept;

// Text colour of a star's name: by colour class in colour mode, black otherwise (and for an id
// outside the catalogue).
Rgb StarColour(int starId, const ChartSettings& settings) noexcept;

inline constexpr Rgb kStarBlue = Palette::blue;
inline constexpr Rgb kStarRed = Palette::red;
inline constexpr Rgb kStarGreen = Palette::green;
inline constexpr Rgb kStarBlack = Palette::black;

}  // namespace twf
