#include "model/simplified_text.h"

#include <algorithm>

#include "model/simplified_tables.h"

namespace twf {
namespace {

// The longest reviewed phrase that starts at text[i], or nothing.
const SimplifiedPair* PhraseAt(std::u16string_view text, std::size_t i) noexcept
{
    const std::u16string_view rest = text.substr(i);
    const auto first = std::lower_bound(
        SimplifiedPhrases.begin(), SimplifiedPhrases.end(), rest.substr(0, 1),
        [](const SimplifiedPair& p, std::u16string_view key) { return p.traditional.substr(0, 1) < key; });
    const SimplifiedPair* best = nullptr;
    for (auto p = first; p != SimplifiedPhrases.end() && p->traditional.front() == rest.front(); ++p)
        if (rest.starts_with(p->traditional) && (!best || p->traditional.size() > best->traditional.size())) best = &*p;
    return best;
}

}  // namespace

char16_t SimplifiedCharacter(char16_t c) noexcept
{
    const auto found =
        std::lower_bound(SimplifiedCharacters.begin(), SimplifiedCharacters.end(), c,
                         [](const SimplifiedCharacterPair& p, char16_t key) { return p.traditional < key; });
    return found != SimplifiedCharacters.end() && found->traditional == c ? found->simplified : c;
}

std::optional<std::u16string_view> FindSimplifiedText(std::u16string_view traditional) noexcept
{
    const auto found =
        std::lower_bound(SimplifiedTexts.begin(), SimplifiedTexts.end(), traditional,
                         [](const SimplifiedPair& p, std::u16string_view key) { return p.traditional < key; });
    if (found == SimplifiedTexts.end() || found->traditional != traditional) return std::nullopt;
    return found->simplified;
}

std::u16string_view FixedTextIn(std::u16string_view traditional, DisplayScript script) noexcept
{
    if (script != DisplayScript::Simplified) return traditional;
    return FindSimplifiedText(traditional).value_or(traditional);
}

// The generator checks that the phrases and the characters give every fixed text exactly its
// reviewed form, so a text is converted the same way whether it is fixed or composed.
std::size_t SimplifyText(std::u16string_view text, std::span<char16_t> out) noexcept
{
    const std::size_t n = std::min(text.size(), out.size());
    std::size_t i = 0;
    while (i < n) {
        if (const SimplifiedPair* phrase = PhraseAt(text, i)) {
            const std::size_t take = std::min(phrase->simplified.size(), n - i);
            std::copy_n(phrase->simplified.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(i));
            i += take;
            continue;
        }
        out[i] = SimplifiedCharacter(text[i]);
        ++i;
    }
    return n;
}

bool ContainsInEitherScript(std::u16string_view text, std::u16string_view part) noexcept
{
    if (part.size() > text.size()) return false;
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
        std::size_t k = 0;
        while (k < part.size() && SimplifiedCharacter(text[start + k]) == SimplifiedCharacter(part[k])) ++k;
        if (k == part.size()) return true;
    }
    return false;
}

}  // namespace twf
