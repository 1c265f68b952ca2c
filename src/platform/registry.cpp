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

enum class ReadResult { Ok, TooLarge, Missing, Failed };

// The whole file, up to `limit` bytes; a larger one gives TooLarge and no text.
ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& text, std::size_t limit = kMaxRegistryFileSize)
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
        if (text.size() > limit) {
            text.clear();  // far too large to be a registry: not read
            result = ReadResult::TooLarge;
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

// Symbolic links are written through, so the link stays: the file they name.
std::filesystem::path ResolvedFile(const std::filesystem::path& requested)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(requested, ec)) {
        const auto target = std::filesystem::canonical(requested, ec);
        if (!ec) return target;
    }
    return requested;
}

// Keeps the file as it is now under DamagedRegistryCopyPath, replacing an older copy: a second
// name for the same file where the file system allows it, else a copy of its bytes.
bool KeepDamagedCopy(const std::filesystem::path& requested) noexcept
{
    try {
        const std::filesystem::path file = ResolvedFile(requested);
        const std::filesystem::path copy = DamagedRegistryCopyPath(file);
        std::string temp = copy.string() + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(temp.c_str());
        if (::link(file.c_str(), temp.c_str()) == 0) {
            if (::rename(temp.c_str(), copy.c_str()) == 0) return true;
            ::unlink(temp.c_str());
            return false;
        }
        std::string bytes;
        return ReadWholeFile(file, bytes, std::string::npos) == ReadResult::Ok && WriteFileAtomically(copy, bytes);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::filesystem::path DamagedRegistryCopyPath(const std::filesystem::path& file) { return file.string() + ".damaged"; }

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
        const std::filesystem::path file = ResolvedFile(requested);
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

namespace {

std::optional<std::filesystem::path> DefaultFile() { return RegistryFilePath(); }

}  // namespace

bool RegistryKey::CreateOrOpen(std::string_view path)
{
    const auto file = DefaultFile();
    if (!file) {
        Close();
        return false;
    }
    return Open(path, *file, true);
}

bool RegistryKey::CreateOrOpen(std::string_view path, const std::filesystem::path& file)
{
    return Open(path, file, true);
}

bool RegistryKey::OpenForReading(std::string_view path)
{
    const auto file = DefaultFile();
    if (!file) {
        Close();
        return false;
    }
    return Open(path, *file, false);
}

bool RegistryKey::OpenForReading(std::string_view path, const std::filesystem::path& file)
{
    return Open(path, file, false);
}

bool RegistryKey::Open(std::string_view path, const std::filesystem::path& file, bool writable)
{
    Close();
    condition_ = {};
    unreadable_.clear();
    file_ = file;
    std::string text;
    const ReadResult read = ReadWholeFile(file, text);
    if (read == ReadResult::Failed) return false;  // never overwrite a file we could not read

    keyName_ = std::string(kRootKey) + std::string(path);
    document_ = {};
    condition_.exists = read != ReadResult::Missing;
    condition_.tooLarge = read == ReadResult::TooLarge;
    if (read == ReadResult::Ok) {
        RegistryReading reading = ReadRegistryText(text);
        condition_.headerMissing = reading.headerMissing;
        condition_.notText = reading.notText;
        condition_.skippedLines = reading.skippedLines;
        condition_.firstSkippedLine = reading.firstSkippedLine;
        document_ = std::move(reading.document);
    }
    open_ = true;
    writable_ = writable;
    changed_ = false;
    replacedUnreadable_ = false;
    if (!Section() && writable) {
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

void RegistryKey::NoteUnreadable(std::string_view name) const
{
    for (const std::string& known : unreadable_)
        if (EqualsIgnoringAsciiCase(known, name)) return;
    unreadable_.emplace_back(name);
}

std::optional<uint32_t> RegistryKey::QueryDword(std::string_view name) const
{
    if (!open_) return std::nullopt;
    const RegistryEntry* entry = FindEntry(Section(), name);
    if (!entry) return std::nullopt;
    auto value = ParseDwordData(entry->data);
    if (!value) NoteUnreadable(name);
    return value;
}

std::optional<std::u16string> RegistryKey::QueryString(std::string_view name) const
{
    if (!open_) return std::nullopt;
    const RegistryEntry* entry = FindEntry(Section(), name);
    if (!entry) return std::nullopt;
    auto text = ParseStringData(entry->data);
    if (!text) NoteUnreadable(name);
    // A string that does not fit the read buffer is whole, but the program reads it as missing.
    if (!text || text->size() > kRegistryStringCapacity) return std::nullopt;
    return text;
}

void RegistryKey::Set(std::string_view name, std::string rawValue, bool (*readable)(std::string_view data))
{
    RegistrySection* section = Section();
    for (RegistryEntry& e : section->entries) {
        if (EqualsIgnoringAsciiCase(e.name, name)) {
            if (e.data != rawValue) {
                if (!readable(e.data)) replacedUnreadable_ = true;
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
    if (!open_ || !writable_ || !IsUsableName(name)) return false;
    Set(name, FormatDwordData(value), [](std::string_view data) { return ParseDwordData(data).has_value(); });
    return true;
}

bool RegistryKey::SetString(std::string_view name, std::u16string_view value)
{
    if (!open_ || !writable_ || !IsUsableName(name)) return false;
    Set(name, FormatStringData(value), [](std::string_view data) { return ParseStringData(data).has_value(); });
    return true;
}

bool RegistryKey::Close() noexcept
{
    if (!open_) return true;
    bool ok = true;
    if (changed_ && writable_) {
        try {
            // What could not be read is kept before the file is written without it.
            const bool losesSomething = condition_.exists && (!condition_.Whole() || replacedUnreadable_);
            ok = (!losesSomething || KeepDamagedCopy(file_)) &&
                 WriteFileAtomically(file_, FormatRegistryText(document_));
        } catch (...) {
            ok = false;
        }
    }
    open_ = false;
    writable_ = false;
    changed_ = false;
    replacedUnreadable_ = false;
    document_ = {};
    return ok;
}

}  // namespace twf
