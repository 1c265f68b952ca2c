#pragma once
// What loading the settings could not read from the registry file, and the one notice that says
// so: a line on stderr for the command line, a message for the window. Everything that could be
// read was used; the rest took its default.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace twf {

struct SettingsLoadReport {
    std::filesystem::path file;  // the registry file; empty when there is no place for one
    bool unreadable = false;     // the file is there but could not be read at all (nothing is written to it)
    RegistryFileCondition condition;
    std::vector<std::string> unreadableValues;  // values of the settings key that were there but could not be read

    bool Whole() const { return !unreadable && condition.Whole() && unreadableValues.empty(); }
};

// One line without its program name and line end ("settings file …: line 7: …; skipped, the other
// settings are used"); empty for a file that read whole.
std::string SettingsLoadNotice(const SettingsLoadReport& report);

// The window's message: what could not be read, that the rest is used, and where the old file is
// kept before it is written again; empty for a file that read whole.
std::u16string SettingsLoadMessage(const SettingsLoadReport& report);

}  // namespace twf
