// Texts of the birthplace dialog.

#include "dateentry/place_dialog_rules.h"

namespace twf {

const PlaceDialogTexts PlaceDialogCaptions{
    .title = u"出生地",
    .search = u"搜尋",
    .longitude = u"經度",
    .zone = u"時區",
    .none = u"不指定",
    .cancel = u"取消",
    .confirm = u"確定",
    .badLongitude = u"經度須為 −180 至 180 的度數",
    .badZone = u"不認得的時區：",
    .needZone = u"請輸入時區，例如 Asia/Taipei",
    .needLongitude = u"請輸入經度",
};

}  // namespace twf
