// The registry file reader over arbitrary bytes: it never crashes, what it reads (whole or not)
// formats back to a text that reads whole to the same document, and every value's data reads
// back as itself once formatted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/registry_text.h"

namespace {

bool SameDocument(const twf::RegistryDocument& a, const twf::RegistryDocument& b)
{
    if (a.sections.size() != b.sections.size()) return false;
    for (std::size_t s = 0; s < a.sections.size(); ++s) {
        const auto& x = a.sections[s];
        const auto& y = b.sections[s];
        if (x.key != y.key || x.entries.size() != y.entries.size()) return false;
        for (std::size_t e = 0; e < x.entries.size(); ++e)
            if (x.entries[e].name != y.entries[e].name || x.entries[e].data != y.entries[e].data) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const twf::RegistryReading reading = twf::ReadRegistryText(text);
    const twf::RegistryDocument* document = &reading.document;
    // A file that reads whole is the document the strict reader gives.
    const auto strict = twf::ParseRegistryText(text);
    FUZZ_CHECK(strict.has_value() == reading.Whole());
    if (strict) FUZZ_CHECK(SameDocument(*strict, *document));

    const std::string formatted = twf::FormatRegistryText(*document);
    const auto again = twf::ParseRegistryText(formatted);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(SameDocument(*document, *again));
    FUZZ_CHECK(twf::FormatRegistryText(*again) == formatted);

    for (const auto& section : document->sections) {
        for (const auto& entry : section.entries) {
            if (const auto dword = twf::ParseDwordData(entry.data)) {
                FUZZ_CHECK(twf::ParseDwordData(twf::FormatDwordData(*dword)) == dword);
            }
            if (const auto string = twf::ParseStringData(entry.data)) {
                FUZZ_CHECK(twf::ParseStringData(twf::FormatStringData(*string)) == string);
            }
        }
    }
    return 0;
}
