#pragma once
// The options in which the schools differ and the display choices of the chart, with their packed
// forms. One instance for the run; the engine and the painter only read it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/birth_place.h"
#include "model/display_script.h"

namespace twf {

inline constexpr int kStemCount = 10;
inline constexpr int kTransformationStars = 27;  // StarId 0..26 can take a transformation
inline constexpr int kMinorStarCount = 39;       // StarId 32..70, switchable
inline constexpr int kFirstMinorStar = 32;
inline constexpr int kBrightnessLevels = 9;
inline constexpr int kBrightnessStars = 71;  // StarId 0..70 have brightness rows
inline constexpr int kPackedOptionCount = 56;
inline constexpr int kPackedStarFlagCount = 48;

using PackedOptions = std::array<int16_t, kPackedOptionCount>;
using PackedStarFlags = std::array<int16_t, kPackedStarFlagCount>;

// How a birth in a leap lunar month counts for the month-based placements.
enum class LeapMonthRule : int16_t {
    PreviousMonth = 0,    // 計上月: as the month the leap month repeats
    SixteenthToNext = 1,  // 16為下月: as that month on days 1 to 15, as the next from day 16
    NextMonth = 2,        // 計下月: as the next month (a leap twelfth stays the twelfth)
};
inline constexpr int kLeapMonthRuleCount = 3;

constexpr std::optional<LeapMonthRule> LeapMonthRuleOf(int value) noexcept
{
    if (value < 0 || value >= kLeapMonthRuleCount) return std::nullopt;
    return static_cast<LeapMonthRule>(value);
}

struct ChartSettings {
    // Row = stem (庚 first), column = 化祿 化權 化科 化忌; each a StarId 0..26.
    std::array<std::array<int16_t, 4>, kStemCount> fourTransformations{};
    LeapMonthRule leapMonthRule = LeapMonthRule::PreviousMonth;
    int16_t shangShiRule = 0;                                   // 0 陽順陰逆, 1 不分陰陽
    int16_t bodyMasterRule = 0;                                 // 0 子:火星, 1 子:鈴星
    int16_t brightnessDisplay = 0;                              // 0 symbols ◎●, 1 words 文字
    int16_t trineLines = 0;                                     // 0 顯示, 1 隱藏
    int16_t lifeMasterRule = 0;                                 // 0 生年年支, 1 命宮宮支
    int16_t decadeStartRule = 0;                                // 0 命宮起始, 1 鄰宮起始
    int16_t brightnessSchool = 0;                               // 0 中州, 1 全集, 2 全書
    int16_t colourMode = 1;                                     // 0 黑白, 1 彩色
    std::array<int16_t, kMinorStarCount> showStar{};            // 1 = placed and drawn
    std::array<int16_t, kBrightnessLevels> brightnessSymbol{};  // index into SymbolPalette
    std::array<int16_t, 8> reservedOptions{};                   // packed options 48..55: stored and read back only
    ZiHourRule ziHourRule = ZiHourRule::SameDay;
    BirthPlace defaultBirthPlace{};                                  // offered first in the date entry; none when unset
    BirthCorrection defaultBirthCorrection = BirthCorrection::None;  // the one a new chart opens with
    DisplayScript displayScript = DisplayScript::Traditional;        // the script of the program's own texts

    // Derived by ApplySettings, never stored.
    std::array<std::array<int16_t, 12>, kBrightnessStars> activeBrightness{};  // -1 or level 0..8
    std::array<std::u16string_view, kBrightnessLevels> brightnessSymbolText{};
};

}  // namespace twf
