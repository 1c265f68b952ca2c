#pragma once
// The one record of the current chart: input, calendar results of the birth moment, the present
// lunar year, the engine's results, the period selection and two view toggles. Every field is a
// plain value; nothing in it is allocated per chart. −1 in a position, index or StarId means none.
// Positions count from 子 (0 = 子 … 11 = 亥), stems from 庚, branches from 申.

#include <array>
#include <cstdint>

#include "model/birth_place.h"
#include "model/fixed_text.h"
#include "platform/system_time.h"

namespace twf {

inline constexpr int kPalaceCount = 12;
inline constexpr int kStarCount = 119;
inline constexpr int kPalaceSlots = 17;
// personName holds at most 20 characters; a character outside the Basic Multilingual Plane takes
// two code units.
inline constexpr int kNameCharacters = 20;
using PersonName = FixedText<2 * kNameCharacters>;

struct StarPlacement {
    int16_t position = 0;        // [-1, 11]
    int16_t transformation = 0;  // StarId 28..31, or -1

    friend constexpr bool operator==(const StarPlacement&, const StarPlacement&) = default;
};

using PalaceArray = std::array<int16_t, kPalaceCount>;

struct ChartState {
    // Input.
    SystemTime birthTime{};
    int16_t gender = 0;     // 0 male 男, 1 female 女
    int16_t boardMode = 0;  // 0 天盤, 1 地盤, 2 人盤
    PersonName personName{};
    int16_t compoundSurname = 0;  // 1 when personName begins with a two-character surname
    SystemTime nowTime{};
    int32_t recordIndex = 0;  // position of the record last shown in the record browser
    // birthTime is the clock time as entered (what the commands change); where the birth was and
    // how its clock time is corrected give castTime, the moment the chart is cast for.
    BirthPlace birthPlace{};
    BirthCorrection birthCorrection = BirthCorrection::None;

    // The corrected birth moment, written by Recompute. With no correction castTime equals
    // birthTime; ChartMoment reads the right one.
    SystemTime castTime{};
    int16_t correctionMinutes = 0;  // castTime − birthTime
    uint8_t daylightSaving = 0;     // 1 when the birthplace's clock kept daylight saving at birthTime
    // Under a correction: birthTime was shown twice or never by the birthplace's clock (read as
    // the first showing, or with the clock before the change).
    ClockAmbiguity clockAmbiguity = ClockAmbiguity::None;

    // Calendar results of the birth moment.
    int16_t lunarYear = 0;
    int16_t lunarMonth = 0;    // [1, 12]
    int16_t lunarDay = 0;      // [1, 30]
    uint8_t lunarLeap = 0;     // 1 in a leap month
    int16_t hourPosition = 0;  // [0, 11], 子 first
    int16_t yearPillarStem = 0, yearPillarBranch = 0;
    int16_t monthPillarStem = 0, monthPillarBranch = 0;
    int16_t dayPillarStem = 0, dayPillarBranch = 0;
    int16_t hourPillarStem = 0, hourPillarBranch = 0;
    // The solar-term year and month of the last successful term search; a failed search computes
    // the year and month pillars from these.
    int16_t solarTermYear = 0;
    int16_t solarTermMonth = 0;  // [0, 12]

    // Present moment.
    int16_t currentLunarYear = 0;
    int16_t currentYearStem = 0;
    int16_t currentYearBranch = 0;

    // Engine results.
    int16_t yearStem = 0;
    int16_t yearBranch = 0;
    int16_t forward = 0;  // 1 when decades, life stages and the 博士 series run forward
    PalaceArray palaceStem{};
    int16_t lifePalace = 0;
    int16_t bodyPalace = 0;
    PalaceArray palaceRole{};
    int16_t ziDou = 0;
    int16_t bureau = 0;  // [0, 4], number = bureau + 2
    int16_t age = 0;
    PalaceArray decadeStart{};
    int16_t currentDecade = 0;
    int16_t minorLimitPalace = 0;
    PalaceArray minorLimitAge{};  // [1, 12]
    std::array<StarPlacement, kStarCount> stars{};
    std::array<std::array<int16_t, kPalaceSlots>, kPalaceCount> palaceStars{};
    PalaceArray palaceStarCount{};  // [0, 17]
    PalaceArray stageAt{};          // StarId 71..82
    PalaceArray boshiAt{};          // StarId 83..94
    PalaceArray jiangxingAt{};      // StarId 95..106
    PalaceArray suijianAt{};        // StarId 107..118

    // Running periods and selection.
    int16_t periodLevel = 0;  // 0 本命, 1 大限, 2 流年, 3 流月
    int16_t highlightPalace = 0;
    int16_t selectedDecade = 0;
    int16_t selectedYear = 0;
    int16_t selectedMonth = 0;
    PalaceArray decadeYearAge{};
    PalaceArray decadeYear{};
    PalaceArray decadeYearStem{};
    PalaceArray decadeYearBranch{};
    int16_t selectedYearStem = 0;
    int16_t selectedYearBranch = 0;
    int16_t selectedYearLeapMonth = 0;  // [0, 12]
    int16_t firstMonthPalace = 0;
    PalaceArray monthOfPalace{};  // [0, 11], month 1 = 0
    PalaceArray monthStem{};
    PalaceArray monthBranch{};

    // View toggles; the engine never reads them.
    int16_t showElements = 0;
    int16_t showCalendarYears = 0;

    friend constexpr bool operator==(const ChartState&, const ChartState&) = default;
};

// The moment the chart is cast for: birthTime itself while no correction is chosen (so a chart
// state filled by hand needs no castTime), else the corrected moment.
constexpr const SystemTime& ChartMoment(const ChartState& state)
{
    return state.birthCorrection == BirthCorrection::None ? state.birthTime : state.castTime;
}

}  // namespace twf
