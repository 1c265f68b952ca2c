#include "calendar/places.h"

#include <algorithm>
#include <array>

#include "calendar/place_tables.h"

namespace twf {

namespace {

// A character of the names compares as its simplified form (臺 as 台, 烏 as 乌), so that text typed in
// either script matches; ASCII letters compare in lower case.
char16_t FoldUnit(char16_t unit) noexcept
{
    if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit - u'A' + u'a');
    if (unit < u'\u3400') return unit;
    const std::span<const CharacterFold> folds = PlaceCharacterFolds();
    const auto at = std::lower_bound(folds.begin(), folds.end(), unit,
                                     [](const CharacterFold& fold, char16_t u) { return fold.written < u; });
    return at != folds.end() && at->written == unit ? at->simplified : unit;
}

bool SameUnits(std::u16string_view a, std::u16string_view b) noexcept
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

char32_t FoldLetter(char32_t c) noexcept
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
bool EnglishMatches(std::string_view english, std::u16string_view text, bool whole) noexcept
{
    Utf8Letters letters(english);
    for (const char16_t unit : text) {
        if (letters.AtEnd() || FoldLetter(letters.Next()) != FoldLetter(unit)) return false;
    }
    return !whole || letters.AtEnd();
}

bool SameEnglish(std::string_view english, std::u16string_view text) noexcept
{
    return EnglishMatches(english, text, true);
}

bool StartsWith(std::u16string_view text, std::u16string_view part) noexcept
{
    return text.size() >= part.size() && SameUnits(text.substr(0, part.size()), part);
}

bool Holds(std::u16string_view text, std::u16string_view part) noexcept
{
    if (part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (SameUnits(text.substr(at, part.size()), part)) return true;
    return false;
}

bool EnglishStartsWith(std::string_view english, std::u16string_view part) noexcept
{
    return EnglishMatches(english, part, false);
}

// Calls `test` on the place's name and on each of its aliases; whether any call held.
template <class Test>
bool AnyName(const Place& place, Test test) noexcept
{
    if (test(place.name)) return true;
    std::u16string_view rest = place.aliases;
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'、');
        if (test(rest.substr(0, end))) return true;
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// The endings a name may be written with or without, longest first.
constexpr std::array<std::u16string_view, 7> kSuffixes{u"特別行政區", u"地區", u"市", u"縣", u"區", u"州", u"盟"};

// The name without an ending of kSuffixes, when at least two characters remain ("花蓮縣" → "花蓮",
// but "廣州" stays).
std::u16string_view Stem(std::u16string_view name) noexcept
{
    for (std::u16string_view suffix : kSuffixes)
        if (name.size() >= suffix.size() + 2 && SameUnits(name.substr(name.size() - suffix.size()), suffix))
            return name.substr(0, name.size() - suffix.size());
    return name;
}

// How a typed name names a place, most exact first: as it stands, once the text's ending is left out
// ("臺北市"), or once the name's ending is left out as well ("花蓮", "花蓮市" for 花蓮縣).
enum class NameMatch { Exact, TextStem, NameStem };

bool Names(const Place& place, std::u16string_view text, NameMatch how) noexcept
{
    const std::u16string_view stem = Stem(text);
    switch (how) {
        case NameMatch::Exact:
            return AnyName(place, [&](std::u16string_view name) { return SameUnits(name, text); });
        case NameMatch::TextStem:
            return stem.size() != text.size() &&
                   AnyName(place, [&](std::u16string_view name) { return SameUnits(name, stem); });
        case NameMatch::NameStem:
            return AnyName(place, [&](std::u16string_view name) {
                const std::u16string_view nameStem = Stem(name);
                return nameStem.size() != name.size() && SameUnits(nameStem, stem);
            });
    }
    return false;
}

// The text after the place's region ("廣東汕頭" or "廣東 汕頭" → "汕頭"); empty when it does not
// begin with the region.
std::u16string_view AfterRegion(const Place& place, std::u16string_view text) noexcept
{
    if (!StartsWith(text, place.region)) return {};
    std::u16string_view rest = text.substr(place.region.size());
    if (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\u3000')) rest.remove_prefix(1);
    return rest;
}

// The one place the test holds for; `several` when it holds for more than one.
struct Lookup {
    const Place* place = nullptr;
    bool several = false;
};

template <class Test>
Lookup OnePlace(Test test) noexcept
{
    Lookup lookup;
    for (const Place& place : AllPlaces()) {
        if (!test(place)) continue;
        if (lookup.place != nullptr) return {nullptr, true};
        lookup.place = &place;
    }
    return lookup;
}

// The groups of a search, best first.
enum class MatchGroup { NameStart, NameHolds, Region, English, None };

MatchGroup GroupOf(const Place& place, std::u16string_view part) noexcept
{
    if (AnyName(place, [&](std::u16string_view name) { return StartsWith(name, part); })) return MatchGroup::NameStart;
    if (AnyName(place, [&](std::u16string_view name) { return Holds(name, part); })) return MatchGroup::NameHolds;
    if (Holds(place.region, part)) return MatchGroup::Region;
    if (EnglishStartsWith(place.englishName, part)) return MatchGroup::English;
    return MatchGroup::None;
}

}  // namespace

const Place* FindPlace(std::u16string_view text) noexcept
{
    if (text.empty()) return nullptr;
    constexpr std::array kMatches{NameMatch::Exact, NameMatch::TextStem, NameMatch::NameStem};
    for (const NameMatch how : kMatches) {
        const Lookup lookup = OnePlace([&](const Place& place) { return Names(place, text, how); });
        if (lookup.several) return nullptr;
        if (lookup.place != nullptr) return lookup.place;
    }
    for (const NameMatch how : kMatches) {
        const Lookup lookup = OnePlace([&](const Place& place) {
            const std::u16string_view rest = AfterRegion(place, text);
            return !rest.empty() && Names(place, rest, how);
        });
        if (lookup.several) return nullptr;
        if (lookup.place != nullptr) return lookup.place;
    }
    const Lookup english = OnePlace([&](const Place& place) { return SameEnglish(place.englishName, text); });
    return english.place;  // nullptr as well when several places share the name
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
