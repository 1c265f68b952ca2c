#pragma once
// The generated tables behind the place list (place_tables.cpp).

#include <span>

namespace twf {

// A character of the place names and the simplified form people type for it (烏, 乌).
struct CharacterFold {
    char16_t written;
    char16_t simplified;
};

// Sorted by `written`.
std::span<const CharacterFold> PlaceCharacterFolds() noexcept;

}  // namespace twf
