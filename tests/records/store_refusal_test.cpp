#include "records/store_refusal.h"

#include <gtest/gtest.h>

namespace twf {
namespace {

// Each way the store can fail to open, in the window's words and the command line's: the file is
// named, what was found is said, and that nothing was changed.
TEST(StoreRefusal, EachRefusalNamesTheFileAndSaysWhy)
{
    const std::string file = "/home/someone/.local/share/tarnwickfold/objectstore.sqlite3";
    const std::u16string wide = u"/home/someone/.local/share/tarnwickfold/objectstore.sqlite3";
    struct Case {
        StoreOpenStatus status;
        StoreDamage damage;
        int position;
        std::string detail;
        std::string text;
        std::u16string message;
    } cases[] = {
        {StoreOpenStatus::NotAStore, StoreDamage::None, -1, "it is the database of another program",
         "the record store " + file +
             " is not a record store of this program (it is the database of another program); it was left as it is",
         u"紀錄檔不是本程式的紀錄檔，沒有開啟：\n" + wide + u"\n檔案保持原狀，沒有任何改動。"},
        {StoreOpenStatus::Damaged, StoreDamage::Record, 11, "record 12: its properties do not match their checksum",
         "the record store " + file +
             " is damaged (record 12: its properties do not match their checksum); it was left as it is, with the "
             "people it holds (keep a copy of it)",
         u"紀錄檔已損壞，沒有開啟（第12筆紀錄損壞）：\n" + wide +
             u"\n檔案保持原狀，沒有任何改動，其中的紀錄仍在檔案裡；請先另外複製一份保存。"},
        {StoreOpenStatus::Damaged, StoreDamage::Structure, -1, "Page 7: btreeInitPage() returns error code 11",
         "the record store " + file +
             " is damaged (Page 7: btreeInitPage() returns error code 11); it was left as it is, with the people it "
             "holds (keep a copy of it)",
         u"紀錄檔已損壞，沒有開啟（檔案的結構損壞）：\n" + wide +
             u"\n檔案保持原狀，沒有任何改動，其中的紀錄仍在檔案裡；請先另外複製一份保存。"},
        {StoreOpenStatus::Busy, StoreDamage::None, -1, "it is in use by another program (database is locked)",
         "the record store " + file +
             " is in use by another program; try again once that program is done with it (it was left as it is)",
         u"紀錄檔正被另一個程式使用，暫時無法開啟：\n" + wide + u"\n請稍後再試。檔案沒有任何改動。"},
        {StoreOpenStatus::Failed, StoreDamage::None, -1, "unable to open database file",
         "cannot open the record store " + file + " (unable to open database file); it was left as it is",
         u"紀錄檔無法開啟：\n" + wide + u"\n檔案保持原狀，沒有任何改動。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordStoreOpening o{file, c.status, c.damage, c.position, c.detail};
        EXPECT_EQ(StoreRefusalText(o), c.text);
        EXPECT_EQ(StoreRefusalMessage(o), c.message);
    }
    const RecordStoreOpening opened{file, StoreOpenStatus::Opened, StoreDamage::None, -1, ""};
    EXPECT_EQ(StoreRefusalText(opened), "");
    EXPECT_EQ(StoreRefusalMessage(opened), u"");
}

}  // namespace
}  // namespace twf
