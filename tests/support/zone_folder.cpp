#include "support/zone_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace twf::test {
namespace {

const std::filesystem::path kSystemZones = "/usr/share/zoneinfo";

uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at)
{
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Where the second (64-bit) header of a version 2+ file begins.
std::size_t SecondHeader(const std::vector<unsigned char>& b)
{
    const uint32_t isUt = BigEndian(b, 20), isStd = BigEndian(b, 24), leap = BigEndian(b, 28);
    const uint32_t time = BigEndian(b, 32), type = BigEndian(b, 36), chars = BigEndian(b, 40);
    return 44 + time * 5 + type * 6 + chars + leap * 8 + isStd + isUt;
}

}  // namespace

std::vector<unsigned char> SystemZoneBytes(std::string_view zone)
{
    std::ifstream file(kSystemZones / zone, std::ios::binary);
    if (!file) throw std::runtime_error("no system zone " + std::string(zone));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ZoneFolder::ZoneFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "twf-zones-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    // Readable by a reader without rights of its own, as a zone folder is.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
    if (const char* v = std::getenv("TZDIR")) {
        hadTzdir_ = true;
        oldTzdir_ = v;
    }
    setenv("TZDIR", root_.c_str(), 1);
}

ZoneFolder::~ZoneFolder()
{
    if (hadTzdir_)
        setenv("TZDIR", oldTzdir_.c_str(), 1);
    else
        unsetenv("TZDIR");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void ZoneFolder::Write(std::string_view name, const std::vector<unsigned char>& bytes)
{
    const std::filesystem::path path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    for (std::filesystem::path p = path.parent_path(); p != root_; p = p.parent_path())
        std::filesystem::permissions(p, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void ZoneFolder::Copy(std::string_view name, std::string_view as)
{
    Write(as.empty() ? name : as, SystemZoneBytes(name));
}

void ZoneFolder::CopyDamaged(std::string_view zone, ZoneDamage damage)
{
    std::vector<unsigned char> bytes = SystemZoneBytes(zone);
    switch (damage) {
        case ZoneDamage::RandomBytes: {
            std::mt19937 random(20250824);
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
            break;
        }
        case ZoneDamage::Truncated:
            bytes.resize(SecondHeader(bytes) + 44 + 20);
            break;
        case ZoneDamage::CountChanged:
            ++bytes[SecondHeader(bytes) + 35];  // the low byte of the transition count
            break;
        case ZoneDamage::Unreadable:
            break;
    }
    Write(zone, bytes);
    if (damage == ZoneDamage::Unreadable) std::filesystem::permissions(root_ / zone, std::filesystem::perms::none);
}

}  // namespace twf::test
