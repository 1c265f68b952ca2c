#include "records/record_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "calendar/birth_place_text.h"
#include "model/birth_place.h"
#include "platform/utf8.h"
#include "records/record_fault.h"

namespace twf {
namespace {

// One column: its header name and the field of PersonRecord it carries (exactly one member
// pointer is set).
struct Column {
    std::string_view name;
    std::u16string PersonRecord::*text = nullptr;
    int16_t PersonRecord::*signed16 = nullptr;
    uint16_t PersonRecord::*unsigned16 = nullptr;
};

constexpr Column Text(std::string_view name, std::u16string PersonRecord::*field)
{
    return {name, field, nullptr, nullptr};
}
constexpr Column Int16(std::string_view name, int16_t PersonRecord::*field) { return {name, nullptr, field, nullptr}; }
constexpr Column UInt16(std::string_view name, uint16_t PersonRecord::*field)
{
    return {name, nullptr, nullptr, field};
}

constexpr std::size_t kRequiredColumns = std::size(kRecordCsvColumns);
constexpr std::size_t kColumnCount = kRequiredColumns + std::size(kRecordCsvBirthColumns);

// In the order of kRecordCsvColumns, then kRecordCsvBirthColumns.
constexpr std::array<Column, kColumnCount> kColumns = {
    Text("name", &PersonRecord::name),
    Text("contact", &PersonRecord::contact),
    Text("memo", &PersonRecord::memo),
    Int16("birthYear", &PersonRecord::birthYear),
    Int16("birthMonth", &PersonRecord::birthMonth),
    Int16("birthDay", &PersonRecord::birthDay),
    Int16("birthHour", &PersonRecord::birthHour),
    Int16("birthMinute", &PersonRecord::birthMinute),
    Int16("gender", &PersonRecord::gender),
    Int16("boardMode", &PersonRecord::boardMode),
    UInt16("flags", &PersonRecord::flags),
    Int16("reserved108", &PersonRecord::reserved108),
    Int16("reserved109", &PersonRecord::reserved109),
    Int16("reserved110", &PersonRecord::reserved110),
    Int16("reserved111", &PersonRecord::reserved111),
    UInt16("reserved113", &PersonRecord::reserved113),
    Text("birthPlace", &PersonRecord::birthPlace),
    Int16("birthCorrection", &PersonRecord::birthCorrection),
};

constexpr bool NamesMatchTheHeader()
{
    for (std::size_t i = 0; i < kRequiredColumns; ++i)
        if (kColumns[i].name != kRecordCsvColumns[i]) return false;
    for (std::size_t i = kRequiredColumns; i < kColumnCount; ++i)
        if (kColumns[i].name != kRecordCsvBirthColumns[i - kRequiredColumns]) return false;
    return true;
}
static_assert(NamesMatchTheHeader());
static_assert(kColumnCount == 18, "every field of PersonRecord has a column");

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---- Writing ----------------------------------------------------------------------------------

void AppendField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// ---- Reading ----------------------------------------------------------------------------------

struct Field {
    std::string bytes;
    int line = 0;  // where the field starts
};

struct Row {
    std::vector<Field> fields;
    int line = 0;  // where the row starts
};

// Splits the file into rows of fields by RFC 4180, with LF or CR LF line ends. The text must
// already be known to be UTF-8: every byte that matters here is ASCII.
class Splitter {
public:
    explicit Splitter(std::string_view text) : text_(text) {}

    std::optional<std::vector<Row>> Split(RecordCsvError& error)
    {
        std::vector<Row> rows;
        while (pos_ < text_.size()) {
            if (LineEndAt(pos_)) {  // an empty line is no row
                SkipLineEnd();
                continue;
            }
            Row row;
            row.line = line_;
            for (;;) {
                Field field;
                field.line = line_;
                if (!(Peek() == '"' ? Quoted(field.bytes, error) : Unquoted(field.bytes, error))) return std::nullopt;
                row.fields.push_back(std::move(field));
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size()) SkipLineEnd();  // the field stopped at a line end
                break;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool LineEndAt(std::size_t p) const
    {
        return p < text_.size() &&
               (text_[p] == '\n' || (text_[p] == '\r' && p + 1 < text_.size() && text_[p + 1] == '\n'));
    }
    void SkipLineEnd()
    {
        pos_ += text_[pos_] == '\r' ? 2 : 1;
        ++line_;
    }
    bool Fail(RecordCsvError& error, int line, std::string what)
    {
        error = {line, std::move(what)};
        return false;
    }

    // A field in quotes; a doubled quote stands for one, line ends are kept as they are.
    bool Quoted(std::string& out, RecordCsvError& error)
    {
        const int opened = line_;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                return Fail(error, opened, "a quoted field is not closed (its opening quote is on this line)");
            const char c = text_[pos_++];
            if (c == '"') {
                if (Peek() != '"') break;
                ++pos_;
            } else if (c == '\n') {
                ++line_;
            }
            out.push_back(c);
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && !LineEndAt(pos_))
            return Fail(error, line_, "text after the closing quote of a field");
        return true;
    }

    bool Unquoted(std::string& out, RecordCsvError& error)
    {
        const std::size_t start = pos_;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == ',' || c == '\n') break;
            if (c == '\r') {
                if (LineEndAt(pos_)) break;
                return Fail(error, line_, "a carriage return that does not end a line");
            }
            if (c == '"') return Fail(error, line_, "a quote inside a field that does not start with one");
        }
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// The first line (1-based) that is not UTF-8, or 0. No UTF-8 sequence contains the byte LF, so
// the file can be checked line by line.
int FirstLineNotUtf8(std::string_view text)
{
    int line = 1;
    for (std::size_t start = 0; start <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (!FromUtf8(text.substr(start, end - start))) return line;
        start = end + 1;
    }
    return 0;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A whole decimal number in [low, high]: an optional minus sign and digits, nothing else.
bool ParseNumber(std::string_view s, int32_t low, int32_t high, int32_t& value, std::string& problem)
{
    int64_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    if (s.empty() || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        problem = Quote(s) + " is not a whole number";
        return false;
    }
    if (ec == std::errc::result_out_of_range || v < low || v > high) {
        problem = Quote(s) + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// Maps each header field to its column; every column must be named exactly once, the birth
// moment's columns at most once.
bool ReadHeader(const Row& header, std::vector<const Column*>& byField, RecordCsvError& error)
{
    std::array<bool, kColumnCount> seen{};
    byField.clear();
    for (const Field& f : header.fields) {
        std::size_t i = 0;
        while (i < kColumnCount && kColumns[i].name != f.bytes) ++i;
        if (i == kColumnCount) {
            error = {f.line, "unknown column " + Quote(f.bytes) + " in the header"};
            return false;
        }
        if (seen[i]) {
            error = {f.line, "column " + Quote(f.bytes) + " appears twice in the header"};
            return false;
        }
        seen[i] = true;
        byField.push_back(&kColumns[i]);
    }
    for (std::size_t i = 0; i < kRequiredColumns; ++i) {
        if (!seen[i]) {
            error = {header.line, "column " + Quote(kColumns[i].name) + " is missing from the header"};
            return false;
        }
    }
    return true;
}

bool ReadRow(const Row& row, const std::vector<const Column*>& byField, PersonRecord& record, RecordCsvError& error)
{
    if (row.fields.size() != byField.size()) {
        const std::size_t n = row.fields.size();
        error = {row.line, std::to_string(n) + (n == 1 ? " field" : " fields") + " where the header has " +
                               std::to_string(byField.size())};
        return false;
    }
    for (std::size_t i = 0; i < byField.size(); ++i) {
        const Column& c = *byField[i];
        const Field& f = row.fields[i];
        if (c.text) {
            auto text = FromUtf8(f.bytes);
            if (!text) {
                error = {f.line, std::string(c.name) + ": not valid UTF-8"};
                return false;
            }
            record.*c.text = std::move(*text);
            continue;
        }
        const bool isSigned = c.signed16 != nullptr;
        const int32_t low = isSigned ? std::numeric_limits<int16_t>::min() : 0;
        const int32_t high = isSigned ? std::numeric_limits<int16_t>::max() : std::numeric_limits<uint16_t>::max();
        int32_t value = 0;
        std::string problem;
        if (!ParseNumber(f.bytes, low, high, value, problem)) {
            error = {f.line, std::string(c.name) + ": " + problem};
            return false;
        }
        if (isSigned)
            record.*c.signed16 = static_cast<int16_t>(value);
        else
            record.*c.unsigned16 = static_cast<uint16_t>(value);
    }
    return true;
}

// The line the row's field of `column` is on; the row's line when it has none.
int LineOf(const Row& row, const std::vector<const Column*>& byField, std::string_view column)
{
    int line = row.line;
    for (std::size_t i = 0; i < byField.size() && i < row.fields.size(); ++i)
        if (byField[i]->name == column) line = row.fields[i].line;
    return line;
}

// A row that reads but could not be charted (30 February, hour 25, gender 5) is refused with the
// field at fault and the line that field is on.
bool RefuseDamaged(const Row& row, const std::vector<const Column*>& byField, const PersonRecord& record,
                   RecordCsvError& error)
{
    const RecordFault fault = FindRecordFault(record);
    if (fault == RecordFault::None) return true;
    const std::string_view column = RecordFaultColumn(fault);
    error = {LineOf(row, byField, column), std::string(column) + ": " + RecordFaultReason(record, fault)};
    return false;
}

// So is a birthplace the chart could not read back, or a correction outside its range, which the
// chart would otherwise drop without a word.
bool RefuseBadBirthFields(const Row& row, const std::vector<const Column*>& byField, const PersonRecord& record,
                          RecordCsvError& error)
{
    if (!record.birthPlace.empty() && !ParseBirthPlace(record.birthPlace)) {
        error = {LineOf(row, byField, "birthPlace"),
                 "birthPlace: " + Quote(ToUtf8(record.birthPlace)) +
                     " is not a birthplace (name|longitude|latitude|zone, with a zone the time-zone database knows)"};
        return false;
    }
    if (!BirthCorrectionOf(record.birthCorrection)) {
        error = {LineOf(row, byField, "birthCorrection"),
                 "birthCorrection: " + std::to_string(record.birthCorrection) + " is not a correction (0, 1 or 2)"};
        return false;
    }
    return true;
}

}  // namespace

std::string WriteRecordCsv(std::span<const PersonRecord> records)
{
    const bool birthColumns =
        std::any_of(records.begin(), records.end(), [](const PersonRecord& r) { return r.HasBirthMomentProperties(); });
    const std::size_t columns = birthColumns ? kColumnCount : kRequiredColumns;
    std::string out;
    for (std::size_t i = 0; i < columns; ++i) {
        if (i) out.push_back(',');
        out += kColumns[i].name;
    }
    out += "\r\n";
    for (const PersonRecord& r : records) {
        for (std::size_t i = 0; i < columns; ++i) {
            if (i) out.push_back(',');
            const Column& c = kColumns[i];
            if (c.text)
                AppendField(out, ToUtf8(r.*c.text));
            else
                out += std::to_string(c.signed16 ? int32_t{r.*c.signed16} : int32_t{r.*c.unsigned16});
        }
        out += "\r\n";
    }
    return out;
}

std::optional<std::vector<PersonRecord>> ReadRecordCsv(std::string_view file, RecordCsvError& error)
{
    if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
    if (const int bad = FirstLineNotUtf8(file); bad != 0) {
        error = {bad, "not valid UTF-8"};
        return std::nullopt;
    }
    auto rows = Splitter(file).Split(error);
    if (!rows) return std::nullopt;
    if (rows->empty()) {
        error = {1, "the file is empty; it needs a header row naming the columns"};
        return std::nullopt;
    }
    std::vector<const Column*> byField;
    if (!ReadHeader(rows->front(), byField, error)) return std::nullopt;

    std::vector<PersonRecord> records;
    records.reserve(rows->size() - 1);
    for (std::size_t i = 1; i < rows->size(); ++i) {
        PersonRecord record;
        if (!ReadRow((*rows)[i], byField, record, error)) return std::nullopt;
        if (!RefuseDamaged((*rows)[i], byField, record, error)) return std::nullopt;
        if (!RefuseBadBirthFields((*rows)[i], byField, record, error)) return std::nullopt;
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace twf
