#pragma once
// The registry-export text format, as pure functions over text:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\Software\Qarn\Velmoran]
//   "ZYear"=dword:000007c1
//   "ZName"="王\"小\"明"
//   "ZMemo"=hex(1):61,00,0a,00,00,00
//
// Value data are kept as their raw text and interpreted only when asked for, so a value this
// program does not understand survives a rewrite unchanged and one damaged value does not spoil
// the others.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twf {

inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

struct RegistryEntry {
    std::string name;  // unescaped, UTF-8 bytes as found; "@" is the default value
    std::string data;  // raw text after '=', continuation lines joined
};

struct RegistrySection {
    std::string key;  // text between the brackets, as found
    std::vector<RegistryEntry> entries;
};

struct RegistryDocument {
    std::vector<RegistrySection> sections;
};

// What reading a whole file gave: every section and value that could be read, and how much
// could not. Accepts a UTF-8 byte-order mark, or a UTF-16LE file with its byte-order mark (what
// the registry editor writes), CRLF or LF line ends, ';' comment lines, blank lines, and hex data
// continued over lines ending in '\'. A line that is neither a section nor a value, a value
// outside any section, and every line after a damaged section line up to the next section are
// skipped; the rest is read. A repeated value replaces the earlier one; a repeated section is
// merged into the first. Takes time in proportion to the text.
struct RegistryReading {
    RegistryDocument document;
    bool headerMissing = false;  // the first line is not kRegistryHeader (and the file is not blank)
    bool notText = false;        // UTF-16 with an unpaired surrogate or an odd byte: nothing was read
    int skippedLines = 0;        // lines that could not be read
    int firstSkippedLine = 0;    // 1-based; 0 when none was skipped

    bool Whole() const { return !headerMissing && !notText && skippedLines == 0; }
};
RegistryReading ReadRegistryText(std::string_view text);
// The document of a file that reads whole; none when any of it could not be read.
std::optional<RegistryDocument> ParseRegistryText(std::string_view text);
// The file text for a document, with LF line ends; parsing it gives the document back.
std::string FormatRegistryText(const RegistryDocument& document);

// Raw value data to and from the two types the program uses. `dword:` with one to eight hex
// digits (or `hex(4):` with four bytes) is a DWORD; a quoted string (with \\ and \" escapes) or
// `hex(1):`/`hex(2):` UTF-16LE bytes is a string, cut at its first null.
std::optional<uint32_t> ParseDwordData(std::string_view data);
std::optional<std::u16string> ParseStringData(std::string_view data);
std::string FormatDwordData(uint32_t value);
// The quoted form when the text can be carried by it, else `hex(1):` with a terminating null.
std::string FormatStringData(std::u16string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept;

}  // namespace twf
