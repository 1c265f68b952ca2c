#pragma once
// The settings dialog ("設定", template 140) without its window: the working copies it edits, the
// selection of every control, and what each event does to them. The Qt dialog only forwards the
// user's choices here and shows the selections back.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/chart_settings.h"
#include "model/palette.h"
#include "platform/surface.h"
#include "settings/settings_model.h"

namespace twf {

// The copies the dialog edits and, after "確定", hands back. In the confirmed copies entries 40 to
// 47 of `options` already hold the selections of the eight option lists.
struct SettingsWorkingCopies {
    PackedOptions options{};
    PackedStarFlags starFlags{};  // 0..38 showStar, 39..47 brightnessSymbol
    int16_t colourMode = 1;       // 0 黑白, 1 彩色
    ZiHourRule ziHourRule = ZiHourRule::SameDay;
    BirthPlace defaultBirthPlace{};  // offered in the date entry when the chart has none
    BirthCorrection defaultBirthCorrection = BirthCorrection::None;  // the one a new chart opens with
    DisplayScript displayScript = DisplayScript::Traditional;

    friend bool operator==(const SettingsWorkingCopies&, const SettingsWorkingCopies&) = default;
};

// The working copies a dialog run opens on: the active settings in their packed forms.
SettingsWorkingCopies WorkingCopiesOf(const ChartSettings& active) noexcept;

// The eight option lists stand for packed entries 40 to 47, in packed order.
inline constexpr int kOptionCount = 8;
inline constexpr int kSymbolCount = 8;
inline constexpr int kTransformationColumns = 4;

// Option list by its packed entry minus 40.
enum class SettingsOption : int16_t {
    LeapMonth = 0,          // 1136 閏月
    ShangShi = 1,           // 1138 傷使
    BodyMaster = 2,         // 1137 身主
    BrightnessDisplay = 3,  // 1131 廟旺 (symbols or words)
    TrineLines = 4,         // 1140 三方線
    LifeMaster = 5,         // 1141 命主
    DecadeStart = 6,        // 1143 大限
    BrightnessSchool = 7,   // 1144 廟旺 (table)
};

// Stem-list position p (甲 first) ↔ row of the transformation table (庚 first).
constexpr int StemRowOfListPosition(int position) noexcept { return (position + 4) % 10; }

// Selection of each control: an item index, or −1 for none.
struct SettingsDialogSelections {
    int32_t colour = -1;                                                         // 1130
    int32_t stem = -1;                                                           // 1129
    std::array<int32_t, kTransformationColumns> transformation{-1, -1, -1, -1};  // 1132..1135
    std::array<int32_t, kOptionCount> option{-1, -1, -1, -1, -1, -1, -1, -1};    // by SettingsOption
    int32_t symbol = -1;                                                         // 1146
    int32_t level = -1;                                                          // 1145
    int32_t minorStar = -1;                                                      // 1142
    bool placeStar = false;                                                      // 1042 "安星" checked
    int32_t ziHourRule = -1;                                                     // the 夜子 rule's list
    int32_t displayScript = -1;                                                  // 繁體 or 简体

    friend bool operator==(const SettingsDialogSelections&, const SettingsDialogSelections&) = default;
};

class SettingsDialogRules {
public:
    // Refills the working copies from the active settings and makes the opening selections: 甲 and
    // its four stars, the options and colour as they are, the first minor star and the first level.
    void Initialise(const SettingsWorkingCopies& active) noexcept;

    // The user's choices. Each takes the item the user selected; an index outside the control's
    // items is ignored, so no working entry ever leaves its range.
    void StemChosen(int position) noexcept;
    void TransformationChosen(int column, int position) noexcept;  // column 0 祿 1 權 2 科 3 忌
    void MinorStarChosen(int position) noexcept;
    void PlaceStarClicked(bool checked) noexcept;
    void LevelChosen(int position) noexcept;
    void SymbolChosen(int position) noexcept;
    void OptionChosen(SettingsOption option, int value) noexcept;
    void ColourChosen(int value) noexcept;
    // The rows below the template: the 夜子 rule and the default birthplace (unset: none).
    void ZiHourRuleChosen(int value) noexcept;
    void DefaultBirthPlaceChosen(const BirthPlace& place) noexcept;
    // The correction a new chart opens with; another value is ignored.
    void DefaultBirthCorrectionChosen(int value) noexcept;
    BirthCorrection DefaultBirthCorrection() const noexcept { return defaultBirthCorrection_; }
    // The display script's list: 0 繁體, 1 简体.
    void DisplayScriptChosen(int value) noexcept;
    const BirthPlace& DefaultBirthPlace() const noexcept { return defaultBirthPlace_; }

    // "一般預設" and "中州預設": the table, the options and the star flags of the set; 三方線 and 色彩
    // keep the user's selections.
    void GeneralDefaultsClicked() noexcept;
    void ZhongzhouDefaultsClicked() noexcept;
    void RestoreDefaults(const PackedOptions& defaults, const PackedStarFlags& starFlags) noexcept;

    // What "確定" hands back: the working copies with the option and colour selections taken in.
    SettingsWorkingCopies Confirmed() const noexcept;

    const SettingsDialogSelections& Selections() const noexcept { return selections_; }
    const PackedOptions& WorkingOptions() const noexcept { return options_; }
    const PackedStarFlags& WorkingStarFlags() const noexcept { return starFlags_; }

private:
    void SelectTransformationsOfStem() noexcept;
    void RefreshPlaceStar() noexcept;
    void RefreshSymbol() noexcept;
    void SelectOptions(bool keepTrineLines) noexcept;

    PackedOptions options_{};
    PackedStarFlags starFlags_{};
    int16_t activeColour_ = 1;
    BirthPlace defaultBirthPlace_{};
    BirthCorrection defaultBirthCorrection_ = BirthCorrection::None;
    SettingsDialogSelections selections_{};
};

// ---- The template and its texts (settings_dialog_tables.cpp) --------------------------------

enum class SettingsControlKind : int16_t { Label, List, DropDown, CheckBox, Button, DefaultButton };

struct SettingsControlTemplate {
    int16_t id;
    SettingsControlKind kind;
    int16_t x, y, width, height;  // dialog units
    std::u16string_view text;     // caption of a label, heading, check box or button
};

// Control colouring: a transparent text background over a solid brush.
struct SettingsControlColour {
    int16_t id;
    Rgb text;
    Rgb brush;
};

namespace settings_dialog {

inline constexpr std::u16string_view kCaption = u"設定";
inline constexpr int kWidthDlu = 135;
inline constexpr int kHeightDlu = 136;
// The painting fills this rectangle of the client area, in pixels.
inline constexpr int kGroundWidth = 240;
inline constexpr int kGroundHeight = 300;
inline constexpr Rgb kGround = Palette::lavender;

inline constexpr int16_t kStemList = 1129;
inline constexpr std::array<int16_t, kTransformationColumns> kTransformationLists{1132, 1133, 1134, 1135};
inline constexpr int16_t kColourList = 1130;
inline constexpr std::array<int16_t, kOptionCount> kOptionLists{1136, 1138, 1137, 1131, 1140, 1141, 1143, 1144};
inline constexpr int16_t kMinorStarList = 1142;
inline constexpr int16_t kPlaceStarCheck = 1042;
inline constexpr int16_t kLevelList = 1145;
inline constexpr int16_t kSymbolList = 1146;
inline constexpr int16_t kGeneralDefaultsButton = 1128;
inline constexpr int16_t kZhongzhouDefaultsButton = 1139;
inline constexpr int16_t kConfirmButton = 1;
inline constexpr int16_t kCancelButton = 2;

}  // namespace settings_dialog

// Every control of template 140, in template order.
extern const std::array<SettingsControlTemplate, 33> SettingsDialogTemplate;
extern const std::array<SettingsControlColour, 16> SettingsDialogColours;

// Items of the drop-down lists; the item index is the option value.
extern const std::array<std::u16string_view, 2> ColourModeItems;
extern const std::array<std::span<const std::u16string_view>, kOptionCount> OptionItems;  // by SettingsOption
// The display script's list below the template, by DisplayScript: 繁體, 简体.
extern const std::array<std::u16string_view, kDisplayScriptCount> DisplayScriptItems;

// Items of the list boxes, in list order.
std::u16string_view StemListItem(int position) noexcept;            // [0, 9]: 甲 … 癸
std::u16string_view TransformationListItem(int position) noexcept;  // [0, 26]: 紫 … 弼
std::u16string_view MinorStarListItem(int position) noexcept;       // [0, 38]: 台輔 … 劫煞
std::u16string_view LevelListItem(int position) noexcept;           // [0, 8]: 廟 … 不
std::u16string_view SymbolListItem(int position) noexcept;          // [0, 7]: ◎ … ＋

const SettingsControlTemplate* FindSettingsControl(int id) noexcept;

}  // namespace twf
