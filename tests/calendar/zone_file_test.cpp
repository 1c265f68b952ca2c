#include "calendar/zone_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/zone_folder.h"

namespace twf {
namespace {

using Bytes = std::vector<unsigned char>;

uint32_t BigEndian(const Bytes& b, std::size_t at)
{
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Offsets into a version 2+ file: its second header, and the parts of the 64-bit data after it.
struct Layout {
    std::size_t header = 0, times = 0, indices = 0, types = 0, names = 0, end = 0;
    uint32_t timeCount = 0, typeCount = 0;
};

Layout LayoutOf(const Bytes& b)
{
    Layout l;
    l.header = 44 + BigEndian(b, 32) * 5 + BigEndian(b, 36) * 6 + BigEndian(b, 40) + BigEndian(b, 28) * 8 +
               BigEndian(b, 24) + BigEndian(b, 20);
    l.timeCount = BigEndian(b, l.header + 32);
    l.typeCount = BigEndian(b, l.header + 36);
    l.times = l.header + 44;
    l.indices = l.times + 8 * l.timeCount;
    l.types = l.indices + l.timeCount;
    l.names = l.types + 6 * l.typeCount;
    l.end = l.names + BigEndian(b, l.header + 40) + BigEndian(b, l.header + 28) * 12 + BigEndian(b, l.header + 24) +
            BigEndian(b, l.header + 20);
    return l;
}

TEST(ZoneFile, ReadsARealFileWhole)
{
    const Bytes bytes = test::SystemZoneBytes("Asia/Taipei");
    const ZoneFileReading file = ReadZoneFile(bytes);
    ASSERT_EQ(file.status, ZoneFileStatus::Ok);
    EXPECT_EQ(file.data.transitions.size(), LayoutOf(bytes).timeCount);
    EXPECT_EQ(file.data.footer, "CST-8");
    EXPECT_EQ(file.data.types[file.data.typeOf.back()].utcOffsetSeconds, 8 * 3600);
}

TEST(ZoneFile, RefusesEveryCutShorterThanTheWhole)
{
    const Bytes whole = test::SystemZoneBytes("Europe/London");
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_NE(ReadZoneFile(std::span(whole).first(size)).status, ZoneFileStatus::Ok) << size;
}

TEST(ZoneFile, RefusesEachKindOfDamage)
{
    const Bytes good = test::SystemZoneBytes("Europe/London");
    const Layout l = LayoutOf(good);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        ZoneFileStatus status;
    };
    using enum ZoneFileStatus;
    const Case cases[] = {
        {"not TZif", [](Bytes& b) { b[0] = 'X'; }, NotZoneFile},
        {"unknown version", [](Bytes& b) { b[4] = '9'; }, NotZoneFile},
        {"versions differ", [&](Bytes& b) { b[l.header + 4] = '3'; }, NotZoneFile},
        {"no types", [&](Bytes& b) { b[l.header + 36] = b[l.header + 37] = b[l.header + 38] = b[l.header + 39] = 0; },
         BadCounts},
        {"flags not one per type", [&](Bytes& b) { ++b[l.header + 23]; }, BadCounts},
        {"a huge count", [&](Bytes& b) { b[l.header + 32] = 0x7f; }, Truncated},
        {"times not ascending", [&](Bytes& b) { b[l.times + 8] = 0x80; }, BadTransitions},
        {"type index past the types", [&](Bytes& b) { b[l.indices] = static_cast<unsigned char>(l.typeCount); },
         BadTransitions},
        {"offset beyond a day", [&](Bytes& b) { b[l.types] = 0x7f; }, BadTypes},
        {"flag of 2", [&](Bytes& b) { b[l.types + 4] = 2; }, BadTypes},
        {"name past the names", [&](Bytes& b) { b[l.types + 5] = 0xff; }, BadTypes},
        {"footer without its line feed", [&](Bytes& b) { b[l.end] = ' '; }, BadFooter},
        {"footer not a rule", [&](Bytes& b) { b[l.end + 1] = '#'; }, BadFooter},
        {"footer not ASCII", [&](Bytes& b) { b[l.end + 1] = 0xe6; }, BadFooter},
        {"bytes after the footer", [](Bytes& b) { b.push_back('x'); }, TrailingBytes},
        {"far too long", [](Bytes& b) { b.resize(kMaxZoneFileBytes + 1); }, TooLarge},
    };
    ASSERT_EQ(ReadZoneFile(good).status, Ok);
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        EXPECT_EQ(ReadZoneFile(bytes).status, c.status) << c.what;
    }
}

TEST(ZoneFile, ReadsAVersionOneFileFromItsOwnData)
{
    // London's 32-bit block alone, marked version 1: no footer.
    Bytes bytes = test::SystemZoneBytes("Europe/London");
    bytes.resize(LayoutOf(bytes).header);
    bytes[4] = 0;
    const ZoneFileReading file = ReadZoneFile(bytes);
    ASSERT_EQ(file.status, ZoneFileStatus::Ok);
    EXPECT_TRUE(file.data.footer.empty());
    EXPECT_EQ(file.data.transitions.size(), BigEndian(bytes, 32));
}

}  // namespace
}  // namespace twf
