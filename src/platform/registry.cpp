#include "platform/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace twf {
namespace {

constexpr std::string_view kRootKey = "HKEY_LOCAL_MACHINE\\";
// A registry file larger than this is not ours to read: it reads as empty.
constexpr std::size_t kMaxFileSize = 16u << 20;

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& text)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    text.clear();
    char buffer[65536];
    ReadResult result = ReadResult::Ok;
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result = ReadResult::Failed;
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxFileSize) {
            text.clear();  // far too large to be a registry: read as unparseable
            break;
        }
    }
    ::close(fd);
    return result;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsUsableName(std::string_view name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<std::filesystem::path> RegistryFilePath()
{
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::nullopt;
        base = std::filesystem::path(home) / ".config";
    }
    return base / "tarnwickfold" / "registry.reg";
}

bool WriteFileAtomically(const std::filesystem::path& requested, std::string_view text) noexcept
{
    try {
        std::error_code ec;
        // Write through a symbolic link to the file it names, so the link stays.
        std::filesystem::path file = requested;
        if (std::filesystem::is_symlink(file, ec)) {
            const auto target = std::filesystem::canonical(file, ec);
            if (!ec) file = target;
        }
        const std::filesystem::path folder = file.parent_path();
        std::filesystem::create_directories(folder, ec);

        std::string temp = (folder / (file.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        struct stat old {};
        if (::stat(file.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

        bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        // Make the rename itself durable.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool RegistryKey::CreateOrOpen(std::string_view path)
{
    const auto file = RegistryFilePath();
    if (!file) {
        Close();
        return false;
    }
    return CreateOrOpen(path, *file);
}

bool RegistryKey::CreateOrOpen(std::string_view path, const std::filesystem::path& file)
{
    Close();
    std::string text;
    const ReadResult read = ReadWholeFile(file, text);
    if (read == ReadResult::Failed) return false;  // never overwrite a file we could not read

    file_ = file;
    keyName_ = std::string(kRootKey) + std::string(path);
    document_ = {};
    if (read == ReadResult::Ok) {
        if (auto parsed = ParseRegistryText(text)) document_ = std::move(*parsed);
    }
    open_ = true;
    changed_ = false;
    if (!Section()) {
        document_.sections.push_back(RegistrySection{keyName_, {}});
        changed_ = true;
    }
    return true;
}

RegistrySection* RegistryKey::Section()
{
    for (RegistrySection& s : document_.sections)
        if (EqualsIgnoringAsciiCase(s.key, keyName_)) return &s;
    return nullptr;
}

const RegistrySection* RegistryKey::Section() const
{
    for (const RegistrySection& s : document_.sections)
        if (EqualsIgnoringAsciiCase(s.key, keyName_)) return &s;
    return nullptr;
}

namespace {

const RegistryEntry* FindEntry(const RegistrySection* section, std::string_view name)
{
    if (!section) return nullptr;
    for (const RegistryEntry& e : section->entries)
        if (EqualsIgnoringAsciiCase(e.name, name)) return &e;
    return nullptr;
}

}  // namespace

std::optional<uint32_t> RegistryKey::QueryDword(std::string_view name) const
{
    if (!open_) return std::nullopt;
    const RegistryEntry* entry = FindEntry(Section(), name);
    return entry ? ParseDwordData(entry->data) : std::nullopt;
}

std::optional<std::u16string> RegistryKey::QueryString(std::string_view name) const
{
    if (!open_) return std::nullopt;
    const RegistryEntry* entry = FindEntry(Section(), name);
    if (!entry) return std::nullopt;
    auto text = ParseStringData(entry->data);
    if (!text || text->size() > kRegistryStringCapacity) return std::nullopt;
    return text;
}

void RegistryKey::Set(std::string_view name, std::string rawValue)
{
    RegistrySection* section = Section();
    for (RegistryEntry& e : section->entries) {
        if (EqualsIgnoringAsciiCase(e.name, name)) {
            if (e.data != rawValue) {
                e.data = std::move(rawValue);
                changed_ = true;
            }
            return;
        }
    }
    section->entries.push_back(RegistryEntry{std::string(name), std::move(rawValue)});
    changed_ = true;
}

bool RegistryKey::SetDword(std::string_view name, uint32_t value)
{
    if (!open_ || !IsUsableName(name)) return false;
    Set(name, FormatDwordData(value));
    return true;
}

bool RegistryKey::SetString(std::string_view name, std::u16string_view value)
{
    if (!open_ || !IsUsableName(name)) return false;
    Set(name, FormatStringData(value));
    return true;
}

bool RegistryKey::Close() noexcept
{
    if (!open_) return true;
    bool ok = true;
    if (changed_) {
        try {
            ok = WriteFileAtomically(file_, FormatRegistryText(document_));
        } catch (...) {
            ok = false;
        }
    }
    open_ = false;
    changed_ = false;
    document_ = {};
    return ok;
}

}  // namespace twf
