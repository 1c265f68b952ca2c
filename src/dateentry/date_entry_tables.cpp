// Constant data of the date entry dialog.

#include "dateentry/date_entry_tables.h"

#include "model/palette.h"

namespace twf {

namespace {

constexpr std::array<std::u16string_view, 2> kCenturyItems{u"19", u"20"};
// "0" … "9"; the tens lists show the first few of them.
constexpr std::array<std::u16string_view, 10> kDecimalItems{u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"};
constexpr std::array<std::u16string_view, 12> kMonthItems{u"1", u"2", u"3", u"4",  u"5",  u"6",
                                                          u"7", u"8", u"9", u"10", u"11", u"12"};

}  // namespace

const std::array<std::span<const std::u16string_view>, kDigitListCount> DigitListItems{
    std::span<const std::u16string_view>(kCenturyItems),          std::span<const std::u16string_view>(kDecimalItems),
    std::span<const std::u16string_view>(kDecimalItems),          std::span<const std::u16string_view>(kMonthItems),
    std::span<const std::u16string_view>(kDecimalItems).first(4), std::span<const std::u16string_view>(kDecimalItems),
    std::span<const std::u16string_view>(kDecimalItems).first(3), std::span<const std::u16string_view>(kDecimalItems),
    std::span<const std::u16string_view>(kDecimalItems).first(6), std::span<const std::u16string_view>(kDecimalItems),
};

const std::array<std::u16string_view, 2> GenderItems{u"男", u"女"};

const std::array<std::u16string_view, kHourPickerItemCount> HourPickerItems{
    u"早子00:00-00:59", u"丑時01:00-02:59", u"寅時03:00-04:59", u"卯時05:00-06:59", u"辰時07:00-08:59",
    u"巳時09:00-10:59", u"午時11:00-12:59", u"未時13:00-14:59", u"申時15:00-16:59", u"酉時17:00-18:59",
    u"戌時19:00-20:59", u"亥時21:00-22:59", u"夜子23:00-23:59",
};

const std::array<std::u16string_view, kTimeReferenceItemCount> TimeReferenceItems{
    u"洛陽時差參考:",   u"香港: -7.5分鐘",  u"廣州: -5分鐘",    u"北京: -17分鐘",   u"上海: -37分鐘",
    u"台北: -37分鐘",   u"汶萊: -10分鐘",   u"馬尼拉: -36分鐘", u"新加坡: +32分鐘", u"檳城: +47分鐘",
    u"曼谷: +47分鐘",   u"三藩市: +16小時", u"溫哥華: +16小時", u"多倫多: +12小時", u"渥太華: +12小時",
    u"紐約: +12.5小時", u"倫敦: +7.5小時",
};

const std::array<std::u16string_view, kHeadingCount> InitialHeadings{u"年", u"月", u"日", u"時", u"分"};

const DateEntryCaptionTexts DateEntryCaptions{
    .title = u"輸入日期",
    .lunarBox = u"農曆",
    .leapBox = u"閏月",
    .cancel = u"取消",
    .confirm = u"確定",
    .notice = u"夏令",
    .gregorianMark = u"新",
    .lunarMark = u"農",
    .leapMark = u"閏",
};

const DateEntryLayout DateEntryTemplate{
    .digitLists = {{
        {2, 12, 11, 84},    // century
        {14, 12, 10, 84},   // year tens
        {25, 12, 10, 84},   // year units
        {41, 12, 12, 101},  // month
        {57, 12, 10, 84},   // day tens
        {69, 12, 10, 84},   // day units
        {81, 12, 10, 84},   // hour tens
        {93, 12, 10, 84},   // hour units
        {105, 12, 10, 84},  // minute tens
        {116, 12, 10, 84},  // minute units
    }},
    .headings = {{
        {2, 2, 33, 9},    // year
        {36, 2, 23, 9},   // month
        {61, 2, 18, 9},   // day
        {82, 2, 21, 9},   // hour
        {105, 2, 20, 9},  // minute
    }},
    .lunarBox = {14, 96, 25, 10},
    .leapBox = {14, 106, 25, 10},
    .genderList = {2, 97, 11, 18},
    .hourPicker = {57, 97, 69, 135},
    .timeReference = {57, 109, 69, 135},
    .notice = {2, 125, 67, 10},
    .cancelButton = {73, 122, 24, 13},
    .confirmButton = {98, 122, 24, 13},
};

const DateEntryColourSet DateEntryColours{
    .groundWidth = 240,
    .groundHeight = 300,
    .ground = Palette::sand,
    .confirmText = Palette::slate,
    .cancelText = Palette::green,
    .buttonBrush = Palette::paleGreen,
    .checkBoxText = Palette::magenta,
    .checkBoxBrush = Palette::sand,
    .headingBrush = Palette::sand,
    .noticeText = Palette::white,
    .noticeBrush = Palette::red,
};

// The regions of the daylight-saving notice, in the order their names are joined, with the zone
// of the IANA time-zone database whose clock each kept.
const std::array<DaylightSavingRegion, kDaylightSavingRegionCount> DaylightSavingRegions{{
    {u"中國", "Asia/Shanghai"},
    {u"香港", "Asia/Hong_Kong"},
    {u"澳門", "Asia/Macau"},
    {u"臺灣", "Asia/Taipei"},
}};

}  // namespace twf
