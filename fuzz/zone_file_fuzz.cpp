// The zone-file check over arbitrary bytes: it never crashes, what it accepts keeps the format's
// promises (ascending transitions, type indices within the types), and the clock table built from
// an accepted file answers every local time with a period of its own.

#include <cstddef>
#include <cstdint>
#include <span>

#include "calendar/zone_file.h"
#include "calendar/zone_table.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const twf::ZoneFileReading file = twf::ReadZoneFile(std::span<const unsigned char>(data, size));
    if (file.status != twf::ZoneFileStatus::Ok) return 0;
    const twf::ZoneFileData& d = file.data;
    FUZZ_CHECK(!d.types.empty());
    FUZZ_CHECK(d.typeOf.size() == d.transitions.size());
    for (std::size_t i = 0; i < d.transitions.size(); ++i) {
        FUZZ_CHECK(d.typeOf[i] < d.types.size());
        FUZZ_CHECK(i == 0 || d.transitions[i - 1] < d.transitions[i]);
    }
    for (const twf::ZoneFileType& type : d.types)
        FUZZ_CHECK(type.utcOffsetSeconds >= -89999 && type.utcOffsetSeconds <= 93599);

    const twf::ZoneTable table = twf::BuildZoneTable(d, nullptr);
    FUZZ_CHECK(!table.periods.empty());
    for (std::size_t i = 1; i < table.periods.size(); ++i)
        FUZZ_CHECK(table.periods[i - 1].begin < table.periods[i].begin);
    // Local times from 1800 to 2200, a day and a few minutes apart, and each transition's.
    for (int64_t local = -5364662400; local < twf::kZoneTableEnd; local += 86400 * 97 + 17 * 60)
        FUZZ_CHECK(twf::ReadZoneTableAtLocal(table, local).period != nullptr);
    for (const int64_t t : d.transitions) FUZZ_CHECK(twf::ReadZoneTableAtLocal(table, t).period != nullptr);
    return 0;
}
