#include "records/store_refusal.h"

#include "platform/utf8.h"

namespace twf {
namespace {

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// Where a damaged store is damaged, as the window says it.
std::u16string DamageText(const RecordStoreOpening& o)
{
    switch (o.damage) {
        case StoreDamage::Structure:
            return u"檔案的結構損壞";
        case StoreDamage::Identity:
            return u"紀錄檔的名稱、類型或排序方式損壞";
        case StoreDamage::Record:
            return u"第" + Number(o.position + 1) + u"筆紀錄損壞";
        case StoreDamage::Stray:
            return u"有不屬於任何紀錄的資料";
        case StoreDamage::None:
            break;
    }
    return u"檔案損壞";
}

}  // namespace

std::string StoreRefusalText(const RecordStoreOpening& o)
{
    const std::string store = "the record store " + o.file.string();
    switch (o.status) {
        case StoreOpenStatus::Opened:
            return {};
        case StoreOpenStatus::NotAStore:
            return store + " is not a record store of this program (" + o.detail + "); it was left as it is";
        case StoreOpenStatus::Damaged:
            return store + " is damaged (" + o.detail +
                   "); it was left as it is, with the people it holds (keep a copy of it)";
        case StoreOpenStatus::Busy:
            return store +
                   " is in use by another program; try again once that program is done with it (it was "
                   "left as it is)";
        case StoreOpenStatus::Failed:
            break;
    }
    return "cannot open the record store " + o.file.string() + " (" + o.detail + "); it was left as it is";
}

std::u16string StoreRefusalMessage(const RecordStoreOpening& o)
{
    const std::u16string file = FromUtf8ForDisplay(o.file.string());
    switch (o.status) {
        case StoreOpenStatus::Opened:
            return {};
        case StoreOpenStatus::NotAStore:
            return u"紀錄檔不是本程式的紀錄檔，沒有開啟：\n" + file + u"\n檔案保持原狀，沒有任何改動。";
        case StoreOpenStatus::Damaged:
            return u"紀錄檔已損壞，沒有開啟（" + DamageText(o) + u"）：\n" + file +
                   u"\n檔案保持原狀，沒有任何改動，其中的紀錄仍在檔案裡；請先另外複製一份保存。";
        case StoreOpenStatus::Busy:
            return u"紀錄檔正被另一個程式使用，暫時無法開啟：\n" + file + u"\n請稍後再試。檔案沒有任何改動。";
        case StoreOpenStatus::Failed:
            break;
    }
    return u"紀錄檔無法開啟：\n" + file + u"\n檔案保持原狀，沒有任何改動。";
}

}  // namespace twf
