#pragma once
// The script the program shows its own texts in: 繁體 (the default) or 简体. The user's own texts
// (names, contacts, memos) are shown as typed in either.

#include <cstdint>
#include <optional>

namespace twf {

enum class DisplayScript : int16_t { Traditional = 0, Simplified = 1 };
inline constexpr int kDisplayScriptCount = 2;

// A stored or given number as a script; nothing for a number that names none.
constexpr std::optional<DisplayScript> DisplayScriptOf(int value) noexcept
{
    if (value < 0 || value >= kDisplayScriptCount) return std::nullopt;
    return static_cast<DisplayScript>(value);
}

}  // namespace twf
