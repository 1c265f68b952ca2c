#pragma once
// The pieces of the chart's JSON text, each put down by a function taking and returning the write
// position: literals, numbers, escaped strings, and Json<T>, how a value of type T is written.
//
// A caller makes sure before each piece that the room left holds the most the piece can take
// (Json<T>::kMaxSize, or EscapedSize for a string) plus kSlack: copies of a fixed length
// (kPadded characters, or four digits) may run that far past the piece's end, since a copy of a
// fixed length is a few moves where one of a varying length is a call.
//
// A new type of value gets a Json<> here: kMaxSize, the most characters any value can take
// (nothing checks it at run time outside debug builds, so count generously), and Put.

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

// Nearly every number of a chart is a small index: its digits come from a table made at compile
// time.
struct SmallNumber {
    std::array<char, 4> digits{};
    std::size_t size = 0;
};
inline constexpr int kFirstSmall = -1;
inline constexpr int kLastSmall = 255;
inline constexpr std::array<SmallNumber, kLastSmall - kFirstSmall + 1> kSmallNumbers = [] {
    std::array<SmallNumber, kLastSmall - kFirstSmall + 1> table{};
    for (int v = kFirstSmall; v <= kLastSmall; ++v) {
        SmallNumber& n = table[static_cast<std::size_t>(v - kFirstSmall)];
        n.size = PutDigits(n.digits, 0, v);
    }
    return table;
}();

// Room: 12.
inline char* PutInt(char* at, int value)
{
    if (value >= kFirstSmall && value <= kLastSmall) {
        const SmallNumber& n = kSmallNumbers[static_cast<std::size_t>(value - kFirstSmall)];
        std::memcpy(at, n.digits.data(), 4);
        return at + n.size;
    }
    return std::to_chars(at, at + 12, value).ptr;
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
    static constexpr std::size_t kMaxSize = std::numeric_limits<T>::digits10 + 2;
    static char* Put(char* at, T value) { return PutInt(at, static_cast<int>(value)); }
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
    static constexpr std::size_t kMaxSize = 5;
    static char* Put(char* at, bool value) { return value ? PutLiteral(at, "true") : PutLiteral(at, "false"); }
};

// The shortest text that reads back as the same value, with ".0" on a whole number so that it
// reads as a fraction; null for an infinity or NaN, which JSON cannot hold.
template <>
struct Json<double> {
    static constexpr std::size_t kMaxSize = 32;
    static char* Put(char* at, double value)
    {
        if (!std::isfinite(value)) return PutLiteral(at, "null");
        char* const start = at;
        at = std::to_chars(at, at + kMaxSize, value).ptr;
        if (std::find_if(start, at, [](char c) { return c == '.' || c == 'e'; }) == at) at = PutLiteral(at, ".0");
        return at;
    }
};

template <class T, std::size_t N>
struct Json<std::array<T, N>> {
    static constexpr std::size_t kMaxSize = 2 + N * (Json<T>::kMaxSize + 1);
    static char* Put(char* at, const std::array<T, N>& values)
    {
        *at++ = '[';
        for (std::size_t i = 0; i < N; ++i) {
            if (i) *at++ = ',';
            at = Json<T>::Put(at, values[i]);
        }
        *at++ = ']';
        return at;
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
