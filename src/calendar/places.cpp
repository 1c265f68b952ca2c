#include "calendar/places.h"

#include <array>

namespace twf {

namespace {

// 台 (U+53F0) is the common form of 臺 (U+81FA) in place names; ASCII letters compare in lower case.
constexpr char16_t FoldUnit(char16_t unit) noexcept
{
    if (unit == u'台') return u'臺';
    if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit - u'A' + u'a');
    return unit;
}

constexpr bool SameUnits(std::u16string_view a, std::u16string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldUnit(a[i]) != FoldUnit(b[i])) return false;
    return true;
}

// A Latin letter with a mark (Ü, ã, ê, ā …) compares as its plain letter, so that "Urumqi" finds
// Ürümqi; other characters stand as they are.
constexpr char32_t PlainLetter(char32_t c) noexcept
{
    constexpr std::u16string_view kLatin1 = u"aaaaaaaceeeeiiiidnooooo\u00d7ouuuuyty";  // U+00C0..U+00FF, case folded
    if (c == 0xDF) return u's';
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return kLatin1[(c - 0xC0) % 0x20];
    switch (c) {
        case 0x0100:
        case 0x0101:
        case 0x01CD:
        case 0x01CE:
            return u'a';
        case 0x0112:
        case 0x0113:
        case 0x011A:
        case 0x011B:
            return u'e';
        case 0x012A:
        case 0x012B:
        case 0x01CF:
        case 0x01D0:
            return u'i';
        case 0x014C:
        case 0x014D:
        case 0x01D1:
        case 0x01D2:
            return u'o';
        case 0x016A:
        case 0x016B:
        case 0x01D3:
        case 0x01D4:
        case 0x01D5:
        case 0x01D6:
        case 0x01D7:
        case 0x01D8:
        case 0x01D9:
        case 0x01DA:
        case 0x01DB:
        case 0x01DC:
            return u'u';
        default:
            return c;
    }
}

constexpr char32_t FoldLetter(char32_t c) noexcept
{
    if (c < 0x10000) c = FoldUnit(static_cast<char16_t>(c));
    return PlainLetter(c);
}

// The characters of a UTF-8 English name one at a time; a broken sequence reads as U+FFFD.
class Utf8Letters {
public:
    constexpr explicit Utf8Letters(std::string_view text) noexcept : text_(text) {}
    constexpr bool AtEnd() const noexcept { return at_ >= text_.size(); }
    constexpr char32_t Next() noexcept
    {
        const auto lead = static_cast<unsigned char>(text_[at_++]);
        if (lead < 0x80) return lead;
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (more == 0) return 0xFFFD;
        char32_t c = lead & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            if (AtEnd() || (static_cast<unsigned char>(text_[at_]) & 0xC0) != 0x80) return 0xFFFD;
            c = (c << 6) | (static_cast<unsigned char>(text_[at_++]) & 0x3F);
        }
        return c;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Whether the English name begins with `text` (or, `whole`, is it), letters compared as FoldLetter
// gives them. Typed text outside the Basic Multilingual Plane never matches.
constexpr bool EnglishMatches(std::string_view english, std::u16string_view text, bool whole) noexcept
{
    Utf8Letters letters(english);
    for (const char16_t unit : text) {
        if (letters.AtEnd() || FoldLetter(letters.Next()) != FoldLetter(unit)) return false;
    }
    return !whole || letters.AtEnd();
}

constexpr bool SameEnglish(std::string_view english, std::u16string_view text) noexcept
{
    return EnglishMatches(english, text, true);
}

constexpr bool StartsWith(std::u16string_view text, std::u16string_view part) noexcept
{
    return text.size() >= part.size() && SameUnits(text.substr(0, part.size()), part);
}

constexpr bool Holds(std::u16string_view text, std::u16string_view part) noexcept
{
    if (part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (SameUnits(text.substr(at, part.size()), part)) return true;
    return false;
}

constexpr bool EnglishStartsWith(std::string_view english, std::u16string_view part) noexcept
{
    return EnglishMatches(english, part, false);
}

// "廣東汕頭" or "廣東 汕頭".
constexpr bool IsRegionAndName(const Place& place, std::u16string_view text) noexcept
{
    if (!StartsWith(text, place.region)) return false;
    std::u16string_view rest = text.substr(place.region.size());
    if (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\u3000')) rest.remove_prefix(1);
    return SameUnits(rest, place.name);
}

// The groups of a search, best first.
enum class MatchGroup { NameStart, NameHolds, Region, English, None };

MatchGroup GroupOf(const Place& place, std::u16string_view part) noexcept
{
    if (StartsWith(place.name, part)) return MatchGroup::NameStart;
    if (Holds(place.name, part)) return MatchGroup::NameHolds;
    if (Holds(place.region, part)) return MatchGroup::Region;
    if (EnglishStartsWith(place.englishName, part)) return MatchGroup::English;
    return MatchGroup::None;
}

}  // namespace

const Place* FindPlace(std::u16string_view text) noexcept
{
    if (text.empty()) return nullptr;
    const std::span<const Place> places = AllPlaces();
    for (const Place& place : places)
        if (SameUnits(place.name, text)) return &place;
    for (const Place& place : places)
        if (IsRegionAndName(place, text)) return &place;
    const Place* english = nullptr;
    for (const Place& place : places) {
        if (!SameEnglish(place.englishName, text)) continue;
        if (english != nullptr) return nullptr;  // shared by several places
        english = &place;
    }
    return english;
}

std::size_t SearchPlaces(std::u16string_view part, std::span<const Place*> matches) noexcept
{
    if (part.empty()) return 0;
    std::size_t written = 0;
    constexpr std::array groups{MatchGroup::NameStart, MatchGroup::NameHolds, MatchGroup::Region, MatchGroup::English};
    for (MatchGroup group : groups)
        for (const Place& place : AllPlaces()) {
            if (written == matches.size()) return written;
            if (GroupOf(place, part) == group) matches[written++] = &place;
        }
    return written;
}

}  // namespace twf
