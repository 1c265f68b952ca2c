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

// An English name (ASCII) against UTF-16 text, in any case.
constexpr bool SameEnglish(std::string_view english, std::u16string_view text) noexcept
{
    if (english.size() != text.size()) return false;
    for (std::size_t i = 0; i < english.size(); ++i)
        if (FoldUnit(static_cast<char16_t>(static_cast<unsigned char>(english[i]))) != FoldUnit(text[i])) return false;
    return true;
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
    return english.size() >= part.size() && SameEnglish(english.substr(0, part.size()), part);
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
