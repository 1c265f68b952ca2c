#pragma once
// A birthplace as the chart keeps it: a display name, the coordinates and the IANA time-zone name
// whose clock the place kept. Held inline, so the chart state that carries one never allocates.
// An empty zone name means no birthplace.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/fixed_text.h"

namespace twf {

// An ASCII text held inline (IANA zone names are at most 32 characters long today).
template <std::size_t Capacity>
struct FixedAscii {
    std::array<char, Capacity> chars{};
    uint16_t length = 0;  // [0, Capacity]

    static constexpr std::size_t capacity = Capacity;

    constexpr std::string_view view() const { return {chars.data(), length}; }
    constexpr bool empty() const { return length == 0; }
    constexpr void clear() { length = 0; }
    // Keeps the text only when it fits whole; returns whether it did.
    constexpr bool assign(std::string_view text)
    {
        if (text.size() > Capacity) return false;
        std::copy(text.begin(), text.end(), chars.begin());
        length = static_cast<uint16_t>(text.size());
        return true;
    }

    friend constexpr bool operator==(const FixedAscii& a, const FixedAscii& b) { return a.view() == b.view(); }
};

inline constexpr int kPlaceNameCharacters = 16;
using PlaceName = FixedText<2 * kPlaceNameCharacters>;
using TimeZoneName = FixedAscii<48>;

struct BirthPlace {
    PlaceName name{};        // may be empty for a longitude and zone given by hand
    double longitude = 0.0;  // [-180, 180] degrees, east positive
    double latitude = 0.0;   // [-90, 90] degrees, north positive
    TimeZoneName timeZone{};

    constexpr bool IsSet() const { return !timeZone.empty(); }
    friend constexpr bool operator==(const BirthPlace&, const BirthPlace&) = default;
};

// How the entered clock moment becomes the moment the chart is cast for.
enum class BirthCorrection : int16_t {
    None = 0,            // 不校正: the entered moment as it stands
    DaylightSaving = 1,  // 扣除夏令: the zone's standard time (daylight saving taken off)
    TrueSolarTime = 2,   // 真太陽時: local apparent solar time at the birthplace's longitude
};
inline constexpr int kBirthCorrectionCount = 3;

// Where 23:00–23:59 belongs.
enum class ZiHourRule : int16_t {
    SameDay = 0,  // 夜子不換日: the 子 hour of the entered day
    NextDay = 1,  // 夜子換日: the 子 hour of the next day (its lunar date and day pillar)
};
inline constexpr int kZiHourRuleCount = 2;

// A clock time that the birthplace's clock showed twice (the hour repeated when the clock was put
// back) or never (the hour skipped when it was put forward).
enum class ClockAmbiguity : uint8_t { None, Repeated, Skipped };

// The choice a stored or typed number names, checked once where the number enters (registry,
// record, CSV, command line); nothing for a number that names none.
constexpr std::optional<BirthCorrection> BirthCorrectionOf(int value) noexcept
{
    if (value < 0 || value >= kBirthCorrectionCount) return std::nullopt;
    return static_cast<BirthCorrection>(value);
}
constexpr std::optional<ZiHourRule> ZiHourRuleOf(int value) noexcept
{
    if (value < 0 || value >= kZiHourRuleCount) return std::nullopt;
    return static_cast<ZiHourRule>(value);
}

// The index of a choice into its tables of names and words.
constexpr std::size_t IndexOf(BirthCorrection c) noexcept { return static_cast<std::size_t>(c); }
constexpr std::size_t IndexOf(ZiHourRule r) noexcept { return static_cast<std::size_t>(r); }

}  // namespace twf
