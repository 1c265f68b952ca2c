// Texts of the birthplace line of the date entry dialog.

#include "dateentry/birth_moment_preview.h"

namespace twf {

const BirthPreviewTexts BirthPreviewCaptions{
    .place = u"出生地…",
    .correction = u"校正",
    .needPlace = u"須先選出生地",
    .unknownZone = u"時區不詳，按鐘點起盤",
    .unreadableZone = u"時區資料檔無法讀取，按鐘點起盤",
    .noSummerKnown = u"，未計夏令",
    .localSummer = u"（當地夏令）",
    .remarkSeparator = u"　",
};

}  // namespace twf
