// Template 140 of the settings dialog: its controls in dialog units, their colours and the items
// of its lists.

#include "model/palette.h"
#include "model/vocabulary.h"
#include "settings/settings_dialog_rules.h"

namespace twf {

namespace {

using K = SettingsControlKind;

constexpr Rgb kBlack = Palette::black;
constexpr Rgb kBlue = Palette::blue;
constexpr Rgb kLavender = Palette::lavender;
constexpr Rgb kButtonGround = Palette::paper;
constexpr Rgb kDefaultsGround = Palette::paleGreen;

constexpr std::array<std::u16string_view, 3> kLeapMonthItems{u"計上月", u"16為下月", u"計下月"};
constexpr std::array<std::u16string_view, 2> kShangShiItems{u"陽順陰逆", u"不分陰陽"};
constexpr std::array<std::u16string_view, 2> kBodyMasterItems{u"子:火星", u"子:鈴星"};
constexpr std::array<std::u16string_view, 2> kBrightnessDisplayItems{u"◎●", u"文字"};
constexpr std::array<std::u16string_view, 2> kTrineLineItems{u"顯示", u"隱藏"};
constexpr std::array<std::u16string_view, 2> kLifeMasterItems{u"生年年支", u"命宮宮支"};
constexpr std::array<std::u16string_view, 2> kDecadeStartItems{u"命宮起始", u"鄰宮起始"};
constexpr std::array<std::u16string_view, 3> kBrightnessSchoolItems{u"中州", u"全集", u"全書"};

template <std::size_t N>
std::u16string_view ItemAt(const std::array<std::u16string_view, N>& items, int position) noexcept
{
    return position >= 0 && static_cast<std::size_t>(position) < N ? items[position] : std::u16string_view{};
}

}  // namespace

const std::array<SettingsControlTemplate, 33> SettingsDialogTemplate{{
    {1123, K::Label, 8, 1, 10, 9, u"干"},
    {1124, K::Label, 25, 1, 82, 9, u"化祿　化權　化科　化忌"},
    {1129, K::List, 1, 10, 20, 44, {}},
    {1132, K::List, 22, 10, 20, 44, {}},
    {1133, K::List, 43, 10, 20, 44, {}},
    {1134, K::List, 64, 10, 20, 44, {}},
    {1135, K::List, 85, 10, 20, 44, {}},
    {1076, K::Label, 113, 1, 16, 9, u"色彩"},
    {1130, K::DropDown, 107, 10, 27, 38, {}},
    {1077, K::Label, 113, 23, 16, 9, u"廟旺"},
    {1131, K::DropDown, 107, 32, 27, 38, {}},
    {1081, K::Label, 109, 46, 24, 9, u"三方線"},
    {1140, K::DropDown, 107, 56, 27, 38, {}},
    {1078, K::Label, 1, 58, 16, 10, u"閏月"},
    {1136, K::DropDown, 17, 57, 39, 38, {}},
    {1080, K::Label, 1, 71, 16, 10, u"傷使"},
    {1138, K::DropDown, 17, 70, 39, 38, {}},
    {1079, K::Label, 1, 84, 16, 10, u"身主"},
    {1137, K::DropDown, 17, 83, 39, 38, {}},
    {1082, K::Label, 1, 97, 16, 10, u"命主"},
    {1141, K::DropDown, 17, 96, 39, 38, {}},
    {1083, K::Label, 1, 110, 16, 10, u"大限"},
    {1143, K::DropDown, 17, 109, 39, 38, {}},
    {1084, K::Label, 1, 123, 16, 10, u"廟旺"},
    {1144, K::DropDown, 17, 122, 39, 66, {}},
    {1142, K::List, 57, 57, 41, 32, {}},
    {1042, K::CheckBox, 57, 90, 29, 11, u"安星"},
    {1145, K::List, 57, 102, 20, 32, {}},
    {1146, K::List, 78, 102, 20, 32, {}},
    {1128, K::Button, 100, 77, 34, 12, u"一般預設"},
    {1139, K::Button, 100, 90, 34, 12, u"中州預設"},
    {1, K::Button, 100, 109, 34, 12, u"確定"},
    {2, K::DefaultButton, 100, 122, 34, 12, u"取消"},
}};

const std::array<SettingsControlColour, 16> SettingsDialogColours{{
    {1, Palette::slate, kButtonGround},
    {2, Palette::green, kButtonGround},
    {1042, kBlue, kLavender},
    {1076, kBlue, kLavender},
    {1077, kBlue, kLavender},
    {1078, kBlue, kLavender},
    {1079, kBlue, kLavender},
    {1080, kBlue, kLavender},
    {1081, kBlue, kLavender},
    {1082, kBlue, kLavender},
    {1083, kBlue, kLavender},
    {1084, kBlue, kLavender},
    {1123, kBlack, kLavender},
    {1124, kBlack, kLavender},
    {1128, kBlack, kDefaultsGround},
    {1139, kBlack, kDefaultsGround},
}};

const std::array<std::u16string_view, 2> ColourModeItems{u"黑白", u"彩色"};
// Each script named in its own characters, as a reader of it looks for it.
const std::array<std::u16string_view, kDisplayScriptCount> DisplayScriptItems{u"繁體", u"简体"};

const std::array<std::span<const std::u16string_view>, kOptionCount> OptionItems{
    kLeapMonthItems, kShangShiItems,   kBodyMasterItems,  kBrightnessDisplayItems,
    kTrineLineItems, kLifeMasterItems, kDecadeStartItems, kBrightnessSchoolItems,
};

std::u16string_view StemListItem(int position) noexcept
{
    return position >= 0 && position < kStemCount ? StemNames[StemRowOfListPosition(position)] : std::u16string_view{};
}

std::u16string_view TransformationListItem(int position) noexcept
{
    return position >= 0 && position < kTransformationStars ? StarCatalogue[position].shortName : std::u16string_view{};
}

std::u16string_view MinorStarListItem(int position) noexcept
{
    return position >= 0 && position < kMinorStarCount ? StarCatalogue[kFirstMinorStar + position].fullName
                                                       : std::u16string_view{};
}

std::u16string_view LevelListItem(int position) noexcept { return ItemAt(BrightnessWords, position); }

std::u16string_view SymbolListItem(int position) noexcept { return ItemAt(SymbolPalette, position); }

const SettingsControlTemplate* FindSettingsControl(int id) noexcept
{
    for (const auto& control : SettingsDialogTemplate)
        if (control.id == id) return &control;
    return nullptr;
}

}  // namespace twf
