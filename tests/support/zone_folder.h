#pragma once
// A time-zone folder of the test's own, pointed at by TZDIR for the life of the object: zone files
// copied from the system's database, and damaged copies of them, so that tests read damaged zones
// without touching the real ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace twf::test {

// Ways a copied zone file is damaged.
enum class ZoneDamage {
    RandomBytes,   // replaced by as many random bytes (a fixed seed)
    Truncated,     // cut in the middle of its 64-bit data
    CountChanged,  // the second header's transition count one higher
    Unreadable,    // mode 000: only a reader without the superuser's rights is refused
};

class ZoneFolder {
public:
    ZoneFolder();
    ~ZoneFolder();
    ZoneFolder(const ZoneFolder&) = delete;
    ZoneFolder& operator=(const ZoneFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Copies the system's file `name` (a zone, or "tzdata.zi") into the folder under `as`.
    void Copy(std::string_view name, std::string_view as = {});
    // Copies the zone and damages the copy.
    void CopyDamaged(std::string_view zone, ZoneDamage damage);
    void Write(std::string_view name, const std::vector<unsigned char>& bytes);

private:
    std::filesystem::path root_;
    std::string oldTzdir_;
    bool hadTzdir_ = false;
};

// The bytes of a zone file of the system's database.
std::vector<unsigned char> SystemZoneBytes(std::string_view zone);

}  // namespace twf::test
