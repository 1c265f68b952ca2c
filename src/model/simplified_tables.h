#pragma once
// The tables of simplified_tables.cpp, which tools/simplified/generate_simplified_tables.py
// writes; read them through model/simplified_text.h.

#include <span>
#include <string_view>

namespace twf {

struct SimplifiedPair {
    std::u16string_view traditional;
    std::u16string_view simplified;  // as long as `traditional`, one character for one
};

struct SimplifiedCharacterPair {
    char16_t traditional;
    char16_t simplified;
};

// Every fixed text of the program that changes, whole; sorted by the traditional text.
extern const std::span<const SimplifiedPair> SimplifiedTexts;
// The reviewed phrases that their characters alone would convert otherwise; sorted.
extern const std::span<const SimplifiedPair> SimplifiedPhrases;
// Every character that converts on its own, to one character; sorted by the traditional one.
extern const std::span<const SimplifiedCharacterPair> SimplifiedCharacters;

}  // namespace twf
