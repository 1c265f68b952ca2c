#pragma once
// The program's own texts in simplified characters, from the reviewed table that
// tools/simplified/generate_simplified_tables.py makes (simplified_tables.cpp). A fixed text is
// looked up whole; a text composed at run time (dates, numbers with 年月日時歲, names of the art
// joined) is converted character by character, with the few reviewed phrases that a character
// alone would get wrong. Every conversion keeps the text's length, one character for one, so a
// converted text takes its traditional form's place. Nothing here allocates.
//
// The user's own texts (names, contacts, memos) are never converted; a search over them reads
// both sides in simplified characters, so either script finds them.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "model/display_script.h"

namespace twf {

// The simplified form of one character; the character itself when it has none.
char16_t SimplifiedCharacter(char16_t c) noexcept;

// The reviewed simplified form of a fixed program text, or nothing when the table holds none (its
// characters are the same in both scripts, or it is composed at run time).
std::optional<std::u16string_view> FindSimplifiedText(std::u16string_view traditional) noexcept;

// A fixed program text in `script`: its reviewed simplified form under 简体 where the table holds
// one, else the text as it is.
std::u16string_view FixedTextIn(std::u16string_view traditional, DisplayScript script) noexcept;

// Writes the simplified form of a program text into out[0, n) and returns n, which is
// min(text.size(), out.size()): phrase by phrase and character by character, which gives a fixed
// text exactly its reviewed form. A cut never splits a phrase's result from its place: the first n units of the
// converted text are written. `out` may be the text's own units: it is converted in place.
std::size_t SimplifyText(std::u16string_view text, std::span<char16_t> out) noexcept;

// A program text in the display script, held in the object (at most Capacity units; a longer text
// is cut).
template <std::size_t Capacity>
class TextInScript {
public:
    TextInScript(std::u16string_view text, DisplayScript script) noexcept
    {
        if (script == DisplayScript::Simplified) {
            length_ = SimplifyText(text, units_);
            view_ = {units_.data(), length_};
        } else {
            view_ = text;
        }
    }
    TextInScript(const TextInScript&) = delete;
    TextInScript& operator=(const TextInScript&) = delete;

    std::u16string_view view() const noexcept { return view_; }

private:
    std::array<char16_t, Capacity> units_;
    std::size_t length_ = 0;
    std::u16string_view view_;
};

// Whether `text` contains `part` when both are read in simplified characters: a record named 張 is
// found by 张 and one named 张 by 張. An empty part is contained in every text.
bool ContainsInEitherScript(std::u16string_view text, std::u16string_view part) noexcept;

}  // namespace twf
