#include "settings/settings_model.h"

#include "model/vocabulary.h"

namespace twf {
namespace {

int16_t OptionOrDefault(const PackedOptions& packed, int index) noexcept
{
    const int16_t v = packed[index];
    return IsValidOption(index, v) ? v : ZhongzhouDefaults[index];
}

int16_t FlagOrDefault(const PackedStarFlags& packed, int index) noexcept
{
    const int16_t v = packed[index];
    return IsValidStarFlag(index, v) ? v : DefaultStarFlags[index];
}

}  // namespace

PackedOptions PackOptions(const ChartSettings& settings) noexcept
{
    PackedOptions packed{};
    for (int row = 0; row < kStemCount; ++row)
        for (int column = 0; column < 4; ++column) packed[4 * row + column] = settings.fourTransformations[row][column];
    packed[kPackedLeapMonthRule] = static_cast<int16_t>(settings.leapMonthRule);
    packed[kPackedShangShiRule] = settings.shangShiRule;
    packed[kPackedBodyMasterRule] = settings.bodyMasterRule;
    packed[kPackedBrightnessDisplay] = settings.brightnessDisplay;
    packed[kPackedTrineLines] = settings.trineLines;
    packed[kPackedLifeMasterRule] = settings.lifeMasterRule;
    packed[kPackedDecadeStartRule] = settings.decadeStartRule;
    packed[kPackedBrightnessSchool] = settings.brightnessSchool;
    for (std::size_t i = 0; i < settings.reservedOptions.size(); ++i)
        packed[kPackedFirstReserved + i] = settings.reservedOptions[i];
    return packed;
}

void UnpackOptions(const PackedOptions& packed, ChartSettings& settings) noexcept
{
    for (int row = 0; row < kStemCount; ++row)
        for (int column = 0; column < 4; ++column)
            settings.fourTransformations[row][column] = OptionOrDefault(packed, 4 * row + column);
    settings.leapMonthRule =
        LeapMonthRuleOf(OptionOrDefault(packed, kPackedLeapMonthRule)).value_or(LeapMonthRule::PreviousMonth);
    settings.shangShiRule = OptionOrDefault(packed, kPackedShangShiRule);
    settings.bodyMasterRule = OptionOrDefault(packed, kPackedBodyMasterRule);
    settings.brightnessDisplay = OptionOrDefault(packed, kPackedBrightnessDisplay);
    settings.trineLines = OptionOrDefault(packed, kPackedTrineLines);
    settings.lifeMasterRule = OptionOrDefault(packed, kPackedLifeMasterRule);
    settings.decadeStartRule = OptionOrDefault(packed, kPackedDecadeStartRule);
    settings.brightnessSchool = OptionOrDefault(packed, kPackedBrightnessSchool);
    for (std::size_t i = 0; i < settings.reservedOptions.size(); ++i)
        settings.reservedOptions[i] = OptionOrDefault(packed, kPackedFirstReserved + static_cast<int>(i));
}

PackedStarFlags PackStarFlags(const ChartSettings& settings) noexcept
{
    PackedStarFlags packed{};
    for (int i = 0; i < kMinorStarCount; ++i) packed[i] = settings.showStar[i];
    for (int i = 0; i < kBrightnessLevels; ++i) packed[kPackedFirstSymbol + i] = settings.brightnessSymbol[i];
    return packed;
}

void UnpackStarFlags(const PackedStarFlags& packed, ChartSettings& settings) noexcept
{
    for (int i = 0; i < kMinorStarCount; ++i) settings.showStar[i] = FlagOrDefault(packed, i);
    for (int i = 0; i < kBrightnessLevels; ++i)
        settings.brightnessSymbol[i] = FlagOrDefault(packed, kPackedFirstSymbol + i);
}

std::optional<int16_t> DecodeSettingsCharacter(char16_t c) noexcept
{
    const std::size_t at = SettingsAlphabet.find(c);
    if (at == std::u16string_view::npos) return std::nullopt;
    return static_cast<int16_t>(at);
}

char16_t EncodeSettingsValue(int value) noexcept
{
    if (value < 0 || value >= static_cast<int>(SettingsAlphabet.size())) return SettingsAlphabet[0];
    return SettingsAlphabet[static_cast<std::size_t>(value)];
}

std::u16string EncodeSettings(std::span<const int16_t> values)
{
    std::u16string text;
    text.reserve(values.size());
    for (int16_t v : values) text.push_back(EncodeSettingsValue(v));
    return text;
}

PackedOptions DecodeOptions(std::u16string_view text) noexcept
{
    PackedOptions packed{};  // entries past the end of a short text read 0
    for (int i = 0; i < kPackedOptionCount && static_cast<std::size_t>(i) < text.size(); ++i) {
        const std::optional<int16_t> v = DecodeSettingsCharacter(text[i]);
        packed[i] = v && IsValidOption(i, *v) ? *v : ZhongzhouDefaults[i];
    }
    return packed;
}

std::optional<PackedStarFlags> DecodeStarFlags(std::u16string_view text) noexcept
{
    if (text.size() != kPackedStarFlagCount) return std::nullopt;
    PackedStarFlags packed{};
    for (int i = 0; i < kPackedStarFlagCount; ++i) {
        const std::optional<int16_t> v = DecodeSettingsCharacter(text[i]);
        packed[i] = v && IsValidStarFlag(i, *v) ? *v : DefaultStarFlags[i];
    }
    return packed;
}

void ApplySettings(ChartSettings& settings) noexcept
{
    const int school = settings.brightnessSchool;
    const BrightnessTable& table = BrightnessTables[school == 1 || school == 2 ? school : 0];
    for (int id = 0; id < kBrightnessStars; ++id) settings.activeBrightness[id] = table[id];
    for (int i = 0; i < kBrightnessLevels; ++i) {
        const int symbol = settings.brightnessSymbol[i];
        const bool valid = symbol >= 0 && symbol < static_cast<int>(SymbolPalette.size());
        settings.brightnessSymbolText[i] = SymbolPalette[valid ? symbol : DefaultBrightnessSymbols[i]];
    }
}

Rgb StarColour(int starId, const ChartSettings& settings) noexcept
{
    if (settings.colourMode != 1 || starId < 0 || starId >= kStarCatalogueSize) return kStarBlack;
    // Colour per ColourClass: Main, Plain, Malefic, Minor.
    static constexpr Rgb kClassColours[] = {kStarBlue, kStarBlack, kStarRed, kStarGreen};
    return kClassColours[static_cast<int>(StarCatalogue[starId].colourClass)];
}

}  // namespace twf
