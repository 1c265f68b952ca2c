#pragma once
// The birthplace and correction chosen in the date entry dialog, and the line that shows, while
// the user picks digits, what the chart will be cast for ("真太陽時 08:47（−73分）").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dateentry/date_entry_rules.h"
#include "model/birth_place.h"

namespace twf {

struct BirthMomentChoice {
    BirthPlace place{};  // unset: no birthplace
    BirthCorrection correction = BirthCorrection::None;

    friend bool operator==(const BirthMomentChoice&, const BirthMomentChoice&) = default;
};

// What the date entry hands back on "確定" when it offers the birthplace.
struct DateEntryResult {
    DateEntryFields fields;
    BirthMomentChoice birth;
};

struct BirthPreviewTexts {
    std::u16string_view place;            // "出生地…", the button that opens the birthplace dialog
    std::u16string_view correction;       // "校正"
    std::u16string_view needPlace;        // "須先選出生地"
    std::u16string_view unknownZone;      // "時區不詳，按鐘點起盤"
    std::u16string_view unreadableZone;   // "時區資料檔無法讀取，按鐘點起盤"
    std::u16string_view noSummerKnown;    // "，未計夏令": true solar time from the standard time alone
    std::u16string_view localSummer;      // "（當地夏令）"
    std::u16string_view remarkSeparator;  // "　", before what is said of a clock time shown twice or never
};
extern const BirthPreviewTexts BirthPreviewCaptions;

// The choice a date entry opens on: the chart's birthplace, else the default one of the settings,
// with the chart's correction.
BirthMomentChoice OpeningBirthChoice(const BirthPlace& chartPlace, const BirthPlace& defaultPlace,
                                     BirthCorrection chartCorrection) noexcept;

// The choice a new chart's date entry opens on: the settings' default birthplace with the
// correction kept for it (none without a default birthplace).
BirthMomentChoice NewChartBirthChoice(const BirthPlace& defaultPlace, BirthCorrection defaultCorrection) noexcept;

// The line for the digits as they stand: nothing while they are not a valid date; "不校正 10:00"
// (with "（當地夏令）" when the birthplace's clock kept daylight saving then); under a correction
// its name, the moment cast for and the minutes it moves ("真太陽時 08:47（−73分）", with the
// month and day before the time when the date changes; "（+9分，未計夏令）" when the zone's file
// cannot be read and true solar time starts from its standard time; "此時刻重複，按夏令時計算"
// after it for a clock time the birthplace's clock showed twice, "此時刻不存在，按變更前時制計算"
// for one it never showed); or why no correction can be made.
std::u16string CastPreview(const DateEntryFields& fields, const BirthMomentChoice& birth);

}  // namespace twf
