#include "include_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <sstream>

namespace twf::layering {
namespace {

// The layers of src/, bottom to top, and the folders each folder's files may include besides its
// own. The settings, records and date-entry rules stand beside the engine and do not use it.
struct FolderLayer {
    std::string_view folder;
    int layer;
    std::vector<std::string_view> uses;
};
const std::vector<FolderLayer> kLayers{
    {"platform", 0, {}},                                  // registry, object store, surface, clock
    {"model", 1, {"platform"}},                           // vocabulary, ChartState, ChartSettings
    {"calendar", 2, {"model", "platform"}},               // lunar tables, day numbers, conversions
    {"engine", 3, {"calendar", "model", "platform"}},     // Recompute and the placement of the chart
    {"settings", 4, {"calendar", "model", "platform"}},   // settings load, save and dialog rules
    {"records", 4, {"calendar", "model", "platform"}},    // person records and their store
    {"dateentry", 4, {"calendar", "model", "platform"}},  // date-entry rules
    {"view",
     5,
     {"settings", "records", "dateentry", "engine",  // painter, taps, view commands
      "calendar", "model", "platform"}},
    {"shell",
     6,
     {"view", "settings", "records", "dateentry",  // the window program
      "engine", "calendar", "model", "platform"}},
    {"cli",
     6,
     {"view", "settings", "records", "dateentry",  // the command-line program
      "engine", "calendar", "model", "platform"}},
};

const FolderLayer* Find(std::string_view folder)
{
    for (const FolderLayer& f : kLayers)
        if (f.folder == folder) return &f;
    return nullptr;
}

// Whether a file of `from` may include a file of `to`.
bool Uses(const FolderLayer& from, std::string_view to)
{
    return to == from.folder || std::find(from.uses.begin(), from.uses.end(), to) != from.uses.end();
}

// The words for an include or a link that `from` may not make to `to`.
std::string Against(const FolderLayer& from, const FolderLayer& to)
{
    const std::string_view way = to.layer > from.layer    ? "runs up the layers"
                                 : to.layer == from.layer ? "runs sideways"
                                                          : "reaches a folder it does not use";
    return std::string(way) + ": " + std::string(from.folder) + "/ may use " + AllowedFolders(from.folder);
}

// Folders whose code is the engine: the standard library only, and the date/tz library in calendar/.
bool IsEngineFolder(std::string_view folder) { return folder == "model" || folder == "calendar" || folder == "engine"; }

struct Place {
    std::string_view folder;
    bool windowSide = false;
};

// The folder and side of a path relative to src/ ("view/qt/chart_view.h").
Place PlaceOf(std::string_view path)
{
    const std::size_t slash = path.find('/');
    Place place{path.substr(0, slash), false};
    if (slash != std::string_view::npos) {
        const std::string_view rest = path.substr(slash + 1);
        place.windowSide = rest.starts_with("qt/");
    }
    if (place.folder == "shell") place.windowSide = true;
    return place;
}

// Qt's headers: <QWidget>, <QtCore/QString>, <QtWidgets>, and the lower-case <qglobal.h> forms.
bool IsQtHeader(std::string_view name)
{
    if (name.starts_with('Q')) return true;
    return name.starts_with('q') && name.ends_with(".h") && name.find('/') == std::string_view::npos;
}

// A standard library header has a bare name: <array>, <cstdint>.
bool IsStandardHeader(std::string_view name)
{
    return name.find('.') == std::string_view::npos && name.find('/') == std::string_view::npos;
}

std::string Quoted(char open, std::string_view name)
{
    std::string text = "#include ";
    text += open;
    text += name;
    text += open == '<' ? '>' : '"';
    return text;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "twf_view_qt" → view, window side; nullopt for a target that is no folder's library.
std::optional<Place> LibraryOf(std::string_view target)
{
    if (!target.starts_with("twf_")) return std::nullopt;
    target.remove_prefix(4);
    Place place{target, false};
    if (target.ends_with("_qt")) place = {target.substr(0, target.size() - 3), true};
    if (place.folder == "shell") place.windowSide = true;
    if (!LayerOf(place.folder)) return std::nullopt;
    return place;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::optional<int> LayerOf(std::string_view folder)
{
    if (const FolderLayer* f = Find(folder)) return f->layer;
    return std::nullopt;
}

std::string AllowedFolders(std::string_view folder)
{
    std::string list(folder);
    if (const FolderLayer* f = Find(folder))
        for (std::string_view used : f->uses) list += ", " + std::string(used);
    return list;
}

std::optional<std::string> IncludeViolation(std::string_view file, std::string_view line)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(line.begin(), line.end(), m, kInclude)) return std::nullopt;
    const char open = *m[1].first;
    const std::string_view name(m[2].first, m[2].second);
    const Place from = PlaceOf(file);
    const FolderLayer* fromLayer = Find(from.folder);
    const std::string include = Quoted(open, name);
    if (fromLayer == nullptr)
        return include + " in " + std::string(from.folder) +
               "/, a folder the layer table does not know; give it a layer in tests/layering";

    if (open == '<') {
        if (IsQtHeader(name)) {
            if (from.windowSide) return std::nullopt;
            return include + " is a Qt header on the plain side; Qt belongs in a qt/ folder, shell/ or cli/qt/";
        }
        if (IsEngineFolder(from.folder) && !IsStandardHeader(name) &&
            !(from.folder == "calendar" && name.starts_with("date/")))
            return include +
                   " in the engine, which uses the standard library alone (and the date/tz library in "
                   "calendar/)";
        return std::nullopt;
    }

    if (name.find('/') == std::string_view::npos) return std::nullopt;  // beside the including file
    const Place to = PlaceOf(name);
    const FolderLayer* toLayer = Find(to.folder);
    if (toLayer == nullptr) return include + " names no folder of src/";
    if (!Uses(*fromLayer, to.folder)) return include + " " + Against(*fromLayer, *toLayer);
    if (to.windowSide && !from.windowSide)
        return include + " is window-side code included from the plain side of " + std::string(from.folder) + "/";
    return std::nullopt;
}

std::optional<std::string> LinkViolation(std::string_view target, std::string_view dependency)
{
    const std::optional<Place> from = LibraryOf(target);
    if (!from) return std::nullopt;
    if (!from->windowSide && dependency.starts_with("Qt6::"))
        return std::string(target) + " links " + std::string(dependency) + ": a plain library links no Qt";
    const std::optional<Place> to = LibraryOf(dependency);
    if (!to) return std::nullopt;
    const FolderLayer& fromLayer = *Find(from->folder);
    if (to->folder == from->folder) {
        if (from->windowSide && !to->windowSide) return std::nullopt;
        return std::string(target) + " links " + std::string(dependency) + ": a library links only its plain side";
    }
    if (Uses(fromLayer, to->folder)) return std::nullopt;
    return std::string(target) + " links " + std::string(dependency) + ", which " +
           Against(fromLayer, *Find(to->folder));
}

Scan ScanIncludes(const std::filesystem::path& sourceRoot)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    static const std::regex kAnyInclude(R"(^\s*#\s*include)");
    Scan scan;
    for (const std::filesystem::path& path : files) {
        const std::string relative = path.lexically_relative(sourceRoot).generic_string();
        std::istringstream text(ReadFile(path));
        int number = 0;
        for (std::string line; std::getline(text, line);) {
            ++number;
            if (std::regex_search(line, kAnyInclude)) ++scan.read;
            if (std::optional<std::string> why = IncludeViolation(relative, line))
                scan.violations.push_back({relative + ":" + std::to_string(number), *why});
        }
    }
    return scan;
}

Scan ScanLinks(const std::filesystem::path& sourceRoot)
{
    static const std::regex kCall(R"(\b(twf_folder_library|target_link_libraries)\s*\(([^()]*)\))");
    static const std::regex kComment("#[^\n]*");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot))
        if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    Scan scan;
    for (const std::filesystem::path& path : files) {
        const std::string relative = path.lexically_relative(sourceRoot).generic_string();
        const std::string text = std::regex_replace(ReadFile(path), kComment, "");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kCall); it != std::sregex_iterator(); ++it) {
            const std::vector<std::string> words = Words((*it)[2].str());
            if (words.empty()) continue;
            const bool folderLibrary = (*it)[1].str() == "twf_folder_library";
            std::string target = folderLibrary ? "twf_" + words[0] : words[0];
            for (std::size_t k = 1; k < words.size(); ++k) {
                const std::string& w = words[k];
                if (w == "PUBLIC" || w == "PRIVATE" || w == "INTERFACE" || w == "DEPS") continue;
                if (w == "QT_DEPS") {
                    target = "twf_" + words[0] + "_qt";
                    continue;
                }
                ++scan.read;
                if (std::optional<std::string> why = LinkViolation(target, w))
                    scan.violations.push_back({relative, *why});
            }
        }
    }
    return scan;
}

std::string Describe(const std::vector<Violation>& violations)
{
    std::string text;
    for (const Violation& v : violations) text += "src/" + v.where + ": " + v.what + "\n";
    return text;
}

}  // namespace twf::layering
