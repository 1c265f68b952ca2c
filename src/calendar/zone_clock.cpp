#include "calendar/zone_clock.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "calendar/day_numbers.h"
#include "calendar/zone_file.h"
#include "calendar/zone_source.h"
#include "calendar/zone_table.h"
#include "model/birth_place.h"

namespace twf {
namespace {

constexpr std::string_view kDefaultZoneFolder = "/usr/share/zoneinfo";
constexpr std::string_view kSourceFileName = "tzdata.zi";
constexpr std::size_t kMaxSourceBytes = 8 << 20;

// The folder of the database: $TZDIR, as the C library reads it, else the system's.
std::string_view ZoneFolder() noexcept
{
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? std::string_view(folder) : kDefaultZoneFolder;
}

// A zone name as the database spells them ("Asia/Taipei", "Etc/GMT-8", "America/Port-au-Prince"):
// parts of letters, digits, '_', '+' and '-' between single slashes, so that no name reaches
// outside the folder or names one of its other files.
bool IsZoneName(std::string_view name) noexcept
{
    if (name.empty() || name.size() > TimeZoneName::capacity || name.front() == '/' || name.back() == '/') return false;
    char before = '/';
    for (const char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && c != '_' && c != '+' && c != '-' && c != '/') return false;
        if (c == '/' && before == '/') return false;
        before = c;
    }
    return true;
}

// The whole of a file, up to `limit` bytes; nothing when it cannot be read or is longer.
std::optional<std::string> ReadWhole(const std::string& path, std::size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string data;
    std::array<char, 4096> chunk{};
    while (file) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        data.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (data.size() > limit) return std::nullopt;
    }
    if (file.bad()) return std::nullopt;
    return data;
}

// The source text of a folder, read once.
struct SourceText {
    std::string folder;
    std::optional<std::string> text;  // nothing: no source there, or it cannot be read
};

struct LoadedZone {
    ZoneStatus status = ZoneStatus::Unknown;
    ZoneTable table;
    std::optional<int32_t> presentStandardOffsetSeconds;  // the source's last line
};

struct CachedZone {
    TimeZoneName name{};
    std::string folder;
    std::shared_ptr<const LoadedZone> zone;
};

constexpr int kZoneCacheSize = 16;
constexpr int kSourceCacheSize = 4;

class ZoneCache {
public:
    // The entry comes back shared, so that a later lookup may reuse its slot while it is read.
    std::shared_ptr<const LoadedZone> Find(std::string_view name) noexcept
    {
        if (!IsZoneName(name)) return nullptr;
        const std::string_view folder = ZoneFolder();
        const std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < used_; ++i) {
            const CachedZone& entry = entries_[static_cast<std::size_t>(i)];
            if (entry.name.view() == name && entry.folder == folder) return entry.zone;
        }
        try {
            std::shared_ptr<const LoadedZone> zone = Load(folder, name);
            // A full cache starts over from its oldest entry.
            CachedZone& slot = entries_[static_cast<std::size_t>(next_)];
            slot.name.assign(name);
            slot.folder.assign(folder);
            slot.zone = zone;
            next_ = (next_ + 1) % kZoneCacheSize;
            if (used_ < kZoneCacheSize) ++used_;
            return zone;
        } catch (...) {
            return nullptr;  // no memory to read the zone
        }
    }

private:
    const std::optional<std::string>& Source(std::string_view folder)
    {
        for (int i = 0; i < sourcesUsed_; ++i)
            if (sources_[static_cast<std::size_t>(i)].folder == folder)
                return sources_[static_cast<std::size_t>(i)].text;
        SourceText& slot = sources_[static_cast<std::size_t>(nextSource_)];
        slot.folder.assign(folder);
        slot.text = ReadWhole(std::string(folder).append("/").append(kSourceFileName), kMaxSourceBytes);
        nextSource_ = (nextSource_ + 1) % kSourceCacheSize;
        if (sourcesUsed_ < kSourceCacheSize) ++sourcesUsed_;
        return slot.text;
    }

    std::shared_ptr<const LoadedZone> Load(std::string_view folder, std::string_view name)
    {
        auto zone = std::make_shared<LoadedZone>();
        const std::string path = std::string(folder).append("/").append(name);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (status.type() == std::filesystem::file_type::not_found) return zone;  // Unknown
        if (status.type() != std::filesystem::file_type::regular && status.type() != std::filesystem::file_type::none)
            return zone;  // a folder of zones, or something else that is no zone
        const std::optional<std::string>& source = Source(folder);
        std::optional<std::vector<ZoneSourceLine>> lines;
        if (source) lines = FindZoneSource(*source, name);
        if (lines && !lines->empty()) zone->presentStandardOffsetSeconds = lines->back().standardOffsetSeconds;
        zone->status = ZoneStatus::Unreadable;
        const std::optional<std::string> bytes = ReadWhole(path, kMaxZoneFileBytes);
        if (!bytes) return zone;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
        const ZoneFileReading file = ReadZoneFile(std::span<const unsigned char>(data, bytes->size()));
        if (file.status != ZoneFileStatus::Ok) return zone;
        zone->table = BuildZoneTable(file.data, lines ? &*lines : nullptr);
        if (zone->table.periods.empty()) return zone;
        zone->status = ZoneStatus::Read;
        return zone;
    }

    std::mutex mutex_;
    std::array<CachedZone, kZoneCacheSize> entries_{};
    int used_ = 0;
    int next_ = 0;
    std::array<SourceText, kSourceCacheSize> sources_{};
    int sourcesUsed_ = 0;
    int nextSource_ = 0;
};

ZoneCache& Zones() noexcept
{
    static ZoneCache cache;
    return cache;
}

bool FieldsInRange(const SystemTime& t) noexcept
{
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.hour <= 23 && t.minute <= 59;
}

// The local clock time as seconds since 1970-01-01 00:00 of that clock.
int64_t LocalSecondsOf(const SystemTime& t) noexcept
{
    const int64_t days = DateToDayNumber(t.year, t.month, t.day) - DateToDayNumber(1970, 1, 1);
    return days * 86400 + t.hour * 3600 + t.minute * 60;
}

}  // namespace

ZoneStatus LookUpZone(std::string_view zone) noexcept
{
    const std::shared_ptr<const LoadedZone> found = Zones().Find(zone);
    return found ? found->status : ZoneStatus::Unknown;
}

bool IsKnownTimeZone(std::string_view zone) noexcept { return LookUpZone(zone) != ZoneStatus::Unknown; }

ZoneClockReading ReadZoneClock(std::string_view zoneName, const SystemTime& local) noexcept
{
    ZoneClockReading reading;
    if (!FieldsInRange(local)) return reading;
    const std::shared_ptr<const LoadedZone> zone = Zones().Find(zoneName);
    if (!zone) return reading;
    reading.status = zone->status;
    if (zone->status == ZoneStatus::Unreadable)
        reading.presentStandardOffsetSeconds = zone->presentStandardOffsetSeconds;
    if (zone->status != ZoneStatus::Read) return reading;
    const ZoneTableReading at = ReadZoneTableAtLocal(zone->table, LocalSecondsOf(local));
    if (at.period == nullptr) {
        reading.status = ZoneStatus::Unreadable;
        return reading;
    }
    ZoneClock& clock = reading.clock;
    clock.utcOffsetSeconds = at.period->utcOffsetSeconds;
    clock.daylightSaving = at.period->saveSeconds > 0;
    clock.standardOffsetSeconds = at.period->utcOffsetSeconds - (clock.daylightSaving ? at.period->saveSeconds : 0);
    clock.ambiguity = at.ambiguity;
    return reading;
}

std::optional<ZoneClock> ZoneClockAtLocal(std::string_view zone, const SystemTime& local) noexcept
{
    const ZoneClockReading reading = ReadZoneClock(zone, local);
    if (reading.status != ZoneStatus::Read) return std::nullopt;
    return reading.clock;
}

}  // namespace twf
