#pragma once
// The pieces of the chart's JSON text, each put down by a function taking and returning the write
// position: literals, numbers, escaped strings, and Json<T>, how a value of type T is written.
//
// Every piece has a bound, the most characters it can take, derived from what it writes: a
// number's from its type's digits, a string's from its length (six characters a unit at most), a
// record's or a list's from its literals and its members' bounds. A caller makes sure before each
// piece that the room left holds its bound plus kSlack: copies of a fixed length (kPadded
// characters, four or eight bytes) may run that far past the piece's end, since a copy of a fixed
// length is a few moves where one of a varying length is a call. Debug builds check every key's
// text against its bound, and a test writes every key at its widest.
//
// A new type of value gets a Json<> here: Put, and kMaxSize built from the pieces Put writes.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "model/birth_place.h"
#include "model/fixed_text.h"
#include "platform/system_time.h"

namespace twf::json {

inline constexpr std::size_t kPadded = 48;
inline constexpr std::size_t kSlack = 64;

template <std::size_t N>
char* PutLiteral(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Copies `size` characters of a buffer of kPadded characters.
inline char* PutPadded(char* at, const std::array<char, kPadded>& text, std::size_t size)
{
    std::memcpy(at, text.data(), kPadded);
    return at + size;
}

// Writes the decimal digits of `value` into `text` from `at`, at compile time; returns the end.
template <std::size_t N>
constexpr std::size_t PutDigits(std::array<char, N>& text, std::size_t at, int value)
{
    if (value < 0) {
        text[at++] = '-';
        value = -value;
    }
    char reversed[10] = {};
    int count = 0;
    for (int rest = value; count == 0 || rest > 0; rest /= 10) reversed[count++] = static_cast<char>('0' + rest % 10);
    while (count > 0) text[at++] = reversed[--count];
    return at;
}

// Nearly every number of a chart is an index, an age or a year: its digits, with the comma that
// follows an element of a list, come from a table made at compile time, eight bytes an entry so
// that one move copies it.
struct NumberText {
    std::array<char, 7> text{};  // the digits and a comma
    uint8_t size = 0;            // with the comma
};
static_assert(sizeof(NumberText) == 8);
inline constexpr int kFirstTabled = -1;
inline constexpr int kLastTabled = 2199;
inline constexpr std::array<NumberText, kLastTabled - kFirstTabled + 1> kNumberTexts = [] {
    std::array<NumberText, kLastTabled - kFirstTabled + 1> table{};
    for (int v = kFirstTabled; v <= kLastTabled; ++v) {
        NumberText& n = table[static_cast<std::size_t>(v - kFirstTabled)];
        std::size_t size = PutDigits(n.text, 0, v);
        n.text[size++] = ',';
        n.size = static_cast<uint8_t>(size);
    }
    return table;
}();

// The most characters an int takes: its digits and a sign.
inline constexpr std::size_t kIntMaxSize = std::numeric_limits<int>::digits10 + 2;

// Unsigned arithmetic, so that the widest ints wrap instead of overflowing.
inline bool IsTabled(int value)
{
    return static_cast<unsigned>(value) - static_cast<unsigned>(kFirstTabled) <=
           static_cast<unsigned>(kLastTabled - kFirstTabled);
}

// Room: kIntMaxSize.
inline char* PutInt(char* at, int value)
{
    if (IsTabled(value)) [[likely]] {
        const NumberText& n = kNumberTexts[static_cast<std::size_t>(value - kFirstTabled)];
        std::memcpy(at, &n, sizeof n);
        return at + n.size - 1;
    }
    return std::to_chars(at, at + kIntMaxSize, value).ptr;
}

// The number and the comma after it: a list is written as its elements each with a comma, the
// last comma then turned into the closing bracket. Room: kIntMaxSize + 1.
inline char* PutIntAndComma(char* at, int value)
{
    if (IsTabled(value)) [[likely]] {
        const NumberText& n = kNumberTexts[static_cast<std::size_t>(value - kFirstTabled)];
        std::memcpy(at, &n, sizeof n);
        return at + n.size;
    }
    at = std::to_chars(at, at + kIntMaxSize, value).ptr;
    *at++ = ',';
    return at;
}

// Ends a list whose elements were each written with their comma: the last comma becomes ']', and
// an empty list is "[]". `open` is where its '[' stands.
inline char* CloseList(char* open, char* at)
{
    if (at == open + 1) {
        *at++ = ']';
        return at;
    }
    at[-1] = ']';
    return at;
}

// Strings: '"', '\' and the controls escaped (\b \t \n \f \r, \u00XX for the others), every
// other character as its UTF-8 bytes; an unpaired surrogate becomes U+FFFD. One UTF-16 unit or
// UTF-8 byte takes at most six characters.
constexpr std::size_t EscapedSize(std::size_t units) { return 2 + 6 * units; }

inline constexpr std::array<char, 0x20> kControlEscapes{'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'b', 't', 'n',
                                                        'u', 'f', 'r', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u',
                                                        'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};
inline constexpr std::array<char, 16> kHexDigits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// One byte of UTF-8, escaped when it must be.
inline char* PutByte(char* at, char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && c != '"' && c != '\\') {
        *at++ = c;
        return at;
    }
    *at++ = '\\';
    if (u >= 0x20) {
        *at++ = c;
        return at;
    }
    if (const char e = kControlEscapes[u]; e != 'u') {
        *at++ = e;
        return at;
    }
    at = PutLiteral(at, "u00");
    *at++ = kHexDigits[u >> 4];
    *at++ = kHexDigits[u & 15];
    return at;
}

// Room: EscapedSize(utf8.size()).
inline char* PutString(char* at, std::string_view utf8)
{
    *at++ = '"';
    for (const char c : utf8) at = PutByte(at, c);
    *at++ = '"';
    return at;
}

// Room: EscapedSize(text.size()).
inline char* PutString(char* at, std::u16string_view text)
{
    *at++ = '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            at = PutByte(at, static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *at++ = static_cast<char>(0xE0 | (c >> 12));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *at++ = static_cast<char>(0xF0 | (c >> 18));
            *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *at++ = '"';
    return at;
}

template <class T>
struct Json;

// Integers and enumerations as numbers.
template <class T>
requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)struct Json<T> {
    static_assert(std::numeric_limits<T>::digits <= std::numeric_limits<int>::digits, "written through int");
    static constexpr std::size_t kMaxSize = std::numeric_limits<T>::digits10 + 2;  // digits and sign
    static char* Put(char* at, T value) { return PutInt(at, static_cast<int>(value)); }
    static char* PutAndComma(char* at, T value) { return PutIntAndComma(at, static_cast<int>(value)); }
};

template <class T>
requires std::is_enum_v<T>
struct Json<T> {
    using Number = Json<std::underlying_type_t<T>>;
    static constexpr std::size_t kMaxSize = Number::kMaxSize;
    static char* Put(char* at, T value) { return Number::Put(at, static_cast<std::underlying_type_t<T>>(value)); }
};

template <>
struct Json<bool> {
    static constexpr std::size_t kMaxSize = sizeof("false") - 1;
    static char* Put(char* at, bool value) { return value ? PutLiteral(at, "true") : PutLiteral(at, "false"); }
};

// The shortest text that reads back as the same value, with ".0" on a whole number so that it
// reads as a fraction; null for an infinity or NaN, which JSON cannot hold.
template <>
struct Json<double> {
    // The shortest form is at most a sign, max_digits10 digits, a point and an exponent of a sign
    // and three digits ("-2.2250738585072014e-308"); to_chars is held to it, and a text that did
    // not fit would be null.
    static constexpr std::size_t kNumberMaxSize =
        1 + std::numeric_limits<double>::max_digits10 + 1 + sizeof("e-308") - 1;
    static constexpr std::size_t kMaxSize = kNumberMaxSize + sizeof(".0") - 1;
    static char* Put(char* at, double value)
    {
        if (!std::isfinite(value)) return PutLiteral(at, "null");
        char* const start = at;
        const std::to_chars_result r = std::to_chars(at, at + kNumberMaxSize, value);
        if (r.ec != std::errc{}) return PutLiteral(start, "null");
        at = r.ptr;
        if (std::find_if(start, at, [](char c) { return c == '.' || c == 'e'; }) == at) at = PutLiteral(at, ".0");
        return at;
    }
};

// A list: '[', each element with its comma, the last comma turned into ']'.
template <class T, std::size_t N>
struct Json<std::array<T, N>> {
    static constexpr std::size_t kMaxSize = 2 + N * (Json<T>::kMaxSize + 1);
    static char* Put(char* at, const std::array<T, N>& values)
    {
        char* const open = at;
        *at++ = '[';
        for (const T& value : values) {
            if constexpr (requires { Json<T>::PutAndComma(at, value); }) {
                at = Json<T>::PutAndComma(at, value);
            } else {
                at = Json<T>::Put(at, value);
                *at++ = ',';
            }
        }
        return CloseList(open, at);
    }
};

template <std::size_t N>
struct Json<FixedText<N>> {
    static constexpr std::size_t kMaxSize = EscapedSize(N);
    static char* Put(char* at, const FixedText<N>& text)
    {
        return PutString(at, std::u16string_view(text.units.data(), std::min<std::size_t>(text.length, N)));
    }
};

template <std::size_t N>
struct Json<FixedAscii<N>> {
    static constexpr std::size_t kMaxSize = EscapedSize(N);
    static char* Put(char* at, const FixedAscii<N>& text)
    {
        return PutString(at, std::string_view(text.chars.data(), std::min<std::size_t>(text.length, N)));
    }
};

// A record as an object: its members' keys (each with the '{' or ',' before it) and values.
template <>
struct Json<SystemTime> {
    struct Member {
        std::string_view text;
        uint16_t SystemTime::*value;
    };
    static constexpr std::array<Member, 8> kMembers{{
        {"{\"year\":", &SystemTime::year},
        {",\"month\":", &SystemTime::month},
        {",\"dayOfWeek\":", &SystemTime::dayOfWeek},
        {",\"day\":", &SystemTime::day},
        {",\"hour\":", &SystemTime::hour},
        {",\"minute\":", &SystemTime::minute},
        {",\"second\":", &SystemTime::second},
        {",\"milliseconds\":", &SystemTime::milliseconds},
    }};
    static constexpr std::size_t kMaxSize = [] {
        std::size_t n = 1;
        for (const Member& m : kMembers) n += m.text.size() + Json<uint16_t>::kMaxSize;
        return n;
    }();
    static char* Put(char* at, const SystemTime& t)
    {
        for (const Member& m : kMembers) {
            std::memcpy(at, m.text.data(), m.text.size());
            at = PutInt(at + m.text.size(), t.*m.value);
        }
        *at++ = '}';
        return at;
    }
};

}  // namespace twf::json
