#pragma once
// The registry of the handheld, kept in one file in the registry-export text format:
// $XDG_CONFIG_HOME/tarnwickfold/registry.reg (~/.config when XDG_CONFIG_HOME is unset, empty or
// relative). Keys live under HKEY_LOCAL_MACHINE. A key reads the whole file when it is opened and
// writes it back, atomically, when it is closed after a change; keys and values it does not know
// are kept. What of a damaged file can be read is read, line by line; an unreadable or unwritable
// file makes every read miss and every write do nothing. Before a file that could not be read
// whole is written again, the old one is kept beside it as <file>.damaged (the newest one kept).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_text.h"

namespace twf {

// Where the registry file lives; none when neither XDG_CONFIG_HOME nor HOME gives a folder.
std::optional<std::filesystem::path> RegistryFilePath();

// Writes the text to the file through a temporary file in the same folder (flushed to disk, then
// renamed over the old file), creating the folder when needed. Returns whether it was written.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text) noexcept;

// A stored string of more than this many UTF-16 units does not fit the 224-byte read buffer of
// the handheld (111 characters and the terminating null) and reads as missing.
inline constexpr std::size_t kRegistryStringCapacity = 111;

// A registry file larger than this is not read at all.
inline constexpr std::size_t kMaxRegistryFileSize = 16u << 20;

// Where the copy of a damaged file is kept before the file is written again.
std::filesystem::path DamagedRegistryCopyPath(const std::filesystem::path& file);

// How the file read when a key was opened.
struct RegistryFileCondition {
    bool exists = false;
    bool tooLarge = false;       // larger than kMaxRegistryFileSize: nothing was read
    bool headerMissing = false;  // see RegistryReading
    bool notText = false;
    int skippedLines = 0;
    int firstSkippedLine = 0;  // 1-based; 0 when none

    bool Whole() const { return !tooLarge && !headerMissing && !notText && skippedLines == 0; }
};

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { Close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens the key HKEY_LOCAL_MACHINE\<path> of the registry file, creating it when it does not
    // exist. `file` defaults to RegistryFilePath(). Fails only when the file exists but cannot be
    // read, or when there is no place for it; a failed key reads nothing and writes nothing.
    bool CreateOrOpen(std::string_view path);
    bool CreateOrOpen(std::string_view path, const std::filesystem::path& file);
    // Opens the key for reading only: a key missing from the file reads as empty, nothing is
    // ever written, and the Set operations fail.
    bool OpenForReading(std::string_view path);
    bool OpenForReading(std::string_view path, const std::filesystem::path& file);
    bool IsOpen() const { return open_; }

    // The registry file and how it read; the names of the values asked for that were there but
    // could not be read as what was asked (a damaged or a foreign value), each once.
    const std::filesystem::path& File() const { return file_; }
    const RegistryFileCondition& FileCondition() const { return condition_; }
    const std::vector<std::string>& UnreadableValues() const { return unreadable_; }

    // Values by name (compared without regard to ASCII case). A value of another type, a
    // malformed one or a string that does not fit the read buffer reads as missing.
    std::optional<uint32_t> QueryDword(std::string_view name) const;
    std::optional<std::u16string> QueryString(std::string_view name) const;
    bool SetDword(std::string_view name, uint32_t value);
    bool SetString(std::string_view name, std::u16string_view value);

    // Writes the file when the key was created or a value changed, then closes the key; a file
    // that did not read whole, or a value that could not be read and is now replaced, is first
    // kept as DamagedRegistryCopyPath(file) (and nothing is written when that fails). Returns
    // false only when a needed write failed.
    bool Close() noexcept;

private:
    bool Open(std::string_view path, const std::filesystem::path& file, bool writable);
    RegistrySection* Section();
    const RegistrySection* Section() const;
    void Set(std::string_view name, std::string rawValue, bool (*readable)(std::string_view data));
    void NoteUnreadable(std::string_view name) const;

    bool open_ = false;
    bool writable_ = false;
    bool changed_ = false;
    bool replacedUnreadable_ = false;  // a value that could not be read was replaced
    RegistryFileCondition condition_;
    mutable std::vector<std::string> unreadable_;
    std::filesystem::path file_;
    std::string keyName_;  // HKEY_LOCAL_MACHINE\<path>
    RegistryDocument document_;
};

}  // namespace twf
