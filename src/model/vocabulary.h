#pragma once
// The names of the art and the star catalogue, with the index conventions that every part of the
// program counts by:
//   stem index 0..9     庚 辛 壬 癸 甲 乙 丙 丁 戊 己   (year Y → Y mod 10)
//   branch index 0..11  申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未 (year Y → Y mod 12)
//   StemBranch 0..59    stem n mod 10, branch n mod 12; year Y → Y mod 60 (1984 → 4 = 甲子)
//   position 0..11      子 丑 寅 … 亥; branch of position p = (p + 4) mod 12
// Texts are UTF-16; "　" is the ideographic space U+3000.

#include <array>
#include <cstdint>
#include <string_view>

namespace twf {

using Text = std::u16string_view;

// Index operations. A remainder taken round the cycle: one division and a step up when it is
// negative, the same as ((n % m) + m) % m with one division fewer on the engine's hottest path.
constexpr int16_t StemOf(int n) noexcept
{
    const int r = n % 10;
    return static_cast<int16_t>(r < 0 ? r + 10 : r);
}
constexpr int16_t BranchOf(int n) noexcept
{
    const int r = n % 12;
    return static_cast<int16_t>(r < 0 ? r + 12 : r);
}
constexpr int16_t PositionOfBranch(int b) noexcept { return static_cast<int16_t>((b + 8) % 12); }
constexpr int16_t BranchOfPosition(int p) noexcept { return static_cast<int16_t>((p + 4) % 12); }
constexpr int16_t JiaFirstStem(int s) noexcept { return static_cast<int16_t>((s + 6) % 10); }
constexpr int16_t Wrap12(int p) noexcept
{
    const int r = p % 12;
    return static_cast<int16_t>(r < 0 ? r + 12 : r);
}

// Name tables.
extern const std::array<Text, 10> StemNames;             // by stem index
extern const std::array<Text, 12> BranchNames;           // by branch index
extern const std::array<Text, 12> ZodiacNames;           // by branch index
extern const std::array<Text, 12> PalaceRoleShort;       // by role
extern const std::array<Text, 12> PalaceRoleFullFirst;   // first characters of the full role names
extern const std::array<Text, 12> PalaceRoleFullSecond;  // second characters
extern const std::array<Text, 12> PalaceRoleFull;        // both characters
extern const std::array<Text, 5> BureauElementNames;
extern const std::array<Text, 5> BureauNumberNames;
extern const std::array<Text, 11> Numerals;  // 零 … 十
extern const std::array<Text, 3> BoardModeNames;
extern const std::array<Text, 9> BrightnessWords;              // by brightness level
extern const std::array<Text, 8> SymbolPalette;                // by symbol
extern const std::array<int16_t, 9> DefaultBrightnessSymbols;  // 0 1 5 5 4 5 5 5 5

// Life and body masters by branch index; body masters have a fire (0) and a bell (1) variant.
extern const std::array<Text, 12> LifeMasterFirst;
extern const std::array<Text, 12> LifeMasterSecond;
extern const std::array<Text, 12> LifeMasterNames;
extern const std::array<std::array<Text, 12>, 2> BodyMasterFirst;
extern const std::array<Text, 12> BodyMasterSecond;
extern const std::array<std::array<Text, 12>, 2> BodyMasterNames;

// Star catalogue.
enum class StarCategory : int16_t { Main, Auxiliary, Transformation, Minor, LifeStage, Boshi, Jiangxing, Suijian };
enum class ColourClass : int16_t { Main, Plain, Malefic, Minor };
inline constexpr int16_t kNoElement = -1;

struct StarInfo {
    Text shortName;   // drawn in a palace cell
    Text fullFirst;   // first character of the full name
    Text fullSecond;  // second character ("　" for 衰 病 死 墓 絕 胎 養)
    Text fullName;    // both characters
    ColourClass colourClass;
    int16_t element;  // 0..9 for ids 0..70 that have one, else kNoElement
};

inline constexpr int kStarCatalogueSize = 119;
extern const std::array<StarInfo, kStarCatalogueSize> StarCatalogue;

// The StarIds that rules and pictures name one by one; the rest are reached through tables.
namespace star {
inline constexpr int16_t HuoXing = 19;        // 火星
inline constexpr int16_t LingXing = 20;       // 鈴星
inline constexpr int16_t LuCun = 27;          // 祿存
inline constexpr int16_t HuaLu = 28;          // 化祿, first of the four transformations
inline constexpr int16_t HuaQuan = 29;        // 化權
inline constexpr int16_t HuaKe = 30;          // 化科
inline constexpr int16_t HuaJi = 31;          // 化忌, last of the four
inline constexpr int16_t SanTai = 40;         // 三台
inline constexpr int16_t BaZuo = 41;          // 八座
inline constexpr int16_t EnGuang = 42;        // 恩光
inline constexpr int16_t TianGui = 43;        // 天貴
inline constexpr int16_t TianCai = 57;        // 天才
inline constexpr int16_t TianShou = 58;       // 天壽
inline constexpr int16_t XunKongA = 66;       // 旬空, the first branch the 旬 leaves over
inline constexpr int16_t XunKongB = 67;       // 旬空, the second
inline constexpr int16_t LastPlaceable = 70;  // 劫煞, the last star that stands in a palace list
inline constexpr int16_t ChangSheng = 71;     // 長生, first of the life stages 長生 … 養
inline constexpr int16_t Boshi = 83;          // 博士, first of 博士 … 官府
inline constexpr int16_t Jiangxing = 95;      // 將星, first of 將星 … 亡神
inline constexpr int16_t Suijian = 107;       // 歲建, first of 歲建 … 病符
}  // namespace star

// The four transformation marks 化祿 化權 化科 化忌, in that order; they are marks on stars,
// never listed in a palace.
inline constexpr int kTransformationCount = 4;
constexpr bool IsTransformation(int id) noexcept { return id >= star::HuaLu && id <= star::HuaJi; }

constexpr StarCategory CategoryOf(int id) noexcept
{
    return id <= 13                    ? StarCategory::Main
           : id <= star::LuCun         ? StarCategory::Auxiliary
           : id <= star::HuaJi         ? StarCategory::Transformation
           : id <= star::LastPlaceable ? StarCategory::Minor
           : id < star::Boshi          ? StarCategory::LifeStage
           : id < star::Jiangxing      ? StarCategory::Boshi
           : id < star::Suijian        ? StarCategory::Jiangxing
                                       : StarCategory::Suijian;
}

// Brightness level (0..8) or -1 of StarId 0..70 at each position, one table per school:
// 0 中州, 1 全集, 2 全書.
using BrightnessTable = std::array<std::array<int16_t, 12>, 71>;
extern const std::array<BrightnessTable, 3> BrightnessTables;

}  // namespace twf
