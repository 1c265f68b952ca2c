#pragma once
// A short UTF-16 text held inline, so records that carry one never allocate.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace twf {

template <std::size_t Capacity>
struct FixedText {
    std::array<char16_t, Capacity> units{};
    uint16_t length = 0;  // [0, Capacity] UTF-16 code units

    static constexpr std::size_t capacity = Capacity;

    constexpr std::u16string_view view() const { return {units.data(), length}; }
    constexpr bool empty() const { return length == 0; }
    constexpr void clear() { length = 0; }

    // Copies as much of the text as fits; never splits a surrogate pair at the cut.
    constexpr void assign(std::u16string_view text)
    {
        std::size_t n = std::min(text.size(), Capacity);
        for (std::size_t i = 0; i < n; ++i) units[i] = text[i];
        // Cut one unit earlier when the cut would end on the first half of a pair.
        if (n < text.size() && n > 0 && IsHighSurrogate(units[n - 1])) --n;
        length = static_cast<uint16_t>(n);
    }

    static constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

    friend constexpr bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
};

// Cuts a text to at most maxCharacters characters (a surrogate pair counts as one character).
constexpr std::u16string_view FirstCharacters(std::u16string_view text, std::size_t maxCharacters)
{
    std::size_t i = 0;
    for (std::size_t chars = 0; i < text.size() && chars < maxCharacters; ++chars) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        i += pair ? 2 : 1;
    }
    return text.substr(0, i);
}

}  // namespace twf
