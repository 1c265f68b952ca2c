#pragma once
// Conversions between the program's UTF-16 texts and UTF-8 at the edges (files, terminal, JSON).

#include <optional>
#include <string>
#include <string_view>

namespace twf {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& out, std::u16string_view text);
// Fails on malformed UTF-8 (overlong forms, surrogates, truncated sequences, values past U+10FFFF).
std::optional<std::u16string> FromUtf8(std::string_view text);
// For showing bytes that are most likely UTF-8, such as a file name: their text when they are
// UTF-8, else their ASCII with '?' for every other byte.
std::u16string FromUtf8ForDisplay(std::string_view text);

}  // namespace twf
