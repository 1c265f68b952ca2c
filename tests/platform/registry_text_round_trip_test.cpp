// Texts that once changed their meaning when written again (found by fuzz/registry_text_fuzz.cpp):
// parsing, formatting and parsing again must give the same document.

#include <gtest/gtest.h>

#include <string>

#include "platform/registry_text.h"

namespace twf {
namespace {

const RegistryEntry* Find(const RegistryDocument& doc, std::string_view name)
{
    for (const auto& section : doc.sections)
        for (const auto& entry : section.entries)
            if (entry.name == name) return &entry;
    return nullptr;
}

TEST(RegistryTextRoundTrip, FormattedTextParsesToTheSameDocument)
{
    const std::string header = std::string(kRegistryHeader) + "\n\n[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n";
    std::string blankLed = "\"N\"=hex(1):41,00";
    for (int i = 0; i < 40; ++i) blankLed += ", 42,00";
    struct Case {
        const char* what;
        std::string text;
        const char* name;  // a value to look at
        const char* data;  // its data after the round trip
    } cases[] = {
        {"a repeated value ends the file with a continuation",
         header + "\"A\"=hex:01\n\"ZYear\"=dword:000007c1\n\"A\"=hex:02,\\", "ZYear", "dword:000007c1"},
        {"a continuation into nothing is dropped", header + "\"A\"=hex:02,03 \\\\", "A", "hex:02,03"},
        {"pieces that begin with a blank stay on their line", header + blankLed + "\n", "N", nullptr},
        {"a carriage return before a continuation is the end of its line",
         std::string(kRegistryHeader) + "\n[r]\n\"\"=hex\r\\\n\n", "", "hex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = ParseRegistryText(c.text);
        ASSERT_TRUE(doc);
        const auto again = ParseRegistryText(FormatRegistryText(*doc));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->sections.size(), doc->sections.size());
        for (std::size_t s = 0; s < doc->sections.size(); ++s) {
            ASSERT_EQ(again->sections[s].entries.size(), doc->sections[s].entries.size());
            for (std::size_t e = 0; e < doc->sections[s].entries.size(); ++e) {
                EXPECT_EQ(again->sections[s].entries[e].name, doc->sections[s].entries[e].name);
                EXPECT_EQ(again->sections[s].entries[e].data, doc->sections[s].entries[e].data);
            }
        }
        const RegistryEntry* entry = Find(*again, c.name);
        ASSERT_NE(entry, nullptr);
        if (c.data) {
            EXPECT_EQ(entry->data, c.data);
        }
    }
}

}  // namespace
}  // namespace twf
