#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "include_rules.h"
#include "support/temp_home.h"

namespace twf::layering {
namespace {

// Each case: a file under src/, one of its lines, and whether the line breaks a rule.
struct IncludeCase {
    const char* file;
    const char* line;
    bool breaks;
};

const IncludeCase kIncludeCases[] = {
    // Down the layers, and within a folder.
    {"engine/periods.cpp", R"(#include "calendar/lunar_calendar.h")", false},
    {"engine/periods.cpp", R"(#include "engine/chart_steps.h")", false},
    {"view/chart_painter.cpp", R"(#include "settings/settings_model.h")", false},
    {"view/chart_painter.cpp", R"(#include "platform/surface.h")", false},
    {"cli/chart_cli.cpp", R"(#include "view/view_commands.h")", false},
    {"shell/main_frame.cpp", R"(#include "view/qt/chart_view.h")", false},
    {"view/qt/chart_view.cpp", R"(#include "view/chart_painter.h")", false},
    {"view/qt/chart_view.cpp", R"(#include "settings/qt/settings_dialog.h")", false},
    {"cli/qt/chart_png.cpp", R"(#include "view/qt/chart_view.h")", false},
    {"calendar/lunar_calendar.cpp", "#  include \"platform/clock.h\"", false},
    {"engine/periods.cpp", "// #include \"view/chart_painter.h\" is not an include", false},
    // Up the layers, and sideways between folders of one layer.
    {"model/chart_state.h", R"(#include "engine/recompute.h")", true},
    {"calendar/lunar_calendar.cpp", R"(#include "model/vocabulary.h")", false},
    {"calendar/lunar_calendar.cpp", R"(#include "engine/place_chart.h")", true},
    {"engine/recompute.cpp", R"(#include "settings/settings_store.h")", true},
    {"records/record_store.cpp", R"(#include "engine/place_chart.h")", true},
    {"dateentry/date_entry_rules.cpp", R"(#include "model/chart_state.h")", false},
    {"settings/settings_store.cpp", R"(#include "engine/recompute.h")", true},
    {"settings/settings_store.cpp", R"(#include "records/record_store.h")", true},
    {"view/chart_painter.cpp", R"(#include "shell/main_frame.h")", true},
    {"shell/main_frame.cpp", R"(#include "cli/chart_json.h")", true},
    {"platform/registry.cpp", R"(#include "model/vocabulary.h")", true},
    {"dateentry/qt/date_entry_dialog.cpp", R"(#include "view/view_commands.h")", true},
    {"view/qt/chart_view.cpp", R"(#include "shell/main_frame.h")", true},
    // The plain side reaches no window-side code, not even its own folder's.
    {"view/chart_painter.cpp", R"(#include "view/qt/chart_view.h")", true},
    {"cli/chart_cli.cpp", R"(#include "platform/qt/qimage_surface.h")", true},
    {"records/record_store.cpp", R"(#include "platform/qt/chart_font.h")", true},
    // Qt headers on the window side only.
    {"view/qt/chart_view.cpp", "#include <QWidget>", false},
    {"shell/main_frame.cpp", "#include <QtWidgets/QMainWindow>", false},
    {"cli/qt/chart_png.cpp", "#include <QImage>", false},
    {"platform/qt/qimage_surface.cpp", "#include <qglobal.h>", false},
    {"view/chart_painter.cpp", "#include <QString>", true},
    {"cli/chart_cli.cpp", "#include <QtCore/QString>", true},
    {"engine/periods.cpp", "#include <qglobal.h>", true},
    {"records/record_store.cpp", "#include <QtWidgets>", true},
    {"platform/object_store.cpp", "#include <sqlite3.h>", false},
    {"engine/periods.cpp", "#include <queue>", false},
    // The engine uses the standard library alone, and calendar/ the date/tz library.
    {"calendar/lunar_calendar.cpp", "#include <date/tz.h>", false},
    {"engine/periods.cpp", "#include <date/tz.h>", true},
    {"model/vocabulary.h", "#include <rapidjson/writer.h>", true},
    {"engine/periods.cpp", "#include <sqlite3.h>", true},
    {"cli/chart_json.cpp", "#include <rapidjson/writer.h>", false},
    // A folder or an include the table does not know.
    {"places/place_list.cpp", R"(#include "model/vocabulary.h")", true},
    {"view/chart_painter.cpp", R"(#include "widgets/button.h")", true},
};

TEST(IncludeRules, EachIncludeKeepsOrBreaksTheRules)
{
    for (const IncludeCase& c : kIncludeCases) {
        const std::optional<std::string> why = IncludeViolation(c.file, c.line);
        EXPECT_EQ(why.has_value(), c.breaks) << c.file << ": " << c.line << (why ? " → " + *why : "");
    }
}

TEST(IncludeRules, TheMessageNamesTheIncludeAndWhatTheFolderMayUse)
{
    const std::optional<std::string> why = IncludeViolation("settings/settings_store.cpp", R"(#include "engine/x.h")");
    ASSERT_TRUE(why.has_value());
    EXPECT_EQ(*why,
              "#include \"engine/x.h\" reaches a folder it does not use: settings/ may use settings, "
              "calendar, model, platform");
}

struct LinkCase {
    const char* target;
    const char* dependency;
    bool breaks;
};

const LinkCase kLinkCases[] = {
    {"twf_engine", "twf_calendar", false},     {"twf_view", "twf_records", false},
    {"twf_view_qt", "twf_settings_qt", false}, {"twf_view_qt", "twf_view", false},
    {"twf_shell", "twf_view_qt", false},       {"twf_shell", "Qt6::Widgets", false},
    {"twf_cli", "twf_view_qt", false},         {"twf_platform", "SQLite::SQLite3", false},
    {"twf_calendar", "date::date-tz", false},  {"tarnwickfold", "twf_shell", false},
    {"twf_model", "twf_engine", true},         {"twf_settings", "twf_records", true},
    {"twf_view", "twf_view_qt", true},         {"twf_view_qt", "twf_shell", true},
    {"twf_engine", "twf_engine", true},        {"twf_records", "Qt6::Core", true},
};

TEST(IncludeRules, EachLibraryLinksOnlyDownward)
{
    for (const LinkCase& c : kLinkCases) {
        const std::optional<std::string> why = LinkViolation(c.target, c.dependency);
        EXPECT_EQ(why.has_value(), c.breaks) << c.target << " → " << c.dependency << (why ? ": " + *why : "");
    }
}

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A small tree with one bad include and one bad link: the scan names the file, the line and the
// include, and the CMakeLists.txt and the dependency.
TEST(IncludeRules, AScanNamesFileLineAndInclude)
{
    const test::TempHome home;
    const std::filesystem::path src = home.Root() / "src";
    Write(src / "engine/good.cpp", "#include \"model/vocabulary.h\"\n#include <array>\n");
    Write(src / "engine/bad.cpp",
          "// Places stars.\n\n#include \"engine/good.h\"\n#include \"view/chart_painter.h\"\n");
    Write(src / "view/painter.cpp", "#include <QPainter>\n");
    Write(src / "CMakeLists.txt",
          "# twf_folder_library(model DEPS twf_view)\n"
          "twf_folder_library(engine DEPS twf_model\n  twf_settings QT_DEPS twf_platform_qt)\n");

    EXPECT_EQ(Describe(ScanIncludes(src).violations),
              "src/engine/bad.cpp:4: #include \"view/chart_painter.h\" runs up the layers: engine/ may use "
              "engine, calendar, model, platform\n"
              "src/view/painter.cpp:1: #include <QPainter> is a Qt header on the plain side; Qt belongs in a qt/ "
              "folder, shell/ or cli/qt/\n");
    EXPECT_EQ(Describe(ScanLinks(src).violations),
              "src/CMakeLists.txt: twf_engine links twf_settings, which runs up the layers: engine/ may use engine, "
              "calendar, model, platform\n");
}

// The tree itself keeps both rules (and the scans did read it: a scan of nothing finds nothing).
TEST(Layering, EveryIncludeOfTheSourceTreeRunsDownAndQtStaysOnTheWindowSide)
{
    const Scan scan = ScanIncludes(TWF_SOURCE_DIR);
    EXPECT_GT(scan.read, 500);
    EXPECT_TRUE(scan.violations.empty()) << Describe(scan.violations);
}

TEST(Layering, EveryLibraryOfTheSourceTreeLinksOnlyTheFoldersBelowIt)
{
    const Scan scan = ScanLinks(TWF_SOURCE_DIR);
    EXPECT_GT(scan.read, 20);
    EXPECT_TRUE(scan.violations.empty()) << Describe(scan.violations);
}

}  // namespace
}  // namespace twf::layering
