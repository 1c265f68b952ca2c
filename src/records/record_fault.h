#pragma once
// What makes a stored person impossible to chart: a record read from damaged properties, a birth
// moment that no calendar has (a month outside 1..12, 30 February, hour 25, minute 60) or a
// gender or board mode outside its range. Such records only come from damage or from data written
// by other means; they are shown with a mark and never handed to the chart. A record without a
// birth date (year 0 or less) has no moment to check.

#include <cstdint>
#include <string>
#include <string_view>

#include "records/person_record.h"

namespace twf {

// The first fault found: a damaged record before anything else, then the fields in the order
// they are checked.
enum class RecordFault : uint8_t { None, Month, Day, Hour, Minute, Gender, BoardMode, Damaged };

RecordFault FindRecordFault(const PersonRecord& record) noexcept;

// The CSV column of the field at fault ("birthDay"); empty for None.
std::string_view RecordFaultColumn(RecordFault fault) noexcept;

// Why the field is at fault, for the command line: "30 is not a day of 2003-02 (it has 28 days)".
std::string RecordFaultReason(const PersonRecord& record, RecordFault fault);

// The short mark the record browser shows for the record ("※紀錄有誤：日期不存在").
std::u16string_view RecordFaultMark(RecordFault fault) noexcept;

// The message shown when the record is to be charted: what is wrong and that the chart stays.
std::u16string_view RecordFaultMessage(RecordFault fault) noexcept;

// The sign put before the name of a damaged record in the list of names.
inline constexpr std::u16string_view kRecordFaultSign = u"※";

}  // namespace twf
