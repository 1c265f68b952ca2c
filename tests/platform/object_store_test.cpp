#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/object_store.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::vector<std::string> FolderListing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs SQL on the file through a connection of its own, as another program would.
bool RawExec(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    const bool ok = opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

const SortOrder kOrders[] = {{114, PropertyType::Utf16Text, kSortCaseInsensitive},
                             {102, PropertyType::Int16, kSortDescending}};

std::vector<PropertyValue> Props(int16_t n, std::u16string_view text)
{
    return {PropertyValue::Int16(1, n), PropertyValue::Text(2, text)};
}

class ObjectStoreTest : public ::testing::Test {
protected:
    test::TempHome home;
    fs::path file = home.DataDir() / "store" / "objectstore.sqlite3";

    std::unique_ptr<ObjectStore> OpenWithDatabase(ObjectId& database)
    {
        auto store = ObjectStore::Open(file);
        EXPECT_TRUE(store);
        if (!store) return store;
        database = store->FindDatabase(u"People");
        if (database == 0) database = store->CreateDatabase(u"People", 8888, kOrders, Props(0, u"first"));
        EXPECT_NE(database, 0u);
        return store;
    }
};

TEST_F(ObjectStoreTest, DefaultPathFollowsXdgDataHome)
{
    EXPECT_EQ(ObjectStore::DefaultPath(), home.DataDir() / "tarnwickfold" / "objectstore.sqlite3");
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/someone", 1);
    for (const char* value : {"", "relative/path"}) {
        setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(ObjectStore::DefaultPath(), fs::path("/home/someone/.local/share/tarnwickfold/objectstore.sqlite3"))
            << "XDG_DATA_HOME=\"" << value << "\"";
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ObjectStore::DefaultPath(), fs::path("/home/someone/.local/share/tarnwickfold/objectstore.sqlite3"));
    setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(ObjectStoreTest, CreatesFolderAndDatabaseWithIdentityAndFirstRecord)
{
    ObjectId database = 0;
    {
        auto store = OpenWithDatabase(database);
        ASSERT_TRUE(store);
    }
    auto store = ObjectStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->FindDatabase(u"People"), database);
    EXPECT_EQ(store->FindDatabase(u"people"), 0u);  // names are exact
    const auto info = store->ReadDatabaseInfo(database);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, u"People");
    EXPECT_EQ(info->type, 8888u);
    EXPECT_EQ(info->sortOrders, std::vector<SortOrder>(std::begin(kOrders), std::end(kOrders)));
    EXPECT_EQ(store->RecordCount(database), 1);
    const auto first = store->ReadRecordAt(database, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->properties, Props(0, u"first"));
    // A second database of the same name is refused and the first stays as it was.
    EXPECT_EQ(store->CreateDatabase(u"People", 1, {}, Props(9, u"x")), 0u);
    EXPECT_EQ(store->RecordCount(database), 1);
}

TEST_F(ObjectStoreTest, PropertiesComeBackExactlyWithTheirTypesAndOrder)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};  // unpaired surrogates
    const std::u16string withNul = {u'x', u'\0', u'y'};
    const std::u16string longText(200000, u'長');
    const std::vector<PropertyValue> props = {
        PropertyValue::Text(116, u"備註:\r\n第二行\U0001F600"),
        PropertyValue::Int16(101, -32768),
        PropertyValue::Int16(102, 32767),
        PropertyValue::UInt16(112, 65535),
        PropertyValue::UInt16(113, 0),
        PropertyValue::Text(114, u""),
        PropertyValue::Text(115, lone),
        PropertyValue::Text(117, withNul),
        PropertyValue::Text(118, longText),
        PropertyValue::Int16(101, 5),  // the same number twice is kept as written
    };
    const ObjectId id = store->WriteRecord(database, 0, props);
    ASSERT_NE(id, 0u);
    const auto back = store->ReadRecord(database, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->properties, props);
}

TEST_F(ObjectStoreTest, ValuesOutsideTheirTypeAreRefusedAndNothingIsWritten)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    const PropertyValue bad[] = {{1, PropertyType::Int16, 32768, {}},
                                 {1, PropertyType::Int16, -32769, {}},
                                 {1, PropertyType::UInt16, -1, {}},
                                 {1, PropertyType::UInt16, 65536, {}},
                                 {1, static_cast<PropertyType>(9), 0, {}}};
    for (const PropertyValue& p : bad) {
        const std::vector<PropertyValue> props = {PropertyValue::Text(2, u"kept?"), p};
        EXPECT_EQ(store->WriteRecord(database, 0, props), 0u) << p.number;
        const ObjectId first = store->RecordAt(database, 0);
        EXPECT_EQ(store->WriteRecord(database, first, props), 0u);
    }
    EXPECT_EQ(store->RecordCount(database), 1);
    EXPECT_EQ(store->ReadRecordAt(database, 0)->properties, Props(0, u"first"));
}

TEST_F(ObjectStoreTest, PositionsFollowCreationOrderThroughReplaceAndDelete)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    std::vector<ObjectId> ids = {store->RecordAt(database, 0)};
    for (int16_t n = 1; n <= 4; ++n) ids.push_back(store->WriteRecord(database, 0, Props(n, u"r")));
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(store->RecordAt(database, p), ids[p]);
        EXPECT_EQ(store->PositionOf(database, ids[p]), p);
    }
    EXPECT_EQ(store->RecordAt(database, 5), 0u);
    EXPECT_EQ(store->RecordAt(database, -1), 0u);

    // Replacing keeps the record's identifier and position.
    EXPECT_EQ(store->WriteRecord(database, ids[2], Props(20, u"changed")), ids[2]);
    EXPECT_EQ(store->PositionOf(database, ids[2]), 2);
    EXPECT_EQ(store->ReadRecordAt(database, 2)->properties, Props(20, u"changed"));

    // Deleting moves the later records one position up; a deleted record cannot be replaced
    // back into existence.
    ASSERT_TRUE(store->DeleteRecord(database, ids[1]));
    EXPECT_EQ(store->RecordCount(database), 4);
    EXPECT_EQ(store->RecordAt(database, 1), ids[2]);
    EXPECT_FALSE(store->PositionOf(database, ids[1]));
    EXPECT_FALSE(store->ReadRecord(database, ids[1]));
    EXPECT_EQ(store->WriteRecord(database, ids[1], Props(1, u"back")), 0u);
    EXPECT_FALSE(store->DeleteRecord(database, ids[1]));
    EXPECT_EQ(store->RecordCount(database), 4);

    // A new record goes to the end, after every older one.
    const ObjectId last = store->WriteRecord(database, 0, Props(5, u"new"));
    EXPECT_EQ(store->PositionOf(database, last), 4);
}

TEST_F(ObjectStoreTest, RefuseLastKeepsTheOnlyRecord)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    const ObjectId only = store->RecordAt(database, 0);
    EXPECT_FALSE(store->DeleteRecord(database, only, true));
    EXPECT_EQ(store->RecordCount(database), 1);
    const ObjectId second = store->WriteRecord(database, 0, Props(1, u"second"));
    EXPECT_TRUE(store->DeleteRecord(database, only, true));
    EXPECT_FALSE(store->DeleteRecord(database, second, true));
    EXPECT_EQ(store->RecordCount(database), 1);
}

TEST_F(ObjectStoreTest, RecordsOfOneDatabaseAreNotSeenInAnother)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    const ObjectId other = store->CreateDatabase(u"Other", 1, {}, {});
    ASSERT_NE(other, 0u);
    EXPECT_EQ(store->RecordCount(other), 0);
    const ObjectId mine = store->RecordAt(database, 0);
    EXPECT_FALSE(store->ReadRecord(other, mine));
    EXPECT_EQ(store->WriteRecord(other, mine, Props(1, u"x")), 0u);
    EXPECT_FALSE(store->DeleteRecord(other, mine));
    EXPECT_EQ(store->RecordCount(database), 1);
}

TEST_F(ObjectStoreTest, FileThatIsNotAStoreIsLeftExactlyAsItWas)
{
    fs::create_directories(file.parent_path());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string header = std::string("SQLite format 3") + '\0';
    const Case cases[] = {
        {"junk", "this is not a database at all, just some bytes\x01\x02\x03"},
        {"junk of a page", std::string(4096, '\xAB')},
        {"damaged sqlite header", header + std::string(200, '\x07')},
    };
    for (const Case& c : cases) {
        WriteBytes(file, c.bytes);
        const auto before = FolderListing(file.parent_path());
        EXPECT_FALSE(ObjectStore::Open(file)) << c.what;
        EXPECT_EQ(ReadBytes(file), c.bytes) << c.what;
        EXPECT_EQ(FolderListing(file.parent_path()), before) << c.what;  // no journal left behind
    }
}

TEST_F(ObjectStoreTest, ForeignSqliteFileIsNotTakenOver)
{
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(RawExec(file, "CREATE TABLE mine(x); INSERT INTO mine VALUES(42);"));
    const std::string before = ReadBytes(file);
    EXPECT_FALSE(ObjectStore::Open(file));
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(ObjectStoreTest, DirectoryInThePlaceOfTheFileFails)
{
    fs::create_directories(file);
    EXPECT_FALSE(ObjectStore::Open(file));
    EXPECT_TRUE(fs::is_directory(file));
}

// Only a store this program made is taken: a file at its place that holds nothing (no bytes, one
// byte, an empty database of another program) is not a store either, and is left as it is.
TEST_F(ObjectStoreTest, EmptyAndTinyFilesAreNotTakenForNewStores)
{
    fs::create_directories(file.parent_path());
    const fs::path made = home.Root() / "empty.sqlite3";
    ASSERT_TRUE(RawExec(made, "PRAGMA user_version=7; CREATE TABLE t(x); DROP TABLE t;"));
    const std::string emptyDatabase = ReadBytes(made);
    ASSERT_FALSE(emptyDatabase.empty());
    for (const std::string& bytes : {std::string(), std::string("\n"), emptyDatabase}) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(file, bytes);
        const auto before = FolderListing(file.parent_path());
        const StoreOpening opened = ObjectStore::OpenChecked(file);
        EXPECT_EQ(opened.status, StoreOpenStatus::NotAStore);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(FolderListing(file.parent_path()), before);
    }
    // Where there is no file a new store is made whole, and nothing is left beside it but the
    // print of the bytes that passed the check.
    fs::remove(file);
    ObjectId database = 0;
    ASSERT_TRUE(OpenWithDatabase(database));
    EXPECT_EQ(FolderListing(file.parent_path()),
              (std::vector<std::string>{".objectstore.sqlite3.checked", "objectstore.sqlite3"}));
}

// A store whose rows were changed behind its back: a property that no longer decodes, or one that
// decodes to another value than was written, is damage; the store is refused whole, with the
// record named, and left byte for byte as it was.
TEST_F(ObjectStoreTest, AStoreWithADamagedRecordIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* what;
        const char* sql;  // on the second record's rows
    } cases[] = {
        {"a number out of its range", "UPDATE properties SET value=100000 WHERE property_id=1"},
        {"a number where a text was", "UPDATE properties SET value=5 WHERE property_id=3"},
        {"a type that is none", "UPDATE properties SET type=77 WHERE property_id=4"},
        {"no value", "UPDATE properties SET value=NULL WHERE property_id=5"},
        {"another number", "UPDATE properties SET value=6 WHERE property_id=5"},
        {"another text", "UPDATE properties SET value=x'6f006b002100' WHERE property_id=3"},
        {"a property lost", "DELETE FROM properties WHERE property_id=2"},
        {"the checksum changed", "UPDATE record_checks SET checksum=checksum+1 WHERE 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file.parent_path());
        ObjectId database = 0;
        ObjectId id = 0;
        {
            auto store = OpenWithDatabase(database);
            ASSERT_TRUE(store);
            id =
                store->WriteRecord(database, 0,
                                   std::vector<PropertyValue>{PropertyValue::Int16(1, 1), PropertyValue::Int16(2, 2),
                                                              PropertyValue::Text(3, u"ok"),
                                                              PropertyValue::UInt16(4, 4), PropertyValue::Int16(5, 5)});
            ASSERT_NE(id, 0u);
        }
        const std::string where = " AND record_id=" + std::to_string(id);
        ASSERT_TRUE(RawExec(file, std::string(c.sql) + where));
        const std::string before = ReadBytes(file);
        const StoreOpening opened = ObjectStore::OpenChecked(file);
        EXPECT_EQ(opened.status, StoreOpenStatus::Damaged);
        EXPECT_EQ(opened.damage, StoreDamage::Record);
        EXPECT_EQ(opened.position, 1);
        EXPECT_NE(opened.detail.find("record 2"), std::string::npos) << opened.detail;
        EXPECT_FALSE(opened.store);
        EXPECT_TRUE(ReadBytes(file) == before);
        EXPECT_EQ(FolderListing(file.parent_path()),
                  (std::vector<std::string>{".objectstore.sqlite3.checked", "objectstore.sqlite3"}));
    }
}

// Rows that belong to nothing, and a database whose identity is not what its owner expects.
TEST_F(ObjectStoreTest, StrayRowsAndAChangedIdentityAreDamage)
{
    const DatabaseLayout people{u"People", 8888, kOrders, nullptr};
    struct Case {
        const char* what;
        std::string sql;
        StoreDamage damage;
    } cases[] = {
        {"a record of no database", "UPDATE records SET database_id=99 WHERE id=1", StoreDamage::Stray},
        {"properties of no record", "INSERT INTO properties VALUES(77, 0, 1, 1, 5)", StoreDamage::Stray},
        {"a checksum of no record", "INSERT INTO record_checks VALUES(77, 5)", StoreDamage::Stray},
        {"another type", "UPDATE databases SET type=8889", StoreDamage::Identity},
        {"another name", "UPDATE databases SET name=x'5000'", StoreDamage::Identity},
        {"another sort order", "UPDATE sort_orders SET flags=0 WHERE ordinal=1", StoreDamage::Identity},
        {"a sort order lost", "DELETE FROM sort_orders WHERE ordinal=1", StoreDamage::Identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file.parent_path());
        ObjectId database = 0;
        ASSERT_TRUE(OpenWithDatabase(database));
        ASSERT_TRUE(RawExec(file, c.sql));
        const std::string before = ReadBytes(file);
        const StoreOpening opened = ObjectStore::OpenChecked(file, &people);
        EXPECT_EQ(opened.status, StoreOpenStatus::Damaged) << opened.detail;
        EXPECT_EQ(opened.damage, c.damage) << opened.detail;
        EXPECT_TRUE(ReadBytes(file) == before);
    }
}

// Damage that comes after the store opened is found when the record is read: what could be read
// comes back, marked damaged, never passed on as the record.
TEST_F(ObjectStoreTest, DamageAfterOpeningMarksTheRecordWhenItIsRead)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);
    const ObjectId id =
        store->WriteRecord(database, 0,
                           std::vector<PropertyValue>{PropertyValue::Int16(1, 1), PropertyValue::Int16(2, 2),
                                                      PropertyValue::Text(3, u"ok"), PropertyValue::UInt16(4, 4),
                                                      PropertyValue::Int16(5, 5)});
    ASSERT_NE(id, 0u);
    const std::string rid = std::to_string(id);
    ASSERT_TRUE(RawExec(file, "UPDATE properties SET value=100000 WHERE record_id=" + rid +
                                  " AND property_id=1;"
                                  "UPDATE properties SET value='text' WHERE record_id=" +
                                  rid +
                                  " AND property_id=2;"
                                  "UPDATE properties SET type=77 WHERE record_id=" +
                                  rid +
                                  " AND property_id=4;"
                                  "UPDATE properties SET value=NULL WHERE record_id=" +
                                  rid +
                                  " AND property_id=5;"
                                  "UPDATE properties SET value=x'414243' WHERE record_id=" +
                                  rid + " AND property_id=3;"));
    const auto back = store->ReadRecord(database, id);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->damaged);
    // Only the text is left, with the stray odd byte dropped.
    ASSERT_EQ(back->properties.size(), 1u);
    EXPECT_EQ(back->properties[0], PropertyValue::Text(3, u"\u4241"));
    EXPECT_FALSE(store->ReadRecordAt(database, 0)->damaged);
}

// The reads of many records at once give what reading each record alone gives: damaged rows
// left out, a record without properties kept, the records of another database not mixed in, a
// repeated text property read as its last copy.
TEST_F(ObjectStoreTest, ReadingManyRecordsAtOnceGivesWhatReadingEachGives)
{
    ObjectId database = 0;
    std::vector<ObjectId> ids;
    {
        auto store = OpenWithDatabase(database);
        ASSERT_TRUE(store);
        const ObjectId other = store->CreateDatabase(u"Other", 1, {}, {});
        ASSERT_NE(other, 0u);
        ids.push_back(store->RecordAt(database, 0));
        for (int i = 0; i < 5; ++i) {
            // Records of the other database between ours, with the same property numbers.
            ASSERT_NE(store->WriteRecord(other, 0, Props(static_cast<int16_t>(100 + i), u"other")), 0u);
            ids.push_back(store->WriteRecord(
                database, 0,
                Props(static_cast<int16_t>(i), u"name" + std::u16string(1, static_cast<char16_t>(u'0' + i)))));
        }
        ids.push_back(store->WriteRecord(database, 0, std::vector<PropertyValue>{}));  // no properties at all
        ids.push_back(
            store->WriteRecord(database, 0,
                               std::vector<PropertyValue>{PropertyValue::Text(2, u"first"), PropertyValue::Int16(1, 7),
                                                          PropertyValue::Text(2, u"last")}));
    }
    // Damage after the store opened (a store damaged before is not opened at all).
    auto store = ObjectStore::Open(file);
    ASSERT_TRUE(store);
    ASSERT_TRUE(RawExec(file, "UPDATE properties SET value=100000 WHERE record_id=" + std::to_string(ids[2]) +
                                  " AND property_id=1;"
                                  "UPDATE properties SET type=1 WHERE record_id=" +
                                  std::to_string(ids[3]) +
                                  " AND property_id=2;"
                                  "UPDATE properties SET value=9 WHERE record_id=" +
                                  std::to_string(ids[4]) + " AND property_id=1;"));

    const auto all = store->ReadAllRecords(database);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto alone = store->ReadRecord(database, ids[i]);
        ASSERT_TRUE(alone) << i;
        EXPECT_EQ((*all)[i].id, ids[i]) << i;
        EXPECT_EQ((*all)[i].properties, alone->properties) << i;
        // The two that lost a property, and the one whose number no longer matches its checksum.
        EXPECT_EQ((*all)[i].damaged, i >= 2 && i <= 4) << i;
        EXPECT_EQ(alone->damaged, (*all)[i].damaged) << i;
    }
    EXPECT_TRUE((*all)[6].properties.empty());

    // A window of positions, and only some properties.
    const uint16_t onlyNumbers[] = {1};
    const auto window = store->ReadRecords(database, 2, 3, onlyNumbers);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*window)[i].id, ids[2 + i]);
        for (const PropertyValue& p : (*window)[i].properties) EXPECT_EQ(p.id, 1) << i;
    }
    EXPECT_TRUE((*window)[0].properties.empty());  // its number was out of range
    EXPECT_EQ((*window)[1].properties, (std::vector<PropertyValue>{PropertyValue::Int16(1, 2)}));
    EXPECT_TRUE((*window)[0].damaged);
    EXPECT_FALSE((*window)[2].damaged);  // a read of some properties cannot be held to the checksum
    EXPECT_EQ(store->ReadRecords(database, 6, 10)->size(), 2u);
    EXPECT_TRUE(store->ReadRecords(database, 99, 10)->empty());

    const auto texts = store->ReadTextOfAll(database, 2);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts,
              (std::vector<std::u16string>{u"first", u"name0", u"name1", u"", u"name3", u"name4", u"", u"last"}));
}

// The change stamp moves with every commit of this handle or another, and only then.
TEST_F(ObjectStoreTest, TheChangeStampMovesWithEveryCommitOfAnyHandle)
{
    ObjectId database = 0;
    auto a = OpenWithDatabase(database);
    auto b = ObjectStore::Open(file);
    ASSERT_TRUE(a && b);
    uint64_t stamp = a->ChangeStamp();
    EXPECT_EQ(a->ChangeStamp(), stamp);
    (void)a->ReadAllRecords(database);
    (void)b->ReadAllRecords(database);
    EXPECT_EQ(a->ChangeStamp(), stamp);  // reading changes nothing

    const auto moved = [&a, &stamp] {
        const uint64_t now = a->ChangeStamp();
        const bool changed = now != stamp;
        stamp = now;
        return changed;
    };
    const ObjectId id = a->WriteRecord(database, 0, Props(1, u"a"));
    EXPECT_TRUE(moved());
    EXPECT_NE(b->WriteRecord(database, id, Props(2, u"by b")), 0u);
    EXPECT_TRUE(moved());
    EXPECT_TRUE(b->DeleteRecord(database, id));
    EXPECT_TRUE(moved());
    EXPECT_EQ(a->WriteRecord(database, id, Props(3, u"gone")), 0u);  // nothing written
    EXPECT_FALSE(moved());
    ASSERT_TRUE(a->AddRecords(database, std::vector<std::vector<PropertyValue>>{Props(4, u"x")}));
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
}

TEST_F(ObjectStoreTest, TwoHandlesOnOneFileSeeEachOthersWrites)
{
    ObjectId database = 0;
    auto a = OpenWithDatabase(database);
    auto b = ObjectStore::Open(file);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->FindDatabase(u"People"), database);
    const ObjectId fromA = a->WriteRecord(database, 0, Props(1, u"a"));
    const ObjectId fromB = b->WriteRecord(database, 0, Props(2, u"b"));
    ASSERT_NE(fromA, 0u);
    ASSERT_NE(fromB, 0u);
    EXPECT_EQ(a->RecordCount(database), 3);
    EXPECT_EQ(b->RecordCount(database), 3);
    EXPECT_EQ(b->WriteRecord(database, fromA, Props(10, u"a by b")), fromA);
    EXPECT_EQ(a->ReadRecord(database, fromA)->properties, Props(10, u"a by b"));
    EXPECT_TRUE(a->DeleteRecord(database, fromB));
    EXPECT_FALSE(b->ReadRecord(database, fromB));
    EXPECT_EQ(b->WriteRecord(database, fromB, Props(2, u"resurrected?")), 0u);
    EXPECT_EQ(a->RecordCount(database), 2);
}

TEST_F(ObjectStoreTest, WriteWaitsForAnotherProgramsTransaction)
{
    ObjectId database = 0;
    auto store = OpenWithDatabase(database);
    ASSERT_TRUE(store);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    const auto started = std::chrono::steady_clock::now();
    const ObjectId id = store->WriteRecord(database, 0, Props(7, u"after the wait"));
    const auto waited = std::chrono::steady_clock::now() - started;
    holder.join();
    sqlite3_close(other);
    EXPECT_NE(id, 0u);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_EQ(store->RecordCount(database), 2);
}

// A store written before records carried checksums (format version 1), or records written by a
// copy of the program that keeps none: they read as they are, and get their checksums once the
// store has passed its check; from then on damage to them is found.
TEST_F(ObjectStoreTest, RecordsWithoutChecksumsGetThemOnceTheStoreHasPassedItsCheck)
{
    ObjectId database = 0;
    ObjectId id = 0;
    {
        auto store = OpenWithDatabase(database);
        ASSERT_TRUE(store);
        id = store->WriteRecord(database, 0, Props(5, u"older"));
        ASSERT_NE(id, 0u);
    }
    // As the older program left it.
    ASSERT_TRUE(RawExec(file,
                        "DROP TRIGGER properties_deleted; DROP TRIGGER records_deleted; DROP TABLE record_checks;"
                        "UPDATE store_format SET value='1' WHERE key='version';"));
    {
        auto store = ObjectStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->ReadRecord(database, id)->properties, Props(5, u"older"));
        EXPECT_TRUE(store->CheckIntegrity());
    }
    ASSERT_TRUE(RawExec(file, "UPDATE properties SET value=6 WHERE property_id=1 AND record_id=" + std::to_string(id)));
    EXPECT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Damaged);
    ASSERT_TRUE(RawExec(file, "UPDATE properties SET value=5 WHERE property_id=1 AND record_id=" + std::to_string(id)));

    // A copy that keeps no checksums replaces the record: its old checksum goes with its rows.
    ASSERT_TRUE(RawExec(file, "DELETE FROM properties WHERE record_id=" + std::to_string(id) +
                                  "; INSERT INTO properties VALUES(" + std::to_string(id) + ", 0, 1, 1, 8);"));
    auto store = ObjectStore::Open(file);
    ASSERT_TRUE(store);
    const auto back = store->ReadRecord(database, id);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->damaged);
    EXPECT_EQ(back->properties, std::vector<PropertyValue>{PropertyValue::Int16(1, 8)});
    store.reset();
    ASSERT_TRUE(RawExec(file, "UPDATE properties SET value=9 WHERE record_id=" + std::to_string(id)));
    EXPECT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Damaged);
}

// Bytes that passed the check are not checked again while they stay as they were: the print of
// the file is kept beside it. Any change of the bytes, even one made without SQLite, brings the
// whole check back; so does a print that is gone or damaged.
TEST_F(ObjectStoreTest, UnchangedBytesAreCheckedOnceAndAnyChangeIsCheckedAgain)
{
    ObjectId database = 0;
    ObjectId id = 0;
    {
        auto store = OpenWithDatabase(database);
        ASSERT_TRUE(store);
        id = store->WriteRecord(database, 0, Props(5, u"kept"));
    }
    ASSERT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Opened);  // passes, print kept
    const fs::path print = file.parent_path() / ".objectstore.sqlite3.checked";
    const std::string kept = ReadBytes(print);
    EXPECT_EQ(kept.rfind("tarnwickfold store check", 0), 0u);
    ASSERT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Opened);
    EXPECT_EQ(ReadBytes(print), kept);

    // One bit of the record's text flipped in the file itself.
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find(std::string("k\0e\0p\0t\0", 8));
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 1;
    WriteBytes(file, bytes);
    const StoreOpening damaged = ObjectStore::OpenChecked(file);
    EXPECT_EQ(damaged.status, StoreOpenStatus::Damaged);
    EXPECT_EQ(ReadBytes(print), kept);  // the refused bytes leave the print as it was

    bytes[at] ^= 1;
    WriteBytes(file, bytes);
    WriteBytes(print, kept.substr(0, kept.size() - 2) + "0\n");
    EXPECT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Opened);
    EXPECT_EQ(ReadBytes(print), kept);
    EXPECT_EQ(ObjectStore::Open(file)->ReadRecord(database, id)->properties, Props(5, u"kept"));
}

// A store that another program holds locked is said to be in use, not to be something else, and
// is left as it is.
TEST_F(ObjectStoreTest, AStoreLockedByAnotherProgramIsInUse)
{
    ObjectId database = 0;
    ASSERT_TRUE(OpenWithDatabase(database));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const StoreOpening opened = ObjectStore::OpenChecked(file);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(opened.status, StoreOpenStatus::Busy);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(ObjectStore::OpenChecked(file).status, StoreOpenStatus::Opened);  // and opens once it is free
}

}  // namespace
}  // namespace twf
