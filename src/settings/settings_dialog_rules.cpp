// What each event of the settings dialog does to its working copies and selections.

#include "settings/settings_dialog_rules.h"

namespace twf {

namespace {

// The item index that shows `value` in a control of `count` items, or −1 when none does.
constexpr int32_t ItemOf(int value, std::size_t count) noexcept
{
    return value >= 0 && static_cast<std::size_t>(value) < count ? value : -1;
}

constexpr bool IsItem(int position, std::size_t count) noexcept { return ItemOf(position, count) >= 0; }

constexpr std::size_t kStemItems = kStemCount;
constexpr std::size_t kTransformationItems = kTransformationStars;
constexpr std::size_t kMinorStarItems = kMinorStarCount;
constexpr std::size_t kLevelItems = kBrightnessLevels;
constexpr std::size_t kSymbolItems = kSymbolCount;

constexpr int TransformationEntry(int row, int column) noexcept { return 4 * row + column; }

}  // namespace

SettingsWorkingCopies WorkingCopiesOf(const ChartSettings& active) noexcept
{
    return {PackOptions(active),      PackStarFlags(active),         active.colourMode,   active.ziHourRule,
            active.defaultBirthPlace, active.defaultBirthCorrection, active.displayScript};
}

void SettingsDialogRules::Initialise(const SettingsWorkingCopies& active) noexcept
{
    options_ = active.options;
    starFlags_ = active.starFlags;
    activeColour_ = active.colourMode;
    selections_ = {};
    selections_.ziHourRule = static_cast<int32_t>(IndexOf(active.ziHourRule));
    defaultBirthPlace_ = active.defaultBirthPlace;
    defaultBirthCorrection_ = active.defaultBirthCorrection;
    selections_.displayScript = ItemOf(static_cast<int>(active.displayScript), kDisplayScriptCount);

    selections_.stem = 0;  // 甲
    SelectTransformationsOfStem();
    selections_.colour = ItemOf(active.colourMode, ColourModeItems.size());
    SelectOptions(false);
    selections_.minorStar = 0;
    RefreshPlaceStar();
    selections_.level = 0;
    RefreshSymbol();
}

void SettingsDialogRules::StemChosen(int position) noexcept
{
    if (!IsItem(position, kStemItems)) return;
    selections_.stem = position;
    SelectTransformationsOfStem();
}

void SettingsDialogRules::TransformationChosen(int column, int position) noexcept
{
    if (column < 0 || column >= kTransformationColumns) return;
    if (!IsItem(position, kTransformationItems) || selections_.stem < 0) return;
    const int row = StemRowOfListPosition(selections_.stem);
    options_[TransformationEntry(row, column)] = static_cast<int16_t>(position);
    selections_.transformation[column] = position;
}

void SettingsDialogRules::MinorStarChosen(int position) noexcept
{
    if (!IsItem(position, kMinorStarItems)) return;
    selections_.minorStar = position;
    RefreshPlaceStar();
}

void SettingsDialogRules::PlaceStarClicked(bool checked) noexcept
{
    if (selections_.minorStar < 0) {
        selections_.placeStar = false;  // no star to place or leave out
        return;
    }
    starFlags_[selections_.minorStar] = checked ? 1 : 0;
    selections_.placeStar = checked;
}

void SettingsDialogRules::LevelChosen(int position) noexcept
{
    if (!IsItem(position, kLevelItems)) return;
    selections_.level = position;
    RefreshSymbol();
}

void SettingsDialogRules::SymbolChosen(int position) noexcept
{
    if (!IsItem(position, kSymbolItems)) return;
    selections_.symbol = position;
    if (selections_.level >= 0) starFlags_[kPackedFirstSymbol + selections_.level] = static_cast<int16_t>(position);
}

void SettingsDialogRules::OptionChosen(SettingsOption option, int value) noexcept
{
    const auto index = static_cast<std::size_t>(option);
    if (index >= OptionItems.size() || !IsItem(value, OptionItems[index].size())) return;
    selections_.option[index] = value;
}

void SettingsDialogRules::ColourChosen(int value) noexcept
{
    if (!IsItem(value, ColourModeItems.size())) return;
    selections_.colour = value;
}

void SettingsDialogRules::GeneralDefaultsClicked() noexcept { RestoreDefaults(GeneralDefaults, DefaultStarFlags); }

void SettingsDialogRules::ZhongzhouDefaultsClicked() noexcept { RestoreDefaults(ZhongzhouDefaults, DefaultStarFlags); }

void SettingsDialogRules::RestoreDefaults(const PackedOptions& defaults, const PackedStarFlags& starFlags) noexcept
{
    options_ = defaults;
    SelectTransformationsOfStem();
    SelectOptions(true);  // 三方線 and 色彩 stay as the user chose them
    starFlags_ = starFlags;
    RefreshPlaceStar();
    RefreshSymbol();
}

void SettingsDialogRules::ZiHourRuleChosen(int value) noexcept
{
    if (ZiHourRuleOf(value)) selections_.ziHourRule = value;
}

void SettingsDialogRules::DefaultBirthPlaceChosen(const BirthPlace& place) noexcept { defaultBirthPlace_ = place; }

void SettingsDialogRules::DefaultBirthCorrectionChosen(int value) noexcept
{
    if (const std::optional<BirthCorrection> correction = BirthCorrectionOf(value))
        defaultBirthCorrection_ = *correction;
}

void SettingsDialogRules::DisplayScriptChosen(int value) noexcept
{
    if (DisplayScriptOf(value)) selections_.displayScript = value;
}

SettingsWorkingCopies SettingsDialogRules::Confirmed() const noexcept
{
    SettingsWorkingCopies confirmed{options_, starFlags_, activeColour_};
    for (int i = 0; i < kOptionCount; ++i)
        if (selections_.option[i] >= 0)
            confirmed.options[kPackedLeapMonthRule + i] = static_cast<int16_t>(selections_.option[i]);
    if (selections_.colour >= 0) confirmed.colourMode = static_cast<int16_t>(selections_.colour);
    confirmed.ziHourRule = ZiHourRuleOf(selections_.ziHourRule).value_or(ZiHourRule::SameDay);
    confirmed.defaultBirthPlace = defaultBirthPlace_;
    confirmed.defaultBirthCorrection = defaultBirthCorrection_;
    confirmed.displayScript = DisplayScriptOf(selections_.displayScript).value_or(DisplayScript::Traditional);
    return confirmed;
}

void SettingsDialogRules::SelectTransformationsOfStem() noexcept
{
    if (selections_.stem < 0) return;
    const int row = StemRowOfListPosition(selections_.stem);
    for (int column = 0; column < kTransformationColumns; ++column)
        selections_.transformation[column] = ItemOf(options_[TransformationEntry(row, column)], kTransformationItems);
}

void SettingsDialogRules::RefreshPlaceStar() noexcept
{
    selections_.placeStar = selections_.minorStar >= 0 && starFlags_[selections_.minorStar] != 0;
}

void SettingsDialogRules::RefreshSymbol() noexcept
{
    if (selections_.level < 0) return;
    selections_.symbol = ItemOf(starFlags_[kPackedFirstSymbol + selections_.level], kSymbolItems);
}

void SettingsDialogRules::SelectOptions(bool keepTrineLines) noexcept
{
    for (int i = 0; i < kOptionCount; ++i) {
        if (keepTrineLines && i == static_cast<int>(SettingsOption::TrineLines)) continue;
        selections_.option[i] = ItemOf(options_[kPackedLeapMonthRule + i], OptionItems[i].size());
    }
}

}  // namespace twf
