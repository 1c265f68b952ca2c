#include "cli/chart_json.h"

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "model/vocabulary.h"
#include "platform/utf8.h"

namespace twf {
namespace {

// The chart's JSON text is composed in one buffer for the whole run, so the batch path allocates
// nothing per line. Its structure and its numbers (nearly all of a chart) are plain characters
// put down by the functions below, each taking and returning the write position; every string
// goes through RapidJSON's writer, which escapes it.
//
// A chart's text stays far below the buffer: 119 star entries of at most 40 characters, a few
// hundred numbers, a name of at most 40 code units (at most 720 characters escaped) and at most
// 16 fixed messages. Each piece below is written only after checking that the room left holds
// its largest size.
constexpr std::size_t kCapacity = 64 * 1024;
// Room that any single piece needs at most: a star list, the largest.
constexpr std::size_t kPieceRoom = 8 * 1024;

std::array<char, kCapacity>& Buffer()
{
    static std::array<char, kCapacity> buffer;
    return buffer;
}

bool HasRoom(const char* at) { return static_cast<std::size_t>(Buffer().data() + kCapacity - at) >= kPieceRoom; }

template <std::size_t N>
char* PutLiteral(char* at, const char (&text)[N])
{
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

// Copies `size` characters from a buffer of at least kPadded readable characters: a copy of a
// fixed length is a few moves, where one of a varying length is a library call.
constexpr std::size_t kPadded = 48;
char* PutPadded(char* at, const char* text, std::size_t size)
{
    std::memcpy(at, text, kPadded);
    return at + size;
}

// Nearly every number of a chart is a small index: its digits come from a table made at compile
// time.
constexpr int kFirstSmall = -1;
constexpr int kLastSmall = 255;
struct SmallNumber {
    std::array<char, 4> digits{};
    std::size_t size = 0;
};

constexpr std::array<SmallNumber, kLastSmall - kFirstSmall + 1> MakeSmallNumbers()
{
    std::array<SmallNumber, kLastSmall - kFirstSmall + 1> table{};
    for (int v = kFirstSmall; v <= kLastSmall; ++v) {
        SmallNumber& n = table[static_cast<std::size_t>(v - kFirstSmall)];
        if (v < 0) {
            n.digits = {'-', '1', 0, 0};
            n.size = 2;
            continue;
        }
        char reversed[3] = {};
        int count = 0;
        for (int rest = v; count == 0 || rest > 0; rest /= 10) reversed[count++] = static_cast<char>('0' + rest % 10);
        for (int i = 0; i < count; ++i) n.digits[static_cast<std::size_t>(i)] = reversed[count - 1 - i];
        n.size = static_cast<std::size_t>(count);
    }
    return table;
}
constexpr auto kSmallNumbers = MakeSmallNumbers();

inline char* PutInt(char* at, int value)
{
    if (value >= kFirstSmall && value <= kLastSmall) {
        const SmallNumber& n = kSmallNumbers[static_cast<std::size_t>(value - kFirstSmall)];
        std::memcpy(at, n.digits.data(), 4);
        return at + n.size;
    }
    return std::to_chars(at, at + 12, value).ptr;
}

// A UTF-8 text as a JSON string, escaped by RapidJSON.
char* PutString(char* at, std::string_view utf8)
{
    static rapidjson::StringBuffer escaped;
    static rapidjson::Writer<rapidjson::StringBuffer> writer(escaped);
    escaped.Clear();
    writer.Reset(escaped);
    writer.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    const std::size_t room = static_cast<std::size_t>(Buffer().data() + kCapacity - at);
    const std::size_t n = std::min(escaped.GetSize(), room);
    std::memcpy(at, escaped.GetString(), n);
    return at + n;
}

char* PutString(char* at, std::u16string_view text)
{
    static std::string utf8;
    utf8.clear();
    AppendUtf8(utf8, text);
    return PutString(at, std::string_view(utf8));
}

char* PutArray(char* at, const PalaceArray& values)
{
    *at++ = '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) *at++ = ',';
        at = PutInt(at, values[i]);
    }
    *at++ = ']';
    return at;
}

char* PutTime(char* at, const SystemTime& t)
{
    const std::array<std::pair<std::string_view, int>, 8> members{{
        {"{\"year\":", t.year},
        {",\"month\":", t.month},
        {",\"dayOfWeek\":", t.dayOfWeek},
        {",\"day\":", t.day},
        {",\"hour\":", t.hour},
        {",\"minute\":", t.minute},
        {",\"second\":", t.second},
        {",\"milliseconds\":", t.milliseconds},
    }};
    for (const auto& [key, value] : members) {
        std::memcpy(at, key.data(), key.size());
        at = PutInt(at + key.size(), value);
    }
    *at++ = '}';
    return at;
}

// The text of a listed star's entry, {"position":p,"transformation":t}, for every position
// −1..11 and transformation −1 or 28..31, made once: most of a chart's JSON is these entries.
class StarEntryTexts {
public:
    StarEntryTexts()
    {
        for (int p = -1; p < kPalaceCount; ++p)
            for (int t = -1; t < 4; ++t) {
                Entry& e = entries_[static_cast<std::size_t>((p + 1) * 5 + (t + 1))];
                char* c = e.text.data();
                c = PutLiteral(c, "{\"position\":");
                c = std::to_chars(c, e.text.data() + e.text.size(), p).ptr;
                c = PutLiteral(c, ",\"transformation\":");
                c = std::to_chars(c, e.text.data() + e.text.size(), t < 0 ? -1 : star::HuaLu + t).ptr;
                *c++ = '}';
                e.size = static_cast<std::size_t>(c - e.text.data());
            }
    }

    // Puts the entry's text; values outside those ranges are written number by number.
    char* Put(char* at, int position, int transformation) const
    {
        const int t = transformation == -1 ? -1 : transformation - star::HuaLu;
        if (position >= -1 && position < kPalaceCount && t >= -1 && t <= 3) {
            const Entry& e = entries_[static_cast<std::size_t>((position + 1) * 5 + (t + 1))];
            return PutPadded(at, e.text.data(), e.size);
        }
        at = PutLiteral(at, "{\"position\":");
        at = PutInt(at, position);
        at = PutLiteral(at, ",\"transformation\":");
        at = PutInt(at, transformation);
        *at++ = '}';
        return at;
    }

private:
    struct Entry {
        std::array<char, kPadded> text{};
        std::size_t size = 0;
    };
    std::array<Entry, 13 * 5> entries_{};
};

char* PutStars(char* at, const ChartState& s)
{
    static const StarEntryTexts texts;
    // A star's entry is meaningful only when it stands in a palace's list.
    std::array<bool, kStarCount> listed{};
    for (int p = 0; p < kPalaceCount; ++p)
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            const int id = s.palaceStars[p][k];
            if (id >= 0 && id < kStarCount) listed[id] = true;
        }
    *at++ = '[';
    for (int id = 0; id < kStarCount; ++id) {
        if (id) *at++ = ',';
        if (listed[id]) {
            at = texts.Put(at, s.stars[id].position, s.stars[id].transformation);
        } else {
            at = PutLiteral(at, "null");
        }
    }
    *at++ = ']';
    return at;
}

char* PutPalaceStars(char* at, const ChartState& s)
{
    *at++ = '[';
    for (int p = 0; p < kPalaceCount; ++p) {
        if (p) *at++ = ',';
        *at++ = '[';
        for (int k = 0; k < s.palaceStarCount[p] && k < kPalaceSlots; ++k) {
            if (k) *at++ = ',';
            at = PutInt(at, s.palaceStars[p][k]);
        }
        *at++ = ']';
    }
    *at++ = ']';
    return at;
}

struct Field {
    std::string_view name;
    char* (*put)(char*, const ChartState&);
};

#define TWF_INT(f)                                                        \
    Field                                                                 \
    {                                                                     \
#f, [](char* at, const ChartState& s) { return PutInt(at, s.f); } \
    }
#define TWF_ARRAY(f)                                                        \
    Field                                                                   \
    {                                                                       \
#f, [](char* at, const ChartState& s) { return PutArray(at, s.f); } \
    }

constexpr std::array kFields{
    Field{"birthTime", [](char* at, const ChartState& s) { return PutTime(at, s.birthTime); }},
    TWF_INT(gender),
    TWF_INT(boardMode),
    Field{"personName", [](char* at, const ChartState& s) { return PutString(at, s.personName.view()); }},
    TWF_INT(compoundSurname),
    Field{"nowTime", [](char* at, const ChartState& s) { return PutTime(at, s.nowTime); }},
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
    Field{"stars", PutStars},
    Field{"palaceStars", PutPalaceStars},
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
        if (f.name.size() + 4 > kPadded) return false;
    return true;
}
static_assert(KeysFitTheirPadding());

// `,"name":` of every field, padded for PutPadded; the comma is left out for the first member.
struct KeyText {
    std::array<char, kPadded> text{};
    std::size_t size = 0;
};

const std::array<KeyText, kFields.size()>& KeyTexts()
{
    static const auto keys = [] {
        std::array<KeyText, kFields.size()> k{};
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            const std::string_view name = kFields[f].name;
            KeyText& key = k[f];
            key.text[0] = ',';
            key.text[1] = '"';
            std::memcpy(key.text.data() + 2, name.data(), name.size());
            key.text[name.size() + 2] = '"';
            key.text[name.size() + 3] = ':';
            key.size = name.size() + 4;
        }
        return k;
    }();
    return keys;
}

char* PutKey(char* at, std::string_view name, bool& first)
{
    if (!first) *at++ = ',';
    first = false;
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = '"';
    *at++ = ':';
    return at;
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
            if (ChartJsonFieldName(f) == name) {
                keep_.set(f);
                found = true;
            }
        if (!found) {
            unknown = std::string(name);
            return false;
        }
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

void WriteChartJson(std::string& out, const ChartState& state, bool ok, const RecordingMessageBox& messages,
                    const ChartFieldFilter& filter)
{
    char* const start = Buffer().data();
    char* at = start;
    bool first = true;
    *at++ = '{';
    if (filter.Keeps(kOkField)) {
        at = PutKey(at, "ok", first);
        at = ok ? PutLiteral(at, "true") : PutLiteral(at, "false");
    }
    if (filter.Keeps(kMessagesField)) {
        at = PutKey(at, "messages", first);
        *at++ = '[';
        for (std::size_t i = 0; i < messages.Count() && i < RecordingMessageBox::kCapacity && HasRoom(at); ++i) {
            if (i) *at++ = ',';
            at = PutString(at, messages.At(i));
        }
        *at++ = ']';
    }
    const auto& keys = KeyTexts();
    for (std::size_t f = 0; f < kFields.size() && HasRoom(at); ++f) {
        if (!filter.Keeps(f)) continue;
        at = first ? PutPadded(at, keys[f].text.data() + 1, keys[f].size - 1)
                   : PutPadded(at, keys[f].text.data(), keys[f].size);
        first = false;
        at = kFields[f].put(at, state);
    }
    *at++ = '}';
    out.assign(start, static_cast<std::size_t>(at - start));
}

void WriteErrorJson(std::string& out, std::string_view error)
{
    char* const start = Buffer().data();
    char* at = start;
    bool first = true;
    *at++ = '{';
    at = PutKey(at, "error", first);
    at = PutString(at, error.substr(0, 4096));
    *at++ = '}';
    out.assign(start, static_cast<std::size_t>(at - start));
}

}  // namespace twf
