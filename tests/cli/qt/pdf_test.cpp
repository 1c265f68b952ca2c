// --pdf: the printed sheet of a pinned chart, read back with poppler's tools (pdfinfo, pdffonts,
// pdftotext, pdftoppm): the paper and the pages, the embedded font, the texts where the layout puts
// them, the chart's grid in its pixels; and the option's errors, which leave no file behind and an
// earlier one whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include "calendar/birth_place_text.h"
#include "calendar/places.h"
#include "engine/flows.h"
#include "engine/recompute.h"
#include "model/vocabulary.h"
#include "platform/clock.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "support/chart_cli_run.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_geometry.h"
#include "view/qt/chart_sheet_painter.h"
#include "view/reading_display_list.h"
#include "view/reading_layout.h"

namespace twf {
namespace {

namespace fs = std::filesystem;
using test::Moment;
using ::testing::HasSubstr;

// The standard output of a shell command; the test fails when it does not run.
std::string Tool(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << command << " (poppler-utils is installed by scripts/deps)";
    return out;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string WithoutSpaces(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\t'; });
    // The ideographic space as well.
    for (std::size_t at; (at = text.find("\u3000")) != std::string::npos;) text.erase(at, 3);
    return text;
}

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Word {
    double left, top, right, bottom;
    std::string text;
};

// The words of one page as pdftotext places them, in points.
std::vector<Word> WordsOf(const fs::path& pdf, int page)
{
    const std::string html =
        Tool("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quoted(pdf) + " -");
    std::vector<Word> words;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return words;
}

// 林美華, born 1990-07-15 14:40 in 北京 (daylight saving that summer), cast for true solar time, kept
// in the registry as the last chart; her sheet with the flows of 2026-03-10 08:20, printed on
// 2025-12-18.
class ChartPdf : public ::testing::Test {
protected:
    test::TempHome home;
    ChartSettings settings;
    ChartState state{};
    Flow flow;
    FixedClock clock{Moment(2025, 12, 18, 9, 0)};

    void SetUp() override
    {
        UnpackOptions(ZhongzhouDefaults, settings);
        UnpackStarFlags(DefaultStarFlags, settings);
        settings.colourMode = 1;
        ApplySettings(settings);
        state.birthTime = Moment(1990, 7, 15, 14, 40);
        state.gender = 1;
        state.personName.assign(u"林美華");
        state.birthPlace = *BirthPlaceOf(*FindPlace(u"北京"));
        state.birthCorrection = BirthCorrection::TrueSolarTime;
        ASSERT_TRUE(SaveSettings(settings, state));
        RecordingMessageBox messages;
        ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
        ASSERT_TRUE(ComputeFlow(state, settings, Moment(2026, 3, 10, 8, 20), flow));
    }

    std::vector<std::string> Args(const fs::path& pdf, std::vector<std::string> more = {}) const
    {
        std::vector<std::string> args{"--last", "--settings",       "zhongzhou", "--now",     "2025-12-18 09:00",
                                      "--flow", "2026-03-10 08:20", "--pdf",     pdf.string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The layout the program makes of this chart.
    SheetLayout Layout(const SheetOptions& options) const
    {
        ChartState shown = state;
        SelectFlowPeriods(shown, flow);
        return LayOutSheet(SheetSource{shown, settings, flow, clock.Now()}, options);
    }
};

TEST_F(ChartPdf, TheSheetHasThePaperAndThePagesAskedFor)
{
    struct Case {
        std::vector<std::string> options;
        const char* size;  // as pdfinfo reports it
        int pages;
    };
    const Case cases[] = {
        {{}, "595 x 842 pts (A4)", 2},
        {{"--paper", "a4", "--landscape"}, "842 x 595 pts (A4)", 2},
        {{"--paper", "letter"}, "612 x 792 pts (letter)", 2},
        {{"--paper", "letter", "--landscape"}, "792 x 612 pts (letter)", 2},
    };
    for (const Case& k : cases) {
        const fs::path pdf = home.Root() / "sheet.pdf";
        const test::CliRun r = test::RunCli(Args(pdf, k.options));
        ASSERT_EQ(r.status, kExitOk) << r.err;
        EXPECT_FALSE(r.out.empty());  // the readable chart as without --pdf
        const std::string info = Tool("pdfinfo " + Quoted(pdf));
        EXPECT_THAT(info, HasSubstr(std::string("Page size:       ") + k.size)) << info;
        EXPECT_THAT(info, HasSubstr("Pages:           " + std::to_string(k.pages))) << info;
        EXPECT_THAT(info, HasSubstr("林美華 紫微斗數命盤"));  // the title
    }
}

TEST_F(ChartPdf, TheTextIsRealTextInTheEmbeddedChartFont)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    ASSERT_EQ(test::RunCli(Args(pdf)).status, kExitOk);
    // Every font is embedded, and the chart font is among them.
    const std::string fonts = Tool("pdffonts " + Quoted(pdf));
    EXPECT_THAT(fonts, HasSubstr("UMing"));
    std::istringstream lines(fonts);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // the heading and its rule
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(\s+yes\s+(yes|no)\s+yes\s+)")))
            << "not embedded with Unicode: " << line;
    }
    EXPECT_GE(count, 1);

    const std::string first = WithoutSpaces(Tool("pdftotext -f 1 -l 1 " + Quoted(pdf) + " -"));
    EXPECT_THAT(first, HasSubstr("林美華"));
    EXPECT_THAT(first, HasSubstr("庚午年癸未月辛巳日乙未時"));  // the four pillars
    EXPECT_THAT(first, HasSubstr("庚午年閏五月廿三未時"));
    EXPECT_THAT(first, HasSubstr("列印日期：2025年12月18日"));
    EXPECT_THAT(first, HasSubstr("紫微斗數專業版2.0"));
    // The reading chart's cast line, with the minus sign the Ming face lacks drawn from another font.
    EXPECT_TRUE(std::regex_search(first, std::regex("（北京−[0-9]+分）"))) << first;

    const std::string second = WithoutSpaces(Tool("pdftotext -f 2 -l 2 " + Quoted(pdf) + " -"));
    EXPECT_THAT(second, HasSubstr("2026年3月10日8時20分"));
    for (const FlowRow& row : BuildFlowRows(state, flow)) {  // the flows down to the hour
        EXPECT_THAT(second, HasSubstr(WithoutSpaces(ToUtf8(row.level + row.value))));
        EXPECT_THAT(second, HasSubstr(WithoutSpaces(ToUtf8(row.stars))));
    }
    EXPECT_THAT(second, HasSubstr("宮干四化"));
    EXPECT_THAT(second, HasSubstr("三方四正"));
}

// --script simplified prints the sheet in simplified characters, in the mainland glyph forms, with
// the person's name as typed; both faces.
TEST_F(ChartPdf, TheSheetInSimplifiedCharactersKeepsTheNameAsTyped)
{
    for (const char* face : {"reading", "canvas"}) {
        SCOPED_TRACE(face);
        const fs::path pdf = home.Root() / (std::string(face) + ".pdf");
        ASSERT_EQ(test::RunCli(Args(pdf, {"--script", "simplified", "--face", face})).status, kExitOk);
        EXPECT_THAT(Tool("pdffonts " + Quoted(pdf)), HasSubstr("UMingCN"));
        const std::string first = WithoutSpaces(Tool("pdftotext -f 1 -l 1 " + Quoted(pdf) + " -"));
        EXPECT_THAT(first, HasSubstr("林美華"));  // typed, as typed
        EXPECT_THAT(first, HasSubstr("庚午年闰五月廿三未时"));
        EXPECT_THAT(first, HasSubstr("紫微斗数专业版2.0"));
        EXPECT_THAT(first, HasSubstr("第1页／共2页"));
        EXPECT_THAT(first, ::testing::Not(HasSubstr("庚午年閏五月")));
        const std::string second = WithoutSpaces(Tool("pdftotext -f 2 -l 2 " + Quoted(pdf) + " -"));
        EXPECT_THAT(second, HasSubstr("宫干四化"));
        EXPECT_THAT(second, ::testing::Not(HasSubstr("宮干四化")));
    }
}

TEST_F(ChartPdf, EveryMainStarStandsInItsPalacesCellOfTheCanvas)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    ASSERT_EQ(test::RunCli(Args(pdf, {"--face", "canvas"})).status, kExitOk);
    SheetOptions canvas;
    canvas.face = SheetFace::Canvas;
    const SheetLayout layout = Layout(canvas);
    const SheetRect chart = *layout.pages[0].chart;
    const double scale = chart.width / (kChartPictureRect.right - kChartPictureRect.left);
    const std::vector<Word> words = WordsOf(pdf, 1);
    for (int id = 0; id < 14; ++id) {
        const int p = state.stars[static_cast<std::size_t>(id)].position;
        ASSERT_GE(p, 0);
        const Point o = cellOrigin[static_cast<std::size_t>(p)];
        const double left = chart.left + (o.x - kChartPictureRect.left) * scale;
        const double top = chart.top + (o.y - kChartPictureRect.top) * scale;
        const std::string name = ToUtf8(StarCatalogue[static_cast<std::size_t>(id)].shortName);
        bool found = false;
        for (const Word& w : words) {
            const double x = (w.left + w.right) / 2, y = (w.top + w.bottom) / 2;
            if (x > left && x < left + 57 * scale && y > top && y < top + 60 * scale &&
                w.text.find(name) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << name << " in palace " << p;
    }
}

TEST_F(ChartPdf, TheFirstPageShowsTheCanvassGridWhereTheLayoutPutsIt)
{
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const fs::path pdf = home.Root() / "sheet.pdf";
        std::vector<std::string> more{"--face", "canvas"};
        if (landscape) more.push_back("--landscape");
        ASSERT_EQ(test::RunCli(Args(pdf, more)).status, kExitOk);
        // At 144 dots per inch, two pixels a point.
        Tool("pdftoppm -r 144 -f 1 -l 1 -png " + Quoted(pdf) + " " + Quoted(home.Root() / "page"));
        const QImage page(QString::fromStdString((home.Root() / "page-1.png").string()));
        ASSERT_FALSE(page.isNull());
        SheetOptions options;
        options.orientation = landscape ? SheetOrientation::Landscape : SheetOrientation::Portrait;
        options.face = SheetFace::Canvas;
        const SheetRect chart = *Layout(options).pages[0].chart;
        const double scale = chart.width / (kChartPictureRect.right - kChartPictureRect.left);
        const auto pixel = [&](double canvasX, double canvasY) {
            const double x = chart.left + (canvasX - kChartPictureRect.left) * scale;
            const double y = chart.top + (canvasY - kChartPictureRect.top) * scale;
            return page.pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2));
        };
        const QColor grey(100, 100, 100);
        // The middles of the grid lines x = 1, 60, 178, 237 and y = 22, 83, 205, 266.
        for (const double x : {1.5, 60.5, 178.5, 237.5}) EXPECT_EQ(pixel(x, 150), grey) << x;
        for (const double y : {22.5, 83.5, 205.5, 266.5}) EXPECT_EQ(pixel(30, y), grey) << y;
        // A decade is chosen: the chart's ground is pale yellow (the columns beside the grid lines
        // hold nothing); beyond the chart the paper is white.
        EXPECT_EQ(pixel(2.5, 100), QColor(254, 255, 223));
        EXPECT_EQ(pixel(236.5, 170), QColor(254, 255, 223));
        EXPECT_EQ(pixel(-3, 150), QColor(Qt::white));
        EXPECT_EQ(pixel(241, 150), QColor(Qt::white));
    }
}

// The reading chart of the sheet as the program lays it out, and its pixels' size on the page.
struct SheetReading {
    SheetRect chart;
    double scale = 0;  // points per pixel of the list
    std::unique_ptr<ReadingDisplayList> list = std::make_unique<ReadingDisplayList>();

    SheetRect OnPage(const BoxF& b) const
    {
        return {chart.left + b.left * scale, chart.top + b.top * scale, b.Width() * scale, b.Height() * scale};
    }
};

TEST_F(ChartPdf, TheReadingChartNamesEveryMainStarInFullInItsPalace)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    ASSERT_EQ(test::RunCli(Args(pdf)).status, kExitOk);  // the reading chart is the sheet's default face
    ChartState shown = state;
    SelectFlowPeriods(shown, flow);
    SheetSource source{shown, settings, flow, clock.Now()};
    source.chartFlow = &flow;
    SheetReading reading;
    reading.chart = *LayOutSheet(source, SheetOptions{}).pages[0].chart;
    reading.scale = SheetReadingScale(reading.chart);
    LayOutSheetReading(source, reading.chart, *reading.list);
    const std::array<BoxF, 12> palaces = ReadingPalaceBoxes({0, 0, reading.list->width, reading.list->height});
    const std::vector<Word> words = WordsOf(pdf, 1);
    const std::string text = WithoutSpaces(Tool("pdftotext -f 1 -l 1 " + Quoted(pdf) + " -"));
    for (int id = 0; id < 14; ++id) {
        const int p = state.stars[static_cast<std::size_t>(id)].position;
        ASSERT_GE(p, 0);
        const SheetRect box = reading.OnPage(palaces[static_cast<std::size_t>(p)]);
        const std::u16string_view full = StarCatalogue[static_cast<std::size_t>(id)].fullName;
        // A main star's name stands in its palace as a column: one character above the other.
        for (const char16_t c : full) {
            const std::string one = ToUtf8(std::u16string_view(&c, 1));
            bool found = false;
            for (const Word& w : words) {
                const double x = (w.left + w.right) / 2, y = (w.top + w.bottom) / 2;
                if (x > box.left && x < box.Right() && y > box.top && y < box.Bottom() &&
                    w.text.find(one) != std::string::npos)
                    found = true;
            }
            EXPECT_TRUE(found) << ToUtf8(full) << " in palace " << p;
        }
    }
    // The flow's day and hour are on the chart too, as beside the analysis panel: the centre names
    // the flow's moment.
    EXPECT_THAT(text, HasSubstr("2026年3月10日"));
}

TEST_F(ChartPdf, TheFirstPageShowsTheReadingChartsPalacesWhereTheLayoutPutsThem)
{
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const fs::path pdf = home.Root() / "sheet.pdf";
        ASSERT_EQ(
            test::RunCli(Args(pdf, landscape ? std::vector<std::string>{"--landscape"} : std::vector<std::string>{}))
                .status,
            kExitOk);
        // At 300 dots per inch a palace's frame is some three dots wide.
        constexpr double kDots = 300.0 / 72;
        Tool("pdftoppm -r 300 -f 1 -l 1 -png " + Quoted(pdf) + " " + Quoted(home.Root() / "page"));
        const QImage page(QString::fromStdString((home.Root() / "page-1.png").string()));
        ASSERT_FALSE(page.isNull());
        ChartState shown = state;
        SelectFlowPeriods(shown, flow);
        SheetSource source{shown, settings, flow, clock.Now()};
        source.chartFlow = &flow;
        SheetOptions options;
        options.orientation = landscape ? SheetOrientation::Landscape : SheetOrientation::Portrait;
        SheetReading reading;
        reading.chart = *LayOutSheet(source, options).pages[0].chart;
        reading.scale = SheetReadingScale(reading.chart);
        LayOutSheetReading(source, reading.chart, *reading.list);
        // The chart's outer frame, drawn over the palaces' outer sides.
        const ReadingBox* outer = nullptr;
        for (const ReadingBox& b : reading.list->Boxes())
            if (b.role == ReadingRole::Ground && b.strokeWidth > 0) outer = &b;
        ASSERT_NE(outer, nullptr);
        const QColor frame(outer->stroke.r, outer->stroke.g, outer->stroke.b);
        const auto at = [&](double x, double y) {
            return page.pixelColor(static_cast<int>(x * kDots), static_cast<int>(y * kDots));
        };
        int frames = 0;
        for (const ReadingBox& b : reading.list->Boxes()) {
            if (b.role != ReadingRole::Palace || b.strokeWidth <= 0) continue;
            ++frames;
            // The middle of each side of the frame, which lies inside the box; a side on the
            // chart's edge is under the outer frame.
            const SheetRect box = reading.OnPage(b.box);
            const double half = b.strokeWidth * reading.scale / 2;
            const QColor grid(b.stroke.r, b.stroke.g, b.stroke.b);
            const auto expected = [&](float side, float edge) { return std::abs(side - edge) < 0.5f ? frame : grid; };
            SCOPED_TRACE("palace " + std::to_string(b.palace));
            EXPECT_EQ(at(box.left + half, box.top + box.height * 0.37), expected(b.box.left, 0));
            EXPECT_EQ(at(box.Right() - half, box.top + box.height * 0.37), expected(b.box.right, reading.list->width));
            EXPECT_EQ(at(box.left + box.width * 0.61, box.top + half), expected(b.box.top, 0));
            EXPECT_EQ(at(box.left + box.width * 0.61, box.Bottom() - half),
                      expected(b.box.bottom, reading.list->height));
        }
        EXPECT_EQ(frames, 12);
        // Beside the chart the paper is white.
        const auto white = page.pixelColor(static_cast<int>((reading.chart.left - 3) * kDots),
                                           static_cast<int>((reading.chart.top + 100) * kDots));
        EXPECT_EQ(white, QColor(Qt::white));
    }
}

TEST_F(ChartPdf, WithoutFlowThePageTwoFlowsAreThoseOfTheNowMoment)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    std::vector<std::string> args{"--last",           "--settings", "zhongzhou", "--now",
                                  "2025-12-18 09:00", "--pdf",      pdf.string()};
    ASSERT_EQ(test::RunCli(args).status, kExitOk);
    const std::string second = WithoutSpaces(Tool("pdftotext -f 2 -l 2 " + Quoted(pdf) + " -"));
    EXPECT_THAT(second, HasSubstr("2025年12月18日9時00分"));
}

TEST_F(ChartPdf, WithSearchPageTwoEndsWithTheQueryAndItsRunsAndTheRunsArePrintedToo)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    const std::vector<std::string> args{"--last",   "--settings",   "zhongzhou", "--now",     "2025-12-18 09:00",
                                        "--search", "流年命在財帛", "--pdf",     pdf.string()};
    const test::CliRun r = test::RunCli(args);
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_THAT(r.out, HasSubstr("搜尋「流年命在財帛」"));  // as without --pdf
    const std::string text = WithoutSpaces(Tool("pdftotext " + Quoted(pdf) + " -"));
    EXPECT_THAT(text, HasSubstr("搜尋「流年命在財帛」流年"));
    // Every run the command line printed is on the sheet: its moments and its label.
    std::istringstream lines(r.out);
    int runs = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 10 || line[4] != '-') continue;  // a run's line starts with its moment
        ++runs;
        const std::string run = WithoutSpaces(line);
        EXPECT_THAT(text, HasSubstr(run.substr(0, run.find("歲") + 3))) << line;
    }
    EXPECT_GT(runs, 3);

    // The sheet is written first: when it cannot be, nothing is printed.
    const fs::path missing = home.Root() / "no-such-folder" / "x.pdf";
    std::vector<std::string> refused = args;
    refused.back() = missing.string();
    const test::CliRun failed = test::RunCli(refused);
    EXPECT_EQ(failed.status, 4);
    EXPECT_THAT(failed.err, HasSubstr("--pdf: cannot write " + missing.string()));
    EXPECT_EQ(failed.out, "");
}

// A sheet that cannot be written: exit status 4, the path in the one-line message, nothing on
// standard output.
void ExpectRefused(const test::CliRun& r, const std::string& path)
{
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("--pdf: cannot write " + path));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(ChartPdf, APlaceThatCannotBeWrittenExitsWithFourAndLeavesNothing)
{
    const fs::path file = home.Root() / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path locked = home.Root() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes into any folder whatever its mode; sysfs refuses new files even to it.
    const fs::path readOnly = ::geteuid() == 0 ? fs::path("/sys") : locked;
    for (const fs::path& path :
         {file / "x.pdf", home.Root() / "no-such-folder" / "x.pdf", readOnly / "x.pdf", home.Root()}) {
        SCOPED_TRACE(path.string());
        ExpectRefused(test::RunCli(Args(path)), path.string());
        if (path != home.Root()) {
            EXPECT_FALSE(fs::exists(path));
        }
    }
    EXPECT_TRUE(Entries(locked).empty());
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(ChartPdf, AWriteThatFailsKeepsTheEarlierSheetWhole)
{
    const fs::path folder = home.Root() / "sheets";
    fs::create_directory(folder);
    const fs::path path = folder / "sheet.pdf";
    ASSERT_EQ(test::RunCli(Args(path, {"--paper", "letter"})).status, kExitOk);
    const std::string good = ReadBytes(path);
    ASSERT_GT(good.size(), 10000u);

    // A file-size limit below the sheet's size: the write fails part way, as on a full disk.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const test::CliRun r = test::RunCli(Args(path));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ExpectRefused(r, path.string());
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"sheet.pdf"});
}

TEST_F(ChartPdf, ABadPaperOrAnOptionWithoutPdfIsAUsageError)
{
    const fs::path pdf = home.Root() / "sheet.pdf";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {Args(pdf, {"--paper", "legal"}), "--paper: expected a4 or letter"},
        {Args(pdf, {"--paper", "A4"}), "--paper: expected a4 or letter"},
        {Args(pdf, {"--paper", ""}), "--paper"},
        {{"--date", "1990-07-15", "--paper", "letter"}, "--paper/--landscape: need --pdf"},
        {{"--date", "1990-07-15", "--landscape"}, "--paper/--landscape: need --pdf"},
        {{"--batch", "--pdf", pdf.string()}, "--batch: cannot be used with --pdf"},
        {Args(pdf, {"--face", "page"}), "--face: expected canvas or reading"},
        {{"--date", "1990-07-15", "--face", "canvas"}, "--face: needs --png or --pdf"},
    };
    for (const Case& k : cases) {
        const test::CliRun r = test::RunCli(k.args);
        EXPECT_EQ(r.status, kExitUsage) << r.err;
        EXPECT_THAT(r.err, HasSubstr(k.message));
        EXPECT_FALSE(fs::exists(pdf));
    }
}

}  // namespace
}  // namespace twf
