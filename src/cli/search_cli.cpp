#include "cli/search_cli.h"

#include <ostream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "calendar/birth_moment.h"
#include "calendar/lunar_calendar.h"
#include "cli/birth_request.h"
#include "model/simplified_text.h"
#include "platform/utf8.h"
#include "view/flow_search_text.h"

namespace twf {
namespace {

// The flow's JSON names of the levels, coarsest first.
constexpr std::array<const char*, kFlowLevelCount> kLevelKeys{"decade", "minorLimit", "year", "month", "day", "hour"};

// The start of a day --from or --to names, if it is a day of the served years.
std::optional<SystemTime> ServedDay(const std::string& text)
{
    const std::optional<SystemTime> day = ParseMoment(text + " 00:00", ' ');
    if (!day || !IsServedYear(day->year)) return std::nullopt;
    return day;
}

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// A line of the readable results, in the chart's script (--script); the JSON is the same in both.
std::string Readable(std::u16string text, DisplayScript script)
{
    if (script == DisplayScript::Simplified) SimplifyText(text, text);
    return ToUtf8(text);
}

// {"from":"…","to":"…","lunar":"…","age":n,"levels":{"decade":p,…}}.
void WriteRunJson(const FlowSearchRun& run, FlowLevel step, rapidjson::StringBuffer& buffer)
{
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("from");
    json.String(Utf8(SearchMomentText(run.from)).c_str());
    json.Key("to");
    json.String(Utf8(SearchMomentText(run.to)).c_str());
    json.Key("lunar");
    const std::string lunar = Utf8(FlowSearchRunLabel(run, step));
    json.String(lunar.c_str(), static_cast<rapidjson::SizeType>(lunar.size()));
    json.Key("age");
    json.Int(run.first.age);
    json.Key("levels");
    json.StartObject();
    for (int k = 0; k <= static_cast<int>(step) && k < kFlowLevelCount; ++k) {
        json.Key(kLevelKeys[static_cast<std::size_t>(k)]);
        json.Int(run.palaces[static_cast<std::size_t>(k)]);
    }
    json.EndObject();
    json.EndObject();
}

// Writes each run as it closes: a line of text, or a JSON object on its own line.
class SearchPrinter final : public FlowSearchSink {
public:
    SearchPrinter(const ChartState& state, FlowLevel step, bool json, std::ostream& out, DisplayScript script)
        : state_(state), step_(step), json_(json), out_(out), script_(script)
    {
    }
    bool Found(const FlowSearchRun& run) noexcept override
    {
        if (json_) {
            WriteRunJson(run, step_, buffer_);
            out_ << buffer_.GetString() << '\n';
        } else {
            out_ << Readable(FlowSearchRunLine(state_, run, step_), script_) << '\n';
        }
        return true;
    }

private:
    const ChartState& state_;
    FlowLevel step_;
    bool json_;
    std::ostream& out_;
    DisplayScript script_;
    rapidjson::StringBuffer buffer_;
};

}  // namespace

void AddSearchOptions(CLI::App& app, SearchOptions& options)
{
    app.add_option("--search", options.query,
                   "the periods in which the query holds, e.g. \"流年忌入夫妻，大限忌入夫妻\" (text; with --json one "
                   "object per run and line)");
    app.add_option("--from", options.from, "with --search: the first day searched, YYYY-MM-DD (default: the birth)");
    app.add_option("--to", options.to, "with --search: the last day searched, YYYY-MM-DD (default: 2099-12-31)");
}

std::optional<std::string> CheckSearchOptions(const CLI::App& app, const SearchOptions& options, DisplayScript script,
                                              std::optional<SearchRequest>& request)
{
    request.reset();
    if (!app.count("--search")) {
        if (app.count("--from") || app.count("--to")) return "--from/--to: need --search";
        return std::nullopt;
    }
    for (const char* other : {"--batch", "--png", "--tap", "--flow", "--fields"})
        if (app.count(other)) return "--search: cannot be used with --batch, --png, --tap, --flow or --fields";
    SearchRequest r;
    const std::optional<std::u16string> text = FromUtf8(options.query);
    if (!text) return "--search: the query is not UTF-8 text";
    r.text = *text;
    if (const QueryParse parse = ParseFlowQuery(r.text, r.query); !parse.Ok())
        return "--search: " + Readable(QueryProblemMessage(r.text, parse), script);
    const std::string served =
        " from " + std::to_string(kFirstServedYear) + "-01-01 to " + std::to_string(kLastServedYear) + "-12-31";
    if (app.count("--from")) {
        r.from = ServedDay(options.from);
        if (!r.from) return "--from: expected a day YYYY-MM-DD" + served;
    }
    if (app.count("--to")) {
        const std::optional<SystemTime> last = ServedDay(options.to);
        if (!last) return "--to: expected a day YYYY-MM-DD" + served;
        r.to = AddMinutes(*last, 24 * 60);  // the end of that day
    }
    if (r.from && r.to && MomentMinutes(*r.from) >= MomentMinutes(*r.to)) return "--from: after --to";
    request = std::move(r);
    return std::nullopt;
}

FlowSearchRange SearchRangeOf(const SearchRequest& request, const ChartState& state)
{
    FlowSearchRange range = LifeRange(state);
    if (request.from) range.from = *request.from;
    if (request.to) range.to = *request.to;
    return range;
}

void WriteSearch(const SearchRequest& request, const ChartState& state, const ChartSettings& settings, bool json,
                 std::ostream& out)
{
    const FlowSearchRange range = SearchRangeOf(request, state);
    const FlowLevel step = request.query.step;
    const DisplayScript script = settings.displayScript;
    if (!json) out << Readable(FlowSearchHeading(request.text, step, range), script) << '\n';
    SearchPrinter printer(state, step, json, out, script);
    const FlowSearchOutcome outcome = SearchFlows(state, settings, request.query, range, printer);
    if (!json)
        out << Readable(FlowSearchCountText(outcome.runs, static_cast<std::size_t>(outcome.runs)), script) << '\n';
    out.flush();
}

}  // namespace twf
