#include "platform/registry_text.h"

#include <algorithm>
#include <unordered_map>

#include "platform/utf8.h"

namespace twf {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";  // UTF-16LE, as the registry editor writes
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::size_t kWrapColumn = 76;  // hex data is continued on a new line past this column

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsIgnoringAsciiCase(s.substr(0, prefix.size()), prefix);
}

int HexValue(char c)
{
    const std::size_t at = kHexDigits.find(LowerAscii(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Splits text into lines at LF; a CR before the LF is dropped by Trim.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A quoted name or string at the start of `s` (which begins with '"'): the unescaped bytes and
// the length consumed, closing quote included. \\ and \" are escapes; any other backslash stands
// for itself.
std::optional<std::pair<std::string, std::size_t>> Unquote(std::string_view s)
{
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return std::pair{std::move(out), i + 1};
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out.push_back(s[++i]);
        } else {
            out.push_back(c);
        }
    }
    return std::nullopt;  // no closing quote
}

std::string Quote(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Comma-separated bytes of one or two hex digits each; an empty list is no bytes.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view s)
{
    std::vector<uint8_t> bytes;
    s = Trim(s);
    if (s.empty()) return bytes;
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view item = Trim(s.substr(0, comma));
        if (item.empty() || item.size() > 2) return std::nullopt;
        int value = 0;
        for (char c : item) {
            const int digit = HexValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<uint8_t>(value));
        if (comma == std::string_view::npos) return bytes;
        s.remove_prefix(comma + 1);
    }
}

void AppendHexByte(std::string& out, uint8_t b)
{
    out.push_back(kHexDigits[b >> 4]);
    out.push_back(kHexDigits[b & 0xF]);
}

std::u16string CutAtNull(std::u16string text)
{
    const std::size_t at = text.find(u'\0');
    if (at != std::u16string::npos) text.resize(at);
    return text;
}

// Whether every unit can stand in a quoted string on one line of UTF-8: no control characters
// and no unpaired surrogates.
bool FitsQuotedForm(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// One entry line, hex data continued over lines the way the registry editor writes it.
void AppendEntry(std::string& out, const RegistryEntry& entry)
{
    const std::size_t lineStart = out.size();
    out += entry.name == "@" ? std::string("@") : Quote(entry.name);
    out.push_back('=');
    if (!StartsWithIgnoringCase(entry.data, "hex")) {
        out += entry.data;
        out.push_back('\n');
        return;
    }
    std::size_t column = out.size() - lineStart;
    std::string_view rest = entry.data;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma == std::string_view::npos ? rest.size() : comma + 1);
        // A piece that begins with a blank stays on its line: the reader trims continued lines.
        if (column + piece.size() > kWrapColumn && column > 2 && out.back() == ',' && !piece.empty() &&
            !IsBlank(piece.front())) {
            out += "\\\n  ";
            column = 2;
        }
        out += piece;
        column += piece.size();
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    out.push_back('\n');
}

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// UTF-16LE bytes as UTF-8; fails on an odd byte or an unpaired surrogate.
bool DecodeUtf16(std::string_view bytes, std::string& out)
{
    if (bytes.size() % 2 != 0) return false;
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    out = ToUtf8(units);
    return true;
}

// The value on line `i` (a name, '=' and its data, hex data continued over the lines after it,
// which `i` then moves past); false when the line is not a value.
bool ReadEntry(const std::vector<std::string_view>& lines, std::size_t& i, RegistryEntry& entry)
{
    const std::string_view line = Trim(lines[i]);
    std::size_t consumed = 0;
    if (line.front() == '@') {
        entry.name = "@";
        consumed = 1;
    } else if (line.front() == '"') {
        auto name = Unquote(line);
        if (!name) return false;
        entry.name = std::move(name->first);
        consumed = name->second;
    } else {
        return false;
    }
    const std::string_view afterName = Trim(line.substr(consumed));
    if (afterName.empty() || afterName.front() != '=') return false;
    entry.data = std::string(Trim(afterName.substr(1)));
    if (!StartsWithIgnoringCase(entry.data, "hex")) return true;
    // Hex data may go on over lines that end in a backslash. What stands before the backslash is
    // trimmed as the end of a line is, so that the joined data reads the same once written again.
    while (!entry.data.empty() && entry.data.back() == '\\' && i + 1 < lines.size()) {
        entry.data.pop_back();
        entry.data = std::string(Trim(entry.data)) + std::string(Trim(lines[++i]));
    }
    // A continuation on the last line continues into nothing; kept, it would swallow the line
    // after it once the document is written again.
    while (!entry.data.empty() && entry.data.back() == '\\') {
        entry.data.pop_back();
        entry.data = std::string(Trim(entry.data));
    }
    return true;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

RegistryReading ReadRegistryText(std::string_view text)
{
    RegistryReading reading;
    std::string decoded;
    if (text.substr(0, kUtf16Bom.size()) == kUtf16Bom) {
        if (!DecodeUtf16(text.substr(kUtf16Bom.size()), decoded)) {
            reading.notText = true;
            return reading;
        }
        text = decoded;
    } else if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t first = 0;
    if (!lines.empty() && Trim(lines[0]) == kRegistryHeader) {
        first = 1;
    } else {
        reading.headerMissing =
            std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return !Trim(line).empty(); });
    }

    // A first line that is not the header is read like the others (a file may have lost only its
    // header), but counts as the missing header, not as a skipped line too.
    const auto skip = [&reading](std::size_t index) {
        if (index == 0) return;
        if (reading.skippedLines++ == 0) reading.firstSkippedLine = static_cast<int>(index + 1);
    };
    RegistryDocument& document = reading.document;
    // Sections and their values by name without ASCII case, so that finding a repeated one takes
    // no search through the others.
    std::unordered_map<std::string, std::size_t> sectionAt;
    std::vector<std::unordered_map<std::string, std::size_t>> entryAt;
    RegistrySection* section = nullptr;
    std::size_t sectionIndex = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                // The values below it belong to a key that cannot be named: skipped with it.
                section = nullptr;
                skip(i);
                continue;
            }
            const std::string_view key = line.substr(1, line.size() - 2);
            const auto [found, added] = sectionAt.try_emplace(LowerAscii(key), document.sections.size());
            if (added) {
                document.sections.push_back(RegistrySection{std::string(key), {}});
                entryAt.emplace_back();
            }
            sectionIndex = found->second;
            section = &document.sections[sectionIndex];
            continue;
        }
        RegistryEntry entry;
        if (!section || !ReadEntry(lines, i, entry)) {
            skip(i);
            continue;
        }
        const auto [found, added] = entryAt[sectionIndex].try_emplace(LowerAscii(entry.name), section->entries.size());
        if (added) {
            section->entries.push_back(std::move(entry));
        } else {
            section->entries[found->second].data = std::move(entry.data);
        }
    }
    return reading;
}

std::optional<RegistryDocument> ParseRegistryText(std::string_view text)
{
    RegistryReading reading = ReadRegistryText(text);
    if (!reading.Whole()) return std::nullopt;
    return std::move(reading.document);
}

std::string FormatRegistryText(const RegistryDocument& document)
{
    std::string out(kRegistryHeader);
    out += "\n\n";
    for (const RegistrySection& section : document.sections) {
        out += '[';
        out += section.key;
        out += "]\n";
        for (const RegistryEntry& entry : section.entries) AppendEntry(out, entry);
        out += '\n';
    }
    return out;
}

std::optional<uint32_t> ParseDwordData(std::string_view data)
{
    data = Trim(data);
    if (StartsWithIgnoringCase(data, "dword:")) {
        const std::string_view digits = Trim(data.substr(6));
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        uint32_t value = 0;
        for (char c : digits) {
            const int digit = HexValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return value;
    }
    if (StartsWithIgnoringCase(data, "hex(4):")) {
        const auto bytes = ParseHexBytes(data.substr(7));
        if (!bytes || bytes->size() != 4) return std::nullopt;
        return static_cast<uint32_t>((*bytes)[0]) | static_cast<uint32_t>((*bytes)[1]) << 8 |
               static_cast<uint32_t>((*bytes)[2]) << 16 | static_cast<uint32_t>((*bytes)[3]) << 24;
    }
    return std::nullopt;
}

std::optional<std::u16string> ParseStringData(std::string_view data)
{
    data = Trim(data);
    if (!data.empty() && data.front() == '"') {
        auto quoted = Unquote(data);
        if (!quoted || !Trim(data.substr(quoted->second)).empty()) return std::nullopt;
        auto text = FromUtf8(quoted->first);
        if (!text) return std::nullopt;
        return CutAtNull(std::move(*text));
    }
    if (StartsWithIgnoringCase(data, "hex(1):") || StartsWithIgnoringCase(data, "hex(2):")) {
        const auto bytes = ParseHexBytes(data.substr(7));
        if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
        std::u16string text;
        text.reserve(bytes->size() / 2);
        for (std::size_t i = 0; i < bytes->size(); i += 2)
            text.push_back(static_cast<char16_t>((*bytes)[i] | (*bytes)[i + 1] << 8));
        return CutAtNull(std::move(text));
    }
    return std::nullopt;
}

std::string FormatDwordData(uint32_t value)
{
    std::string out = "dword:";
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 0xF]);
    return out;
}

std::string FormatStringData(std::u16string_view text)
{
    if (FitsQuotedForm(text)) return Quote(ToUtf8(text));
    std::string out = "hex(1):";
    out.reserve(out.size() + 6 * (text.size() + 1));
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char16_t unit = i < text.size() ? text[i] : u'\0';  // the terminating null
        if (i > 0) out.push_back(',');
        AppendHexByte(out, static_cast<uint8_t>(unit & 0xFF));
        out.push_back(',');
        AppendHexByte(out, static_cast<uint8_t>(unit >> 8));
    }
    return out;
}

}  // namespace twf
