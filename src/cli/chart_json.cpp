#include "cli/chart_json.h"

#include <array>
#include <charconv>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/utf8.h"

namespace twf {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

rapidjson::StringBuffer& Buffer()
{
    static rapidjson::StringBuffer buffer;
    return buffer;
}

// One buffer and one writer for the whole run, so the batch path allocates nothing per line
// once they have grown to a chart's size.
JsonWriter& StartWriter()
{
    static JsonWriter writer(Buffer());
    Buffer().Clear();
    writer.Reset(Buffer());
    return writer;
}

void CopyOut(std::string& out) { out.assign(Buffer().GetString(), Buffer().GetSize()); }

void WriteUtf16(JsonWriter& w, std::u16string_view text)
{
    std::string utf8;
    AppendUtf8(utf8, text);
    w.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
}

void WriteTime(JsonWriter& w, const SystemTime& t)
{
    w.StartObject();
    w.Key("year"); w.Uint(t.year);
    w.Key("month"); w.Uint(t.month);
    w.Key("dayOfWeek"); w.Uint(t.dayOfWeek);
    w.Key("day"); w.Uint(t.day);
    w.Key("hour"); w.Uint(t.hour);
    w.Key("minute"); w.Uint(t.minute);
    w.Key("second"); w.Uint(t.second);
    w.Key("milliseconds"); w.Uint(t.milliseconds);
    w.EndObject();
}

// Arrays of small numbers are the bulk of a chart; they hold no strings, so their text is
// composed straight into the writer's buffer: the writer places the value (its comma and colon)
// through an empty raw value, and the array's characters follow it.
class RawArray {
public:
    RawArray(JsonWriter& w, std::size_t maxSize) : reserved_(maxSize)
    {
        w.RawValue("", 0, rapidjson::kArrayType);
        begin_ = cursor_ = Buffer().Push(maxSize);
    }
    ~RawArray() { Buffer().Pop(reserved_ - static_cast<std::size_t>(cursor_ - begin_)); }
    RawArray(const RawArray&) = delete;
    RawArray& operator=(const RawArray&) = delete;

    void Open() { *cursor_++ = '['; }
    void Close() { *cursor_++ = ']'; }
    void Comma() { *cursor_++ = ','; }
    void Number(int value) { cursor_ = std::to_chars(cursor_, begin_ + reserved_, value).ptr; }
    void Literal(std::string_view literal)
    {
        std::memcpy(cursor_, literal.data(), literal.size());
        cursor_ += literal.size();
    }

private:
    std::size_t reserved_;
    char* begin_ = nullptr;
    char* cursor_ = nullptr;
};

// Room for each array: an int16 takes at most 6 characters, a star entry at most 40.
constexpr std::size_t kPalaceArrayRoom = 2 + 12 * 7;
constexpr std::size_t kStarsRoom = 2 + kStarCount * 41;
constexpr std::size_t kPalaceStarsRoom = 2 + kPalaceCount * (3 + kPalaceSlots * 7);

void WriteArray(JsonWriter& w, const PalaceArray& values)
{
    RawArray a(w, kPalaceArrayRoom);
    a.Open();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) a.Comma();
        a.Number(values[i]);
    }
    a.Close();
}

void WriteStars(JsonWriter& w, const ChartState& s)
{
    // A star's entry is meaningful only when it stands in a palace's list.
    std::array<bool, kStarCount> listed{};
    for (int p = 0; p < kPalaceCount; ++p)
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            const int id = s.palaceStars[p][k];
            if (id >= 0 && id < kStarCount) listed[id] = true;
        }
    RawArray a(w, kStarsRoom);
    a.Open();
    for (int id = 0; id < kStarCount; ++id) {
        if (id) a.Comma();
        if (!listed[id]) { a.Literal("null"); continue; }
        a.Literal("{\"position\":");
        a.Number(s.stars[id].position);
        a.Literal(",\"transformation\":");
        a.Number(s.stars[id].transformation);
        a.Literal("}");
    }
    a.Close();
}

void WritePalaceStars(JsonWriter& w, const ChartState& s)
{
    RawArray a(w, kPalaceStarsRoom);
    a.Open();
    for (int p = 0; p < kPalaceCount; ++p) {
        if (p) a.Comma();
        a.Open();
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            if (k) a.Comma();
            a.Number(s.palaceStars[p][k]);
        }
        a.Close();
    }
    a.Close();
}

struct Field {
    std::string_view name;
    void (*write)(JsonWriter&, const ChartState&);
};

#define TWF_INT(f) Field{#f, [](JsonWriter& w, const ChartState& s) { w.Int(s.f); }}
#define TWF_ARRAY(f) Field{#f, [](JsonWriter& w, const ChartState& s) { WriteArray(w, s.f); }}

const std::array kFields{
    Field{"birthTime", [](JsonWriter& w, const ChartState& s) { WriteTime(w, s.birthTime); }},
    TWF_INT(gender),
    TWF_INT(boardMode),
    Field{"personName", [](JsonWriter& w, const ChartState& s) { WriteUtf16(w, s.personName.view()); }},
    TWF_INT(compoundSurname),
    Field{"nowTime", [](JsonWriter& w, const ChartState& s) { WriteTime(w, s.nowTime); }},
    TWF_INT(recordIndex),
    TWF_INT(lunarYear),
    TWF_INT(lunarMonth),
    TWF_INT(lunarDay),
    TWF_INT(lunarLeap),
    TWF_INT(hourPosition),
    TWF_INT(yearPillarStem),
    TWF_INT(yearPillarBranch),
    TWF_INT(monthPillarStem),
    TWF_INT(monthPillarBranch),
    TWF_INT(dayPillarStem),
    TWF_INT(dayPillarBranch),
    TWF_INT(hourPillarStem),
    TWF_INT(hourPillarBranch),
    TWF_INT(solarTermYear),
    TWF_INT(solarTermMonth),
    TWF_INT(currentLunarYear),
    TWF_INT(currentYearStem),
    TWF_INT(currentYearBranch),
    TWF_INT(yearStem),
    TWF_INT(yearBranch),
    TWF_INT(forward),
    TWF_ARRAY(palaceStem),
    TWF_INT(lifePalace),
    TWF_INT(bodyPalace),
    TWF_ARRAY(palaceRole),
    TWF_INT(ziDou),
    TWF_INT(bureau),
    TWF_INT(age),
    TWF_ARRAY(decadeStart),
    TWF_INT(currentDecade),
    TWF_INT(minorLimitPalace),
    TWF_ARRAY(minorLimitAge),
    Field{"stars", WriteStars},
    Field{"palaceStars", WritePalaceStars},
    TWF_ARRAY(palaceStarCount),
    TWF_ARRAY(stageAt),
    TWF_ARRAY(boshiAt),
    TWF_ARRAY(jiangxingAt),
    TWF_ARRAY(suijianAt),
    TWF_INT(periodLevel),
    TWF_INT(highlightPalace),
    TWF_INT(selectedDecade),
    TWF_INT(selectedYear),
    TWF_INT(selectedMonth),
    TWF_ARRAY(decadeYearAge),
    TWF_ARRAY(decadeYear),
    TWF_ARRAY(decadeYearStem),
    TWF_ARRAY(decadeYearBranch),
    TWF_INT(selectedYearStem),
    TWF_INT(selectedYearBranch),
    TWF_INT(selectedYearLeapMonth),
    TWF_INT(firstMonthPalace),
    TWF_ARRAY(monthOfPalace),
    TWF_ARRAY(monthStem),
    TWF_ARRAY(monthBranch),
    TWF_INT(showElements),
    TWF_INT(showCalendarYears),
};

#undef TWF_INT
#undef TWF_ARRAY

// "ok" and "messages" come first and are filtered like the others.
constexpr std::size_t kOkField = kFields.size();
constexpr std::size_t kMessagesField = kFields.size() + 1;
static_assert(kFields.size() + 2 <= kChartJsonFieldCapacity);

}  // namespace

std::size_t ChartJsonFieldCount() { return kFields.size() + 2; }

std::string_view ChartJsonFieldName(std::size_t field)
{
    if (field == kOkField) return "ok";
    if (field == kMessagesField) return "messages";
    return field < kFields.size() ? kFields[field].name : std::string_view{};
}

bool ChartFieldFilter::Parse(std::string_view list, std::string& unknown)
{
    keep_.reset();
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        bool found = false;
        for (std::size_t f = 0; f < ChartJsonFieldCount(); ++f)
            if (ChartJsonFieldName(f) == name) { keep_.set(f); found = true; }
        if (!found) { unknown = std::string(name); return false; }
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

void WriteChartJson(std::string& out, const ChartState& state, bool ok, const RecordingMessageBox& messages,
                    const ChartFieldFilter& filter)
{
    JsonWriter& w = StartWriter();
    w.StartObject();
    if (filter.Keeps(kOkField)) { w.Key("ok"); w.Bool(ok); }
    if (filter.Keeps(kMessagesField)) {
        w.Key("messages");
        w.StartArray();
        for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i)
            WriteUtf16(w, messages.At(i));
        w.EndArray();
    }
    for (std::size_t f = 0; f < kFields.size(); ++f) {
        if (!filter.Keeps(f)) continue;
        w.Key(kFields[f].name.data(), static_cast<rapidjson::SizeType>(kFields[f].name.size()));
        kFields[f].write(w, state);
    }
    w.EndObject();
    CopyOut(out);
}

void WriteErrorJson(std::string& out, std::string_view error)
{
    JsonWriter& w = StartWriter();
    w.StartObject();
    w.Key("error");
    w.String(error.data(), static_cast<rapidjson::SizeType>(error.size()));
    w.EndObject();
    CopyOut(out);
}

}  // namespace twf
