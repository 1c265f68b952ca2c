#pragma once
// The two rules of src/: an include runs down the layers only, and Qt stays on the window side.
//
// A path under src/ names a folder (its first part) and a side: the window side for a folder's
// qt/ subfolder and for all of shell/, the plain side otherwise. A file may include
//   - files of its own folder, and files of the lower folders the layer table lets it use;
//   - a qt/ file only from the window side, never from the plain side;
//   - a Qt header only from the window side.
// The engine's folders (model, calendar, engine) include no library header but the standard
// library's, and calendar/ also the date/tz library.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twf::layering {

// The layer of a folder of src/, bottom (0) to top; nullopt for a name that is no folder of src/.
std::optional<int> LayerOf(std::string_view folder);

// The folders a file of `folder` may include, its own first, for messages.
std::string AllowedFolders(std::string_view folder);

// Why the include `line` of `file` (a path relative to src/, with '/') breaks a rule, or nullopt
// when it keeps them or is no include.
std::optional<std::string> IncludeViolation(std::string_view file, std::string_view line);

// Why a library target that `target` (twf_view, twf_view_qt …) links breaks the layers, or nullopt.
std::optional<std::string> LinkViolation(std::string_view target, std::string_view dependency);

struct Violation {
    std::string where;  // "view/chart_painter.cpp:12" or "CMakeLists.txt"
    std::string what;   // the include or the dependency, and the rule it breaks
};

struct Scan {
    std::vector<Violation> violations;  // in path and line order
    int read = 0;                       // includes or dependencies read
};

// Every include of the .cpp and .h files under `sourceRoot` that breaks a rule.
Scan ScanIncludes(const std::filesystem::path& sourceRoot);

// Every dependency named in the CMakeLists.txt files under `sourceRoot` that runs up the layers
// or from a plain library to Qt.
Scan ScanLinks(const std::filesystem::path& sourceRoot);

// One violation a line, "where: what".
std::string Describe(const std::vector<Violation>& violations);

}  // namespace twf::layering
