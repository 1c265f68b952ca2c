#pragma once
// Constant data of the date entry dialog: the items of its lists, its template layout in dialog
// units, and the daylight-saving periods of the regions that it names.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/surface.h"

namespace twf {

// The ten digit lists, left to right.
enum class DigitList : int16_t {
    Century,      // "19", "20"
    YearTens,     // "0" … "9"
    YearUnits,    // "0" … "9"
    Month,        // "1" … "12"
    DayTens,      // "0" … "3"
    DayUnits,     // "0" … "9"
    HourTens,     // "0" … "2"
    HourUnits,    // "0" … "9"
    MinuteTens,   // "0" … "5"
    MinuteUnits,  // "0" … "9"
};
inline constexpr int kDigitListCount = 10;

// The five column headings, left to right.
enum class Heading : int16_t { Year, Month, Day, Hour, Minute };
inline constexpr int kHeadingCount = 5;

inline constexpr int kHourPickerItemCount = 13;
inline constexpr int kTimeReferenceItemCount = 17;

// Item texts of each digit list, by DigitList.
extern const std::array<std::span<const std::u16string_view>, kDigitListCount> DigitListItems;
extern const std::array<std::u16string_view, 2> GenderItems;  // 0 男, 1 女
extern const std::array<std::u16string_view, kHourPickerItemCount> HourPickerItems;
extern const std::array<std::u16string_view, kTimeReferenceItemCount> TimeReferenceItems;
// The headings' texts before the first refresh, by Heading.
extern const std::array<std::u16string_view, kHeadingCount> InitialHeadings;

struct DateEntryCaptionTexts {
    std::u16string_view title;          // "輸入日期"
    std::u16string_view lunarBox;       // "農曆"
    std::u16string_view leapBox;        // "閏月"
    std::u16string_view cancel;         // "取消"
    std::u16string_view confirm;        // "確定"
    std::u16string_view notice;         // "夏令", also the end of every notice
    std::u16string_view gregorianMark;  // "新", before the year
    std::u16string_view lunarMark;      // "農", before the year
    std::u16string_view leapMark;       // "閏", before the month
};
extern const DateEntryCaptionTexts DateEntryCaptions;

inline constexpr int16_t kDialogWidthDlu = 127;
inline constexpr int16_t kDialogHeightDlu = 136;

struct DialogRect {
    int16_t x, y, width, height;  // dialog units
};

// Template layout, with the control ids of the template for reference.
struct DateEntryLayout {
    std::array<DialogRect, kDigitListCount>
        digitLists;                                  // by DigitList: 1109 1106 1107 1108 1105 1110 1111 1116 1117 1118
    std::array<DialogRect, kHeadingCount> headings;  // by Heading: 1112 1113 1114 1115 1119
    DialogRect lunarBox;                             // 1043 "農曆"
    DialogRect leapBox;                              // 1042 "閏月"
    DialogRect genderList;                           // 1121
    DialogRect hourPicker;                           // 1120, drop-down height included
    DialogRect timeReference;                        // 1122, drop-down height included
    DialogRect notice;                               // 1129
    DialogRect cancelButton;                         // 2 "取消"
    DialogRect confirmButton;                        // 1 "確定"
};
extern const DateEntryLayout DateEntryTemplate;

// The dialog's own colours; controls not named here keep the platform's.
struct DateEntryColourSet {
    int16_t groundWidth, groundHeight;  // pixels filled from the client area's top left
    Rgb ground;
    Rgb confirmText, cancelText, buttonBrush;
    Rgb checkBoxText, checkBoxBrush;
    Rgb headingBrush;
    Rgb noticeText, noticeBrush;
};
extern const DateEntryColourSet DateEntryColours;

struct DaylightSavingRegion {
    std::u16string_view name;
    std::string_view timeZone;  // IANA name
};

// 中國, 香港, 澳門, 臺灣, in the order their names are joined in the notice.
inline constexpr int kDaylightSavingRegionCount = 4;
extern const std::array<DaylightSavingRegion, kDaylightSavingRegionCount> DaylightSavingRegions;

}  // namespace twf
