#include "cli/chart_cli.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_text.h"
#include "calendar/day_numbers.h"
#include "calendar/lunar_calendar.h"
#include "cli/batch_chart.h"
#include "cli/birth_request.h"
#include "cli/chart_json.h"
#include "cli/chart_output.h"
#include "cli/record_csv_cli.h"
#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "engine/recompute.h"
#include "model/messages.h"
#include "platform/utf8.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "view/chart_text.h"

namespace twf {
namespace {

struct Options {
    std::string date, time, gender = "male", now, settings = "saved", fields, png, flow;
    int board = 0;
    int scale = 1;
    bool lunar = false, leap = false, last = false, json = false, batch = false, crop = false;
    std::vector<std::string> taps;
    std::string exportRecords, importRecords;
    std::string place, timeZone, correction, ziRule;
    double longitude = 0;
};

// A usage error: one line naming the option, exit status 2.
int Usage(std::ostream& err, std::string_view message)
{
    err << "tarnwickfold-chart: " << message << "\n";
    return kExitUsage;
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

void PrintMessages(std::ostream& err, const RecordingMessageBox& messages)
{
    for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i)
        err << ToUtf8(messages.At(i)) << "\n";
}

int RunBatch(std::istream& in, std::ostream& out, ChartState& state, const ChartSettings& settings, const Clock& clock,
             const ChartFieldFilter& filter, const std::optional<SystemTime>& flowMoment, bool birthMomentKeys)
{
    std::string line;
    ChartJsonWriter json;
    RecordingMessageBox messages;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ChartBatchLine(line, state, settings, clock, messages, filter, json, flowMoment ? &*flowMoment : nullptr,
                       birthMomentKeys);
        const std::string_view text = json.Text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.put('\n');
    }
    out.flush();
    return kExitOk;
}

}  // namespace

int RunChartCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err)
{
    Options o;
    CLI::App app{"紫微斗數命盤: computes (and paints) a Zi Wei Dou Shu chart", "tarnwickfold-chart"};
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
    app.add_option("--png", o.png, "write the chart as the program paints it to this PNG file");
    app.add_option("--scale", o.scale, "with --png: integer factor 1 to 4 (default 1)");
    app.add_flag("--crop", o.crop,
                 "with --png: the chart alone, as the program saves it, without the button strip and the blank foot");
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
    auto* exportRecords =
        app.add_option("--export-records", o.exportRecords, "write every person of the record store to this CSV file")
            ->type_name("FILE");
    auto* importRecords = app.add_option("--import-records", o.importRecords,
                                         "add the people of this CSV file to the record store (all or none)")
                              ->type_name("FILE");
    exportRecords->excludes(importRecords);
    app.footer(
        "Exit status: 0 success; 2 a usage error (the message names the option); 3 the birth moment "
        "cannot be converted; 4 --export-records or --import-records refused the file or the record "
        "store (the message names the line; nothing is imported). With --place, --longitude/--tz, "
        "--correction or --zi-rule, the JSON also has enteredTime, place, correction, correctionMinutes and "
        "daylightSaving after birthTime, which is then the moment the chart is cast for.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        return Usage(err, e.what());
    }
    if (app.count("--export-records") || app.count("--import-records"))
        return RunRecordCsvOptions(app, o.exportRecords, o.importRecords, out, err);

    // The present moment.
    std::optional<FixedClock> fixedClock;
    LocalClock localClock;
    if (app.count("--now")) {
        const std::optional<SystemTime> now = ParseMoment(o.now, ' ');
        if (!now) return Usage(err, "--now: expected \"YYYY-MM-DD HH:MM\"");
        fixedClock.emplace(*now);
    }
    const Clock& clock = fixedClock ? static_cast<const Clock&>(*fixedClock) : localClock;

    // Option checks that CLI11 cannot make.
    if (o.settings != "saved" && o.settings != "zhongzhou" && o.settings != "general")
        return Usage(err, "--settings: expected saved, zhongzhou or general");
    if (o.board < 0 || o.board > 2) return Usage(err, "--board: expected 0, 1 or 2");
    if (o.scale < 1 || o.scale > 4) return Usage(err, "--scale: expected 1, 2, 3 or 4");
    if (o.crop && o.png.empty()) return Usage(err, "--crop: needs --png");
    if (o.leap && !o.lunar) return Usage(err, "--leap: needs --lunar");
    if ((o.lunar || app.count("--time")) && o.date.empty()) return Usage(err, "--lunar/--time: need --date");
    if (o.last && !o.date.empty()) return Usage(err, "--last: cannot be used with --date");
    if (!o.fields.empty() && !o.json && !o.batch) return Usage(err, "--fields: needs --json or --batch");
    if (o.batch && (o.last || !o.date.empty() || !o.png.empty() || !o.taps.empty()))
        return Usage(err, "--batch: cannot be used with --date, --last, --png or --tap");
    const auto gender = ParseGender(o.gender);
    if (!gender) return Usage(err, "--gender: expected male or female");
    std::optional<SystemTime> flowMoment;
    if (app.count("--flow")) {
        flowMoment = o.flow == "now" ? std::optional<SystemTime>(clock.Now()) : ParseMoment(o.flow, ' ');
        if (!flowMoment) return Usage(err, "--flow: expected \"YYYY-MM-DD HH:MM\" or now");
    }
    std::string placeProblem;
    const std::optional<BirthPlace> birthPlace = PlaceOfOptions(app, o, placeProblem);
    if (!birthPlace) return Usage(err, placeProblem);
    std::optional<int16_t> correction;
    if (app.count("--correction")) {
        correction = Keyword(BirthCorrectionKeywords, o.correction);
        if (!correction) return Usage(err, "--correction: expected none, dst or solar");
        if (*correction != 0 && !birthPlace->IsSet() && !o.last)
            return Usage(err, "--correction: needs --place or --longitude and --tz");
    }
    std::optional<int16_t> ziRule;
    if (app.count("--zi-rule")) {
        ziRule = Keyword(ZiHourRuleKeywords, o.ziRule);
        if (!ziRule) return Usage(err, "--zi-rule: expected same-day or next-day");
    }
    const bool birthMomentOptions = birthPlace->IsSet() || correction || ziRule;
    ChartFieldFilter filter;
    if (std::string unknown; !o.fields.empty() && !filter.Parse(o.fields, unknown))
        return Usage(err, "--fields: unknown key \"" + unknown + "\"");

    ChartSettings settings;
    ChartState state;
    if (o.settings == "saved" || o.last) {
        ChartSettings saved;
        ChartState savedInput;
        LoadSettings(saved, savedInput, clock);
        if (o.settings == "saved") settings = saved;
        if (o.last) CopyLastInput(savedInput, state);
    }
    if (o.settings == "zhongzhou") UseDefaultSet(settings, ZhongzhouDefaults);
    if (o.settings == "general") UseDefaultSet(settings, GeneralDefaults);
    if (ziRule) settings.ziHourRule = *ziRule;
    // A place or correction given on the command line replaces the saved one of --last.
    if (birthPlace->IsSet()) state.birthPlace = *birthPlace;
    if (correction) state.birthCorrection = *correction;
    if (state.birthCorrection != 0 && !state.birthPlace.IsSet())
        return Usage(err, "--correction: needs --place or --longitude and --tz");
    const bool birthMomentKeys = birthMomentOptions || state.birthPlace.IsSet() || state.birthCorrection != 0;

    if (o.batch) return RunBatch(in, out, state, settings, clock, filter, flowMoment, birthMomentKeys);

    if (!o.last) {
        if (o.date.empty()) {
            state.birthTime = clock.Now();
        } else {
            const auto date = ParseDate(o.date);
            if (!date) return Usage(err, "--date: expected YYYY-MM-DD");
            TimeParts time{0, 0};
            if (!o.time.empty()) {
                const auto t = ParseTime(o.time);
                if (!t) return Usage(err, "--time: expected HH:MM");
                time = *t;
            }
            BirthRequest request{date->year, date->month, date->day, time.hour, time.minute, o.lunar, o.leap, 0, 0};
            switch (ResolveBirth(request, state.birthTime)) {
                case ResolveOutcome::Ok:
                    break;
                case ResolveOutcome::NoSuchDate:
                    return Usage(err, "--date: no such date");
                case ResolveOutcome::NoSuchLunarDate:
                    err << "tarnwickfold-chart: --date: no such lunar date\n";
                    return kExitConversion;
            }
        }
        state.gender = *gender;
        state.boardMode = static_cast<int16_t>(o.board);
    }

    RecordingMessageBox messages;
    const bool ok = Recompute(state, settings, clock, messages, state.birthTime);
    if (ok && !o.taps.empty()) {
        std::string problem;
        if (!ApplyTaps(state, settings, o.taps, problem)) return Usage(err, "--tap: " + problem);
    }

    Flow flow;
    if (ok && flowMoment && !ComputeFlow(state, settings, *flowMoment, flow))
        return Usage(err, "--flow: the calendar cannot convert the moment (it serves " +
                              std::to_string(kFirstServedYear) + " to " + std::to_string(kLastServedYear) + ")");
    ChartFlights flights;
    ComputeFlights(state, settings, flights);

    if (o.json) {
        ChartJsonWriter json;
        out << json.Chart(state, ok, messages, filter, {&flights, flowMoment ? &flow : nullptr, birthMomentKeys})
            << "\n";
    } else {
        out << FormatChartText(state, settings, ok, flowMoment ? &flow : nullptr);
        PrintMessages(err, messages);
    }
    if (!o.png.empty()) {
        std::string problem;
        if (!WriteChartPng(o.png, state, settings, o.scale, o.crop, problem)) {
            err << "tarnwickfold-chart: --png: " << problem << "\n";
            return kExitUsage;
        }
    }
    return ok ? kExitOk : kExitConversion;
}

}  // namespace twf
