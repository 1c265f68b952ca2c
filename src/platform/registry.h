#pragma once
// The registry of the handheld, kept in one file in the registry-export text format:
// $XDG_CONFIG_HOME/tarnwickfold/registry.reg (~/.config when XDG_CONFIG_HOME is unset, empty or
// relative). Keys live under HKEY_LOCAL_MACHINE. A key reads the whole file when it is opened and
// writes it back, atomically, when it is closed after a change; keys and values it does not know
// are kept. A file that cannot be parsed reads as empty; an unreadable or unwritable file makes
// every read miss and every write do nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
    bool IsOpen() const { return open_; }

    // Values by name (compared without regard to ASCII case). A value of another type, a
    // malformed one or a string that does not fit the read buffer reads as missing.
    std::optional<uint32_t> QueryDword(std::string_view name) const;
    std::optional<std::u16string> QueryString(std::string_view name) const;
    bool SetDword(std::string_view name, uint32_t value);
    bool SetString(std::string_view name, std::u16string_view value);

    // Writes the file when the key was created or a value changed, then closes the key. Returns
    // false only when a needed write failed.
    bool Close() noexcept;

private:
    RegistrySection* Section();
    const RegistrySection* Section() const;
    void Set(std::string_view name, std::string rawValue);

    bool open_ = false;
    bool changed_ = false;
    std::filesystem::path file_;
    std::string keyName_;  // HKEY_LOCAL_MACHINE\<path>
    RegistryDocument document_;
};

}  // namespace twf
