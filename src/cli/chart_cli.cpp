#include "cli/chart_cli.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_text.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "calendar/zone_problem_text.h"
#include "cli/batch_chart.h"
#include "cli/batch_io.h"
#include "cli/batch_run.h"
#include "cli/birth_request.h"
#include "cli/chart_json.h"
#include "cli/chart_output.h"
#include "cli/cli_message.h"
#include "cli/record_csv_cli.h"
#include "cli/search_cli.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/recompute.h"
#include "model/messages.h"
#include "model/simplified_text.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "view/chart_text.h"

// A run goes through these steps, each a function below: parse the options, check them, load the
// settings, settle the birth moment's place and correction, then run the record options, the batch
// or one chart, whose output comes last. A new option is a member of Options, its line in
// AddOptions, its checks in CheckOptions, and its use in the step that needs it.

namespace twf {
namespace {

// The reading chart's side with --face reading: by default, and the sizes it takes.
constexpr int kDefaultReadingSize = 1000;
constexpr int kMinReadingSize = 640, kMaxReadingSize = 8000;

// The command line as CLI11 reads it.
struct Options {
    std::string date, time, gender = "male", now, settings = "saved", fields, png, flow, face = "canvas", pdf, paper;
    int board = 0;
    int scale = 1;
    int size = kDefaultReadingSize;
    int jobs = 0;  // 0: one per processor
    bool lunar = false, leap = false, last = false, json = false, batch = false, crop = false, landscape = false;
    std::vector<std::string> taps;
    std::string exportRecords, importRecords;
    std::string place, timeZone, correction, ziRule;
    double longitude = 0;
    SearchOptions search;
    std::string script = "traditional";
};

void AddOptions(CLI::App& app, Options& o)
{
    app.add_option("--date", o.date, "birth date YYYY-MM-DD (Gregorian; lunar with --lunar); default: now");
    app.add_option("--time", o.time, "birth time HH:MM (default 00:00)");
    app.add_flag("--lunar", o.lunar, "--date is a lunar date");
    app.add_flag("--leap", o.leap, "the lunar month is a leap month");
    app.add_option("--gender", o.gender, "male or female (default male)");
    app.add_option("--board", o.board, "board mode 0 天盤, 1 地盤, 2 人盤 (default 0)");
    app.add_flag("--last", o.last, "chart the last input kept in the registry");
    app.add_option("--now", o.now, "the present moment \"YYYY-MM-DD HH:MM\" (default: the local clock)");
    app.add_option("--flow", o.flow,
                   "also the flows of the moment \"YYYY-MM-DD HH:MM\", or now (the --now moment); with --batch, "
                   "of every line without a flow= word");
    app.add_option("--settings", o.settings, "saved, zhongzhou or general (default saved)");
    app.add_flag("--json", o.json, "one JSON object instead of the readable chart");
    app.add_option("--fields", o.fields, "with --json: keep only these keys, comma-separated");
    app.add_flag("--batch", o.batch, "one birth per line on standard input, one JSON object per line out");
    app.add_option("--jobs", o.jobs,
                   "with --batch: chart on this many threads, the output still in the input's order (default: one "
                   "per processor)");
    app.add_option("--png", o.png, "write the chart as the program paints it to this PNG file");
    app.add_option("--scale", o.scale, "with --png: integer factor 1 to 4 (default 1)");
    app.add_flag("--crop", o.crop,
                 "with --png: the chart alone, as the program saves it, without the button strip and the blank foot");
    app.add_option(
        "--face", o.face,
        "with --png: canvas (default: the program's 240×320 chart) or reading (the full-size reading chart); "
        "with --pdf: the chart on the sheet, reading (default) or canvas");
    app.add_option("--size", o.size, "with --face reading: the picture's side in pixels, 640 to 8000 (default 1000)");
    app.add_option("--pdf", o.pdf,
                   "write the chart's printed sheet to this PDF file: the chart with its heading, and a page of the "
                   "flights, the flows (of --flow, else the present) and 三方四正")
        ->type_name("FILE");
    app.add_option("--paper", o.paper, "with --pdf: a4 or letter (default a4)");
    app.add_flag("--landscape", o.landscape, "with --pdf: the paper lying on its side");
    app.add_option("--tap", o.taps, "tap the chart at view coordinates X,Y first (repeatable)");
    auto* place = app.add_option(
        "--place", o.place, "the birthplace, by its name in the program's list (\"臺北\", \"廣東汕頭\", \"Taipei\")");
    auto* longitude =
        app.add_option("--longitude", o.longitude, "with --tz: a birthplace by hand, degrees east (west negative)");
    auto* timeZone =
        app.add_option("--tz", o.timeZone, "with --longitude: the IANA time zone of the birthplace's clock");
    place->excludes(longitude)->excludes(timeZone);
    app.add_option("--correction", o.correction,
                   "none (default), dst (daylight saving taken off) or solar (true solar time at the birthplace)");
    app.add_option("--zi-rule", o.ziRule, "same-day (default: 23:00-23:59 is 子 of the entered day) or next-day");
    app.add_option("--script", o.script,
                   "traditional (default) or simplified: the characters of the readable chart and of --png (the "
                   "JSON is the same in both)");
    auto* exportRecords =
        app.add_option("--export-records", o.exportRecords, "write every person of the record store to this CSV file")
            ->type_name("FILE");
    auto* importRecords = app.add_option("--import-records", o.importRecords,
                                         "add the people of this CSV file to the record store (all or none)")
                              ->type_name("FILE");
    exportRecords->excludes(importRecords);
    AddSearchOptions(app, o.search);
    app.footer(
        "Exit status: 0 success; 2 a usage error (the message names the option); 3 the birth moment "
        "cannot be converted; 4 --export-records or --import-records refused the file or the record "
        "store (the message names the line; nothing is imported), or the --png or --pdf file could not be written "
        "(nothing is written to standard output then, and an earlier file at that path is kept). With --place, "
        "--longitude/--tz, "
        "--correction or --zi-rule, the JSON also has enteredTime, place, correction, correctionMinutes and "
        "daylightSaving after birthTime, which is then the moment the chart is cast for, and clockAmbiguity "
        "(repeated or skipped) for a clock time the birthplace's clock showed twice or never. --search exits with 2 "
        "for a "
        "query it cannot read, naming the word and where it stands.");
}

// The end of a run that stops before its output: the exit status and a one-line message, which
// names the option.
struct Stop {
    int status = kExitUsage;
    std::string message;
};

int Report(std::ostream& err, const Stop& stop)
{
    PrintError(err, stop.message);
    return stop.status;
}

std::optional<Stop> UsageError(std::string message) { return Stop{kExitUsage, std::move(message)}; }

inline constexpr int kMostJobs = 256;

// The checked options: what the chart needs from the command line beyond the birth's own date.
struct ChartRequest {
    std::optional<FixedClock> fixedClock;  // --now
    LocalClock localClock;
    int16_t gender = 0;
    std::optional<SystemTime> flowMoment;
    BirthPlace birthPlace;                      // not set without --place or --longitude and --tz
    std::optional<BirthCorrection> correction;  // --correction
    std::optional<ZiHourRule> ziRule;           // --zi-rule
    ChartFieldFilter filter;
    bool birthMomentOptions = false;           // a place, correction or 夜子 rule was given
    std::optional<SearchRequest> search;       // --search
    SheetFace sheetFace = SheetFace::Reading;  // the chart of --pdf's sheet: --face, else the reading chart
    // --script; the script saved in the registry is the window's, not the readable chart's.
    DisplayScript script = DisplayScript::Traditional;

    const Clock& clock() const { return fixedClock ? static_cast<const Clock&>(*fixedClock) : localClock; }
};

// --script's words, by DisplayScript.
constexpr std::array<std::string_view, kDisplayScriptCount> kScriptKeywords{"traditional", "simplified"};

// The index of `word` in `words`, if it is one of them.
template <std::size_t N>
std::optional<int16_t> Keyword(const std::array<std::string_view, N>& words, std::string_view word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<int16_t>(i);
    return std::nullopt;
}

// The birthplace that --place or --longitude with --tz name; nothing and a usage message when
// they name none. No option: a place that is not set.
std::optional<BirthPlace> PlaceOfOptions(const CLI::App& app, const Options& o, std::string& problem)
{
    if (app.count("--place")) {
        const std::optional<std::u16string> name = FromUtf8(o.place);
        const Place* listed = name ? FindPlace(*name) : nullptr;
        if (listed == nullptr) {
            problem = "--place: unknown place \"" + o.place + "\"";
            return std::nullopt;
        }
        const std::optional<BirthPlace> place = BirthPlaceOf(*listed);
        if (!place) problem = "--place: the time-zone database has no zone " + std::string(listed->timeZone);
        return place;
    }
    if (!app.count("--longitude") && !app.count("--tz")) return BirthPlace{};
    if (!app.count("--longitude") || !app.count("--tz")) {
        problem = "--longitude and --tz: each needs the other";
        return std::nullopt;
    }
    if (!(o.longitude >= -180.0 && o.longitude <= 180.0)) {
        problem = "--longitude: expected degrees from -180 to 180 (east positive)";
        return std::nullopt;
    }
    const std::optional<BirthPlace> place = PlaceByHand(o.longitude, o.timeZone);
    if (!place) problem = "--tz: unknown time zone \"" + o.timeZone + "\"";
    return place;
}

// An option given an empty value: CLI11 would read it as the option's default (0 for a number,
// the present moment for --date), so the run would silently be another than the one asked for.
std::optional<Stop> CheckNoEmptyValue(const CLI::App& app)
{
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_type_size_max() == 0) continue;  // a flag
        for (const std::string& value : option->results())
            if (value.empty()) return UsageError(option->get_name() + ": expected a value, got an empty one");
    }
    return std::nullopt;
}

// 1. Parse. Gives the exit status when the run ends here (--help, or an option CLI11 refuses).
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err)
{
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        return Report(err, {kExitUsage, e.what()});
    }
    return std::nullopt;
}

// 2. Check what CLI11 cannot, in the order the options' checks have always been made, and fill
// the request.
std::optional<Stop> CheckOptions(const CLI::App& app, const Options& o, ChartRequest& r)
{
    if (std::optional<Stop> stop = CheckNoEmptyValue(app)) return stop;
    if (app.count("--now")) {
        const std::optional<SystemTime> now = ParseMoment(o.now, ' ');
        if (!now) return UsageError("--now: expected \"YYYY-MM-DD HH:MM\"");
        r.fixedClock.emplace(*now);
    }
    if (o.settings != "saved" && o.settings != "zhongzhou" && o.settings != "general")
        return UsageError("--settings: expected saved, zhongzhou or general");
    if (o.board < 0 || o.board > 2) return UsageError("--board: expected 0, 1 or 2");
    if (o.scale < 1 || o.scale > 4) return UsageError("--scale: expected 1, 2, 3 or 4");
    if (o.crop && o.png.empty()) return UsageError("--crop: needs --png");
    if (o.face != "canvas" && o.face != "reading") return UsageError("--face: expected canvas or reading");
    if (app.count("--face") && o.png.empty() && o.pdf.empty()) return UsageError("--face: needs --png or --pdf");
    if (app.count("--face")) r.sheetFace = SheetFaceOfKeyword(o.face).value_or(SheetFace::Reading);
    if (app.count("--size") && o.face != "reading") return UsageError("--size: needs --face reading");
    if (o.size < kMinReadingSize || o.size > kMaxReadingSize) return UsageError("--size: expected 640 to 8000 pixels");
    if (o.face == "reading" && (app.count("--scale") || o.crop))
        return UsageError("--face reading: takes --size, not --scale or --crop");
    if (app.count("--paper") && !SheetPaperOfKeyword(o.paper)) return UsageError("--paper: expected a4 or letter");
    if ((app.count("--paper") || o.landscape) && o.pdf.empty()) return UsageError("--paper/--landscape: need --pdf");
    if (o.leap && !o.lunar) return UsageError("--leap: needs --lunar");
    if ((o.lunar || app.count("--time")) && o.date.empty()) return UsageError("--lunar/--time: need --date");
    if (o.last && !o.date.empty()) return UsageError("--last: cannot be used with --date");
    if (!o.fields.empty() && !o.json && !o.batch) return UsageError("--fields: needs --json or --batch");
    if (o.batch && (o.last || !o.date.empty() || !o.png.empty() || !o.taps.empty()))
        return UsageError("--batch: cannot be used with --date, --last, --png or --tap");
    if (app.count("--jobs") && !o.batch) return UsageError("--jobs: needs --batch");
    if (app.count("--jobs") && (o.jobs < 1 || o.jobs > kMostJobs))
        return UsageError("--jobs: expected 1 to " + std::to_string(kMostJobs) + " threads");
    if (o.batch && !o.pdf.empty()) return UsageError("--batch: cannot be used with --pdf");
    const auto gender = ParseGender(o.gender);
    if (!gender) return UsageError("--gender: expected male or female");
    r.gender = *gender;
    if (app.count("--flow")) {
        r.flowMoment = o.flow == "now" ? std::optional<SystemTime>(r.clock().Now()) : ParseMoment(o.flow, ' ');
        if (!r.flowMoment) return UsageError("--flow: expected \"YYYY-MM-DD HH:MM\" or now");
    }
    std::string placeProblem;
    const std::optional<BirthPlace> birthPlace = PlaceOfOptions(app, o, placeProblem);
    if (!birthPlace) return UsageError(placeProblem);
    r.birthPlace = *birthPlace;
    if (app.count("--correction")) {
        if (const std::optional<int16_t> word = Keyword(BirthCorrectionKeywords, o.correction))
            r.correction = BirthCorrectionOf(*word);
        if (!r.correction) return UsageError("--correction: expected none, dst or solar");
    }
    if (app.count("--zi-rule")) {
        if (const std::optional<int16_t> word = Keyword(ZiHourRuleKeywords, o.ziRule)) r.ziRule = ZiHourRuleOf(*word);
        if (!r.ziRule) return UsageError("--zi-rule: expected same-day or next-day");
    }
    r.birthMomentOptions = r.birthPlace.IsSet() || r.correction || r.ziRule;
    const std::optional<int16_t> script = Keyword(kScriptKeywords, o.script);
    if (!script) return UsageError("--script: expected traditional or simplified");
    r.script = DisplayScriptOf(*script).value_or(DisplayScript::Traditional);
    if (std::string unknown; !o.fields.empty() && !r.filter.Parse(o.fields, unknown))
        return UsageError("--fields: unknown key \"" + unknown + "\"");
    if (std::optional<std::string> problem = CheckSearchOptions(app, o.search, r.script, r.search))
        return UsageError(*problem);
    return std::nullopt;
}

void UseDefaultSet(ChartSettings& settings, const PackedOptions& options)
{
    UnpackOptions(options, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    settings.colourMode = 1;
    ApplySettings(settings);
}

void CopyLastInput(const ChartState& from, ChartState& to)
{
    to.birthTime = from.birthTime;
    to.gender = from.gender;
    to.boardMode = from.boardMode;
    to.personName = from.personName;
    to.compoundSurname = from.compoundSurname;
    to.recordIndex = from.recordIndex;
    to.birthPlace = from.birthPlace;
    to.birthCorrection = from.birthCorrection;
}

// 3. The settings the chart obeys (saved or a default set, with --zi-rule on top) and, with
// --last, the last input kept in the registry. The registry is only read; what of it could not be
// read is said once on err.
void LoadChartSettings(const Options& o, const ChartRequest& r, ChartSettings& settings, ChartState& state,
                       std::ostream& err)
{
    if (o.settings == "saved" || o.last) {
        ChartSettings saved;
        ChartState savedInput;
        const std::string notice = SettingsLoadNotice(LoadSettings(saved, savedInput, r.clock()));
        if (!notice.empty()) err << "tarnwickfold-chart: " << notice << "\n";
        if (o.settings == "saved") settings = saved;
        if (o.last) CopyLastInput(savedInput, state);
    }
    if (o.settings == "zhongzhou") UseDefaultSet(settings, ZhongzhouDefaults);
    if (o.settings == "general") UseDefaultSet(settings, GeneralDefaults);
    if (r.ziRule) settings.ziHourRule = *r.ziRule;
    settings.displayScript = r.script;
}

// 4. The birthplace and correction of the birth: those of the command line, over the saved ones
// of --last. A correction needs a place to correct for. Gives whether the JSON carries the birth
// moment's keys.
std::optional<Stop> SettleBirthMoment(const ChartRequest& r, ChartState& state, bool& birthMomentKeys)
{
    if (r.birthPlace.IsSet()) state.birthPlace = r.birthPlace;
    if (r.correction) state.birthCorrection = *r.correction;
    if (state.birthCorrection != BirthCorrection::None && !state.birthPlace.IsSet())
        return UsageError("--correction: needs --place or --longitude and --tz");
    birthMomentKeys =
        r.birthMomentOptions || state.birthPlace.IsSet() || state.birthCorrection != BirthCorrection::None;
    return std::nullopt;
}

// 5a. --batch: one chart per line of the input, one JSON object per line out (see batch_run.h).
// Exit status 3 when lines were read but none gave a chart, 4 when the output takes no more.
int RunBatchLines(BatchInput& input, BatchOutput& output, std::ostream& err, const ChartState& state,
                  const ChartSettings& settings, const Options& o, const ChartRequest& r, bool birthMomentKeys)
{
    BatchSettings batch;
    batch.settings = &settings;
    batch.present = ConvertPresentMoment(r.clock().Now());
    batch.start = state;
    batch.filter = r.filter;
    batch.flights = r.filter.Keeps("flyingTransformations");
    batch.flowMoment = r.flowMoment;
    batch.birthMomentKeys = birthMomentKeys;
    const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const BatchOutcome outcome = RunBatch(input, output, batch, std::min(jobs, kMostJobs));
    if (!outcome.written) return Report(err, {kExitRefused, "--batch: cannot write the output: " + outcome.problem});
    return outcome.read && !outcome.charted ? kExitConversion : kExitOk;
}

// 5b. The birth of one chart: the last input with --last, the present moment without --date,
// else --date and --time by either calendar; the gender and board mode of the options.
std::optional<Stop> SetBirth(const Options& o, const ChartRequest& r, ChartState& state)
{
    if (o.last) return std::nullopt;
    if (o.date.empty()) {
        state.birthTime = r.clock().Now();
    } else {
        const auto date = ParseDate(o.date);
        if (!date) return UsageError("--date: expected YYYY-MM-DD");
        TimeParts time{0, 0};
        if (!o.time.empty()) {
            const auto t = ParseTime(o.time);
            if (!t) return UsageError("--time: expected HH:MM");
            time = *t;
        }
        BirthRequest request{date->year, date->month, date->day, time.hour, time.minute, o.lunar, o.leap, 0, 0};
        switch (ResolveBirth(request, state.birthTime)) {
            case ResolveOutcome::Ok:
                break;
            case ResolveOutcome::NoSuchDate:
                return UsageError("--date: no such date");
            case ResolveOutcome::NoSuchLunarDate:
                return Stop{kExitConversion, "--date: no such lunar date"};
        }
    }
    state.gender = r.gender;
    state.boardMode = static_cast<int16_t>(o.board);
    return std::nullopt;
}

// What one chart's output is made of besides the chart state.
struct ChartExtras {
    bool ok = false;  // the birth moment converted
    RecordingMessageBox messages;
    Flow flow;
    ChartFlights flights;
};

// 5c. Casts the chart, applies the taps and computes its flow and flights.
std::optional<Stop> CastChart(const Options& o, const ChartRequest& r, const ChartSettings& settings, ChartState& state,
                              ChartExtras& chart)
{
    chart.ok = Recompute(state, settings, r.clock(), chart.messages, state.birthTime);
    if (chart.ok && !o.taps.empty()) {
        std::string problem;
        if (!ApplyTaps(state, settings, o.taps, problem)) return UsageError("--tap: " + problem);
    }
    if (chart.ok && r.flowMoment && !ComputeFlow(state, settings, *r.flowMoment, chart.flow))
        return UsageError("--flow: the calendar cannot convert the moment (it serves " +
                          std::to_string(kFirstServedYear) + " to " + std::to_string(kLastServedYear) + ")");
    ComputeFlights(state, settings, chart.flights);
    return std::nullopt;
}

void PrintMessages(std::ostream& err, const RecordingMessageBox& messages, DisplayScript script)
{
    // Phrase by phrase and character by character: a fixed message takes its reviewed form, and one
    // composed at run time (a zone's name in it) is converted too.
    for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i) {
        std::u16string text(messages.At(i));
        if (script == DisplayScript::Simplified) SimplifyText(text, text);
        err << ToUtf8(text) << "\n";
    }
}

// 6a. --pdf: the printed sheet, of the --flow moment or else the present, and with --search its
// query and the runs found, as many as page two holds; printed on the --now day.
std::optional<Stop> WriteSheet(const Options& o, const ChartRequest& r, const ChartSettings& settings,
                               const ChartState& state, const ChartExtras& chart)
{
    SheetOptions sheet;
    sheet.paper = SheetPaperOfKeyword(o.paper).value_or(SheetPaper::A4);
    sheet.orientation = o.landscape ? SheetOrientation::Landscape : SheetOrientation::Portrait;
    sheet.face = r.sheetFace;
    // The chart of a flow shows the flow's periods, its day and its hour, as the window does beside
    // the analysis panel; taps choose the periods instead.
    ChartState shown = state;
    Flow flow = chart.flow;
    if (chart.ok && !r.flowMoment) ComputeFlow(state, settings, r.clock().Now(), flow);
    if (chart.ok && r.flowMoment && o.taps.empty()) SelectFlowPeriods(shown, flow);
    std::vector<FlowSearchRun> runs;
    std::optional<SheetSearch> search;
    if (chart.ok && r.search) {
        constexpr std::size_t kSheetRuns = 200;  // more than a page holds; the rest are counted
        runs.resize(kSheetRuns);
        const FlowSearchRange range = SearchRangeOf(*r.search, state);
        const FlowSearchOutcome outcome = SearchFlows(state, settings, r.search->query, range, runs);
        runs.resize(static_cast<std::size_t>(outcome.stored));
        search = SheetSearch{r.search->text, r.search->query.step, range, runs, outcome.runs};
    }
    std::string problem;
    if (!WriteChartPdf(o.pdf, shown, settings, flow, chart.ok && r.flowMoment, search ? &*search : nullptr, sheet,
                       r.clock().Now(), problem))
        return Stop{kExitRefused, "--pdf: " + problem};
    return std::nullopt;
}

// 6. The chart's output: the picture first, then the JSON object or the readable chart, so that
// nothing goes to standard output when the picture cannot be written (exit status 4). Exit status 3
// when the birth moment did not convert.
int WriteChart(const Options& o, const ChartRequest& r, const ChartSettings& settings, const ChartState& state,
               const ChartExtras& chart, bool birthMomentKeys, std::ostream& out, std::ostream& err)
{
    const Flow* flow = r.flowMoment ? &chart.flow : nullptr;
    if (!o.png.empty()) {
        std::string problem;
        bool written = false;
        if (o.face == "reading") {
            // The reading chart of a flow shows the flow's periods, as the window does beside the
            // analysis panel; taps choose them instead.
            ChartState shown = state;
            if (chart.ok && flow && o.taps.empty()) SelectFlowPeriods(shown, *flow);
            written = WriteReadingPng(o.png, shown, settings, o.size, flow, problem);
        } else {
            written = WriteChartPng(o.png, state, settings, o.scale, o.crop, problem);
        }
        if (!written) return Report(err, {kExitRefused, "--png: " + problem});
    }
    if (!o.pdf.empty()) {
        if (std::optional<Stop> stop = WriteSheet(o, r, settings, state, chart)) return Report(err, *stop);
    }
    if (o.json) {
        ChartJsonWriter json;
        out << json.Chart(state, chart.ok, chart.messages, r.filter, {&chart.flights, flow, birthMomentKeys}) << "\n";
        // A birthplace whose zone cannot be read is said on stderr too, where the JSON hides it.
        if (const std::u16string_view zone =
                ZoneProblemMessage(state.birthTime, state.birthPlace, state.birthCorrection);
            !zone.empty())
            err << "tarnwickfold-chart: " << ToUtf8(zone) << "\n";
    } else {
        out << FormatChartText(state, settings, chart.ok, flow);
        PrintMessages(err, chart.messages, settings.displayScript);
    }
    return chart.ok ? kExitOk : kExitConversion;
}

// The whole run; the batch reads and writes `files` when given, else the streams.
int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                   const StandardFiles* files)
{
    Options o;
    CLI::App app{"紫微斗數命盤: computes (and paints) a Zi Wei Dou Shu chart", "tarnwickfold-chart"};
    AddOptions(app, o);
    if (const std::optional<int> status = ParseCommandLine(app, argc, argv, out, err)) return *status;
    if (app.count("--export-records") || app.count("--import-records"))
        return RunRecordCsvOptions(app, o.exportRecords, o.importRecords, out, err);

    ChartRequest request;
    if (const std::optional<Stop> stop = CheckOptions(app, o, request)) return Report(err, *stop);
    ChartSettings settings;
    ChartState state;
    LoadChartSettings(o, request, settings, state, err);
    bool birthMomentKeys = false;
    if (const std::optional<Stop> stop = SettleBirthMoment(request, state, birthMomentKeys)) return Report(err, *stop);
    if (o.batch) {
        if (files != nullptr) {
            FileInput input(files->in);
            FileOutput output(files->out);
            return RunBatchLines(input, output, err, state, settings, o, request, birthMomentKeys);
        }
        StreamInput input(in);
        StreamOutput output(out);
        return RunBatchLines(input, output, err, state, settings, o, request, birthMomentKeys);
    }

    if (const std::optional<Stop> stop = SetBirth(o, request, state)) return Report(err, *stop);
    ChartExtras chart;
    if (const std::optional<Stop> stop = CastChart(o, request, settings, state, chart)) return Report(err, *stop);
    if (request.search) {
        if (!chart.ok) PrintMessages(err, chart.messages, settings.displayScript);
        // The sheet first, so that nothing is printed when it cannot be written.
        if (!o.pdf.empty())
            if (std::optional<Stop> stop = WriteSheet(o, request, settings, state, chart)) return Report(err, *stop);
        if (chart.ok) WriteSearch(*request.search, state, settings, o.json, out);
        return chart.ok ? kExitOk : kExitConversion;
    }
    return WriteChart(o, request, settings, state, chart, birthMomentKeys, out, err);
}

}  // namespace

int RunChartCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err)
{
    return RunCommandLine(argc, argv, in, out, err, nullptr);
}

int RunChartCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
                const StandardFiles& files)
{
    return RunCommandLine(argc, argv, in, out, err, &files);
}

}  // namespace twf
