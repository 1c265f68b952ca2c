#include "cli/chart_json.h"

#include <array>
#include <charconv>
#include <cstring>
#include <optional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/utf8.h"

namespace twf {
namespace {

// The chart's JSON text, composed in one buffer for the whole run so the batch path allocates
// nothing per line. Its structure and its numbers (nearly all of a chart) are plain characters;
// every string goes through RapidJSON's writer, which escapes it.
class JsonText {
public:
    // A chart's text stays far below this: 119 star entries, a few hundred small numbers, a name
    // of at most 40 code units and a few fixed messages.
    static constexpr std::size_t kCapacity = 64 * 1024;

    void Clear() { size_ = 0; }
    std::string_view View() const { return {text_.data(), size_}; }

    void Char(char c)
    {
        if (size_ < kCapacity) text_[size_++] = c;
    }
    void Raw(std::string_view raw)
    {
        const std::size_t n = std::min(raw.size(), kCapacity - size_);
        std::memcpy(text_.data() + size_, raw.data(), n);
        size_ += n;
    }
    void Int(int value)
    {
        if (kCapacity - size_ < 12) return;
        if (value >= kFirstSmall && value <= kLastSmall) {
            // Nearly every number of a chart is a small index: copy its digits from a table.
            const SmallNumber& n = SmallNumbers()[static_cast<std::size_t>(value - kFirstSmall)];
            std::memcpy(text_.data() + size_, n.digits.data(), 4);
            size_ += n.size;
            return;
        }
        size_ = static_cast<std::size_t>(std::to_chars(text_.data() + size_, text_.data() + kCapacity, value).ptr -
                                         text_.data());
    }
    // Copies `size` characters from a buffer of at least kPadded readable characters: a copy of a
    // fixed length is a few moves, where one of a varying length is a library call.
    static constexpr std::size_t kPadded = 48;
    void Padded(const char* text, std::size_t size)
    {
        if (kCapacity - size_ < kPadded) return Raw(std::string_view(text, size));
        std::memcpy(text_.data() + size_, text, kPadded);
        size_ += size;
    }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Null() { Raw("null"); }

    // A UTF-16 text as a JSON string, escaped by RapidJSON.
    void String(std::u16string_view text)
    {
        utf8_.clear();
        AppendUtf8(utf8_, text);
        String(std::string_view(utf8_));
    }
    void String(std::string_view utf8)
    {
        strings_.Clear();
        writer_.Reset(strings_);
        writer_.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
        Raw(std::string_view(strings_.GetString(), strings_.GetSize()));
    }

    // `"name":`, after a comma unless it is the object's first member.
    void Key(std::string_view name, bool& first)
    {
        if (!first) Char(',');
        first = false;
        Char('"');
        Raw(name);
        Raw("\":");
    }

    void Array(const PalaceArray& values)
    {
        Char('[');
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) Char(',');
            Int(values[i]);
        }
        Char(']');
    }

    void Time(const SystemTime& t)
    {
        Raw("{\"year\":"); Int(t.year);
        Raw(",\"month\":"); Int(t.month);
        Raw(",\"dayOfWeek\":"); Int(t.dayOfWeek);
        Raw(",\"day\":"); Int(t.day);
        Raw(",\"hour\":"); Int(t.hour);
        Raw(",\"minute\":"); Int(t.minute);
        Raw(",\"second\":"); Int(t.second);
        Raw(",\"milliseconds\":"); Int(t.milliseconds);
        Char('}');
    }

private:
    static constexpr int kFirstSmall = -1;
    static constexpr int kLastSmall = 255;
    struct SmallNumber {
        std::array<char, 4> digits{};
        std::size_t size = 0;
    };
    static const std::array<SmallNumber, kLastSmall - kFirstSmall + 1>& SmallNumbers()
    {
        static const auto table = [] {
            std::array<SmallNumber, kLastSmall - kFirstSmall + 1> t{};
            for (int v = kFirstSmall; v <= kLastSmall; ++v) {
                SmallNumber& n = t[static_cast<std::size_t>(v - kFirstSmall)];
                n.size = static_cast<std::size_t>(std::to_chars(n.digits.data(), n.digits.data() + 4, v).ptr -
                                                  n.digits.data());
            }
            return t;
        }();
        return table;
    }

    std::array<char, kCapacity> text_{};
    std::size_t size_ = 0;
    std::string utf8_;
    rapidjson::StringBuffer strings_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_{strings_};
};

JsonText& Text()
{
    static JsonText text;
    text.Clear();
    return text;
}

void WriteArray(JsonText& w, const PalaceArray& values) { w.Array(values); }

// The text of a listed star's entry, {"position":p,"transformation":t}, for every position
// −1..11 and transformation −1 or 28..31, made once: most of a chart's JSON is these entries.
class StarEntryTexts {
public:
    StarEntryTexts()
    {
        for (int p = -1; p < kPalaceCount; ++p)
            for (int t = -1; t < 4; ++t) {
                Entry& e = entries_[static_cast<std::size_t>((p + 1) * 5 + (t + 1))];
                char* end = e.text.data() + e.text.size();
                char* c = e.text.data();
                c = Append(c, "{\"position\":");
                c = std::to_chars(c, end, p).ptr;
                c = Append(c, ",\"transformation\":");
                c = std::to_chars(c, end, t < 0 ? -1 : 28 + t).ptr;
                *c++ = '}';
                e.size = static_cast<std::size_t>(c - e.text.data());
            }
    }

    // Writes the entry's text; false for values outside those ranges (written number by number).
    bool Write(JsonText& w, int position, int transformation) const
    {
        const int t = transformation == -1 ? -1 : transformation - 28;
        if (position < -1 || position >= kPalaceCount || t < -1 || t > 3) return false;
        const Entry& e = entries_[static_cast<std::size_t>((position + 1) * 5 + (t + 1))];
        w.Padded(e.text.data(), e.size);
        return true;
    }

private:
    struct Entry {
        std::array<char, JsonText::kPadded> text{};
        std::size_t size = 0;
    };
    static char* Append(char* c, std::string_view s)
    {
        std::memcpy(c, s.data(), s.size());
        return c + s.size();
    }
    std::array<Entry, 13 * 5> entries_{};
};

void WriteStars(JsonText& w, const ChartState& s)
{
    static const StarEntryTexts texts;
    // A star's entry is meaningful only when it stands in a palace's list.
    std::array<bool, kStarCount> listed{};
    for (int p = 0; p < kPalaceCount; ++p)
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            const int id = s.palaceStars[p][k];
            if (id >= 0 && id < kStarCount) listed[id] = true;
        }
    w.Char('[');
    for (int id = 0; id < kStarCount; ++id) {
        if (id) w.Char(',');
        if (!listed[id]) { w.Null(); continue; }
        const StarPlacement& star = s.stars[id];
        if (texts.Write(w, star.position, star.transformation)) continue;
        w.Raw("{\"position\":");
        w.Int(star.position);
        w.Raw(",\"transformation\":");
        w.Int(star.transformation);
        w.Char('}');
    }
    w.Char(']');
}

void WritePalaceStars(JsonText& w, const ChartState& s)
{
    w.Char('[');
    for (int p = 0; p < kPalaceCount; ++p) {
        if (p) w.Char(',');
        w.Char('[');
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            if (k) w.Char(',');
            w.Int(s.palaceStars[p][k]);
        }
        w.Char(']');
    }
    w.Char(']');
}

struct Field {
    std::string_view name;
    void (*write)(JsonText&, const ChartState&);
};

#define TWF_INT(f) Field{#f, [](JsonText& w, const ChartState& s) { w.Int(s.f); }}
#define TWF_ARRAY(f) Field{#f, [](JsonText& w, const ChartState& s) { WriteArray(w, s.f); }}

constexpr std::array kFields{
    Field{"birthTime", [](JsonText& w, const ChartState& s) { w.Time(s.birthTime); }},
    TWF_INT(gender),
    TWF_INT(boardMode),
    Field{"personName", [](JsonText& w, const ChartState& s) { w.String(s.personName.view()); }},
    TWF_INT(compoundSurname),
    Field{"nowTime", [](JsonText& w, const ChartState& s) { w.Time(s.nowTime); }},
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

constexpr bool KeysFitTheirPadding()
{
    for (const Field& f : kFields)
        if (f.name.size() + 3 > JsonText::kPadded) return false;
    return true;
}
static_assert(KeysFitTheirPadding());

// `"name":` of every field, padded for JsonText::Padded.
struct KeyText {
    std::array<char, JsonText::kPadded> text{};
    std::size_t size = 0;
};

const std::array<KeyText, kFields.size()>& KeyTexts()
{
    static const auto keys = [] {
        std::array<KeyText, kFields.size()> k{};
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            const std::string_view name = kFields[f].name;
            KeyText& key = k[f];
            key.text[0] = '"';
            std::memcpy(key.text.data() + 1, name.data(), name.size());
            key.text[name.size() + 1] = '"';
            key.text[name.size() + 2] = ':';
            key.size = name.size() + 3;
        }
        return k;
    }();
    return keys;
}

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
    JsonText& w = Text();
    bool first = true;
    w.Char('{');
    if (filter.Keeps(kOkField)) {
        w.Key("ok", first);
        w.Bool(ok);
    }
    if (filter.Keeps(kMessagesField)) {
        w.Key("messages", first);
        w.Char('[');
        for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity; ++i) {
            if (i) w.Char(',');
            w.String(messages.At(i));
        }
        w.Char(']');
    }
    const auto& keys = KeyTexts();
    for (std::size_t f = 0; f < kFields.size(); ++f) {
        if (!filter.Keeps(f)) continue;
        if (!first) w.Char(',');
        first = false;
        w.Padded(keys[f].text.data(), keys[f].size);
        kFields[f].write(w, state);
    }
    w.Char('}');
    out.assign(w.View());
}

void WriteErrorJson(std::string& out, std::string_view error)
{
    JsonText& w = Text();
    bool first = true;
    w.Char('{');
    w.Key("error", first);
    w.String(error);
    w.Char('}');
    out.assign(w.View());
}

}  // namespace twf
