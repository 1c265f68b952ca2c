#pragma once
// People as a CSV file (RFC 4180), for backups and for moving the store to another machine.
//
// The file is UTF-8 with a header row naming the columns, then one row per record. Every field
// of PersonRecord has a column, the carried properties 108 to 111 and 113 and every bit of
// `flags` included, so that writing records and reading the file back gives identical records.
// Writing puts the columns in the order of kRecordCsvColumns, ends every row with CR LF, writes
// no byte-order mark, and quotes a field (doubling its quotes) when it holds a comma, a quote, a
// CR or an LF. Reading takes the columns in any order, LF or CR LF line ends, a leading UTF-8
// byte-order mark, and skips empty lines between rows.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/person_record.h"

namespace twf {

// The header of a written file, in this order.
inline constexpr std::string_view kRecordCsvColumns[] = {
    "name",   "contact",   "memo",  "birthYear",   "birthMonth",  "birthDay",    "birthHour",   "birthMinute",
    "gender", "boardMode", "flags", "reserved108", "reserved109", "reserved110", "reserved111", "reserved113",
};
// Two more columns, written after those when any record has a birthplace or a correction, and
// optional when reading: a file without them reads as records without either.
inline constexpr std::string_view kRecordCsvBirthColumns[] = {"birthPlace", "birthCorrection"};

// The whole file for `records`. A text holding an unpaired surrogate (only damaged data can)
// is written with U+FFFD in its place, since UTF-8 cannot carry it.
std::string WriteRecordCsv(std::span<const PersonRecord> records);

// Why a file was refused: the 1-based line the problem is on, and what it is.
struct RecordCsvError {
    int line = 0;
    std::string what;
    std::string Text() const { return "line " + std::to_string(line) + ": " + what; }
};

// Reads a whole file. Gives every record in file order, or nothing and the first problem: a
// missing, unknown or repeated column in the header, a row with another number of fields than
// the header, a number that is not a whole decimal number in its field's range (-32768 to 32767,
// 0 to 65535 for flags and reserved113), malformed UTF-8, a quote left open, a quote inside an
// unquoted field, text after a closing quote, or a CR that does not end a line; or a record that
// could not be charted (see records/record_fault.h), a birthplace that is not one
// (calendar/birth_place_text.h) or a correction outside 0 to 2, named by the line and column of
// its field.
std::optional<std::vector<PersonRecord>> ReadRecordCsv(std::string_view file, RecordCsvError& error);

}  // namespace twf
