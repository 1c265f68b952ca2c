#include "records/record_fault.h"

#include <array>

#include "calendar/day_numbers.h"

namespace twf {
namespace {

struct FaultTexts {
    std::string_view column;
    std::u16string_view mark;
    std::u16string_view message;
};

// By RecordFault.
constexpr std::array<FaultTexts, 8> kFaultTexts{{
    {"", u"", u""},
    {"birthMonth", u"※紀錄有誤：月份不存在", u"此紀錄的出生月份不在1至12月之間，不能排盤；命盤保持不變。"},
    {"birthDay", u"※紀錄有誤：日期不存在", u"此紀錄的出生日期在該月不存在，不能排盤；命盤保持不變。"},
    {"birthHour", u"※紀錄有誤：時不存在", u"此紀錄的出生時間不在0至23時之間，不能排盤；命盤保持不變。"},
    {"birthMinute", u"※紀錄有誤：分不存在", u"此紀錄的出生時間不在0至59分之間，不能排盤；命盤保持不變。"},
    {"gender", u"※紀錄有誤：性別不明", u"此紀錄的性別既非男亦非女，不能排盤；命盤保持不變。"},
    {"boardMode", u"※紀錄有誤：盤式不明", u"此紀錄的盤式不是天盤、地盤或人盤，不能排盤；命盤保持不變。"},
    {"", u"※紀錄損壞：無法完整讀取", u"此紀錄已損壞，無法完整讀取，不能排盤；命盤保持不變。"},
}};

const FaultTexts& TextsOf(RecordFault fault) noexcept { return kFaultTexts[static_cast<std::size_t>(fault)]; }

std::string TwoDigits(int n) { return (n < 10 && n >= 0 ? "0" : "") + std::to_string(n); }

}  // namespace

RecordFault FindRecordFault(const PersonRecord& r) noexcept
{
    // What was read of a damaged record is not what was stored: nothing else of it counts.
    if (r.damaged) return RecordFault::Damaged;
    if (r.birthYear > 0) {
        if (!IsCalendarMonth(r.birthMonth)) return RecordFault::Month;
        if (r.birthDay < 1 || r.birthDay > DaysInMonth(r.birthYear, r.birthMonth)) return RecordFault::Day;
        if (r.birthHour < 0 || r.birthHour > 23) return RecordFault::Hour;
        if (r.birthMinute < 0 || r.birthMinute > 59) return RecordFault::Minute;
    }
    if (r.gender != 0 && r.gender != 1) return RecordFault::Gender;
    if (r.boardMode < 0 || r.boardMode > 2) return RecordFault::BoardMode;
    return RecordFault::None;
}

std::string_view RecordFaultColumn(RecordFault fault) noexcept { return TextsOf(fault).column; }

std::string RecordFaultReason(const PersonRecord& r, RecordFault fault)
{
    switch (fault) {
        case RecordFault::None:
            return {};
        case RecordFault::Month:
            return std::to_string(r.birthMonth) + " is not a month (1 to 12)";
        case RecordFault::Day:
            return std::to_string(r.birthDay) + " is not a day of " + std::to_string(r.birthYear) + "-" +
                   TwoDigits(r.birthMonth) + " (it has " + std::to_string(DaysInMonth(r.birthYear, r.birthMonth)) +
                   " days)";
        case RecordFault::Hour:
            return std::to_string(r.birthHour) + " is not an hour (0 to 23)";
        case RecordFault::Minute:
            return std::to_string(r.birthMinute) + " is not a minute (0 to 59)";
        case RecordFault::Gender:
            return std::to_string(r.gender) + " is not a gender (0 male, 1 female)";
        case RecordFault::BoardMode:
            return std::to_string(r.boardMode) + " is not a board mode (0, 1 or 2)";
        case RecordFault::Damaged:
            return "the record is damaged";
    }
    return {};
}

std::u16string_view RecordFaultMark(RecordFault fault) noexcept { return TextsOf(fault).mark; }

std::u16string_view RecordFaultMessage(RecordFault fault) noexcept { return TextsOf(fault).message; }

}  // namespace twf
