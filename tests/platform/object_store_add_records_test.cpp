#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object_store.h"
#include "support/temp_home.h"

namespace twf {
namespace {

std::vector<PropertyValue> Row(int32_t number, std::u16string_view text)
{
    return {{1, PropertyType::Int16, number, {}}, PropertyValue::Text(2, text)};
}

class ObjectStoreAddRecords : public ::testing::Test {
protected:
    test::TempHome home;
    std::filesystem::path file = home.DataDir() / "batch.sqlite3";
    std::unique_ptr<ObjectStore> store = ObjectStore::Open(file);
    ObjectId database = store ? store->CreateDatabase(u"People", 8888, {}, Row(0, u"first")) : 0;

    std::vector<std::vector<PropertyValue>> All()
    {
        std::vector<std::vector<PropertyValue>> rows;
        for (int i = 0; i < store->RecordCount(database).value_or(0); ++i)
            rows.push_back(store->ReadRecordAt(database, i).value().properties);
        return rows;
    }
};

TEST_F(ObjectStoreAddRecords, AddsEveryRecordInOrderAfterTheOnesThere)
{
    ASSERT_NE(database, 0u);
    const std::vector<std::vector<PropertyValue>> batch{Row(1, u"甲"), Row(-2, u""), Row(3, u"𠀋,\r\n")};
    const auto ids = store->AddRecords(database, batch);
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->size(), 3u);
    for (std::size_t i = 0; i < ids->size(); ++i) {
        EXPECT_EQ(store->PositionOf(database, (*ids)[i]), static_cast<int>(i) + 1);
        EXPECT_EQ(store->ReadRecord(database, (*ids)[i]).value().properties, batch[i]);
    }
    // Read back at once, they come in the same order with the same identifiers.
    const auto all = store->ReadAllRecords(database);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ((*all)[0].properties, Row(0, u"first"));
    for (std::size_t i = 0; i < ids->size(); ++i) {
        EXPECT_EQ((*all)[i + 1].id, (*ids)[i]);
        EXPECT_EQ((*all)[i + 1].properties, batch[i]);
    }
    EXPECT_FALSE(store->ReadAllRecords(database + 1));  // no such database
    // Another handle sees them once the call is back.
    auto other = ObjectStore::Open(file);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->RecordCount(database), 4);
}

TEST_F(ObjectStoreAddRecords, AFailureAnywhereLeavesTheStoreAsItWas)
{
    ASSERT_NE(database, 0u);
    const auto before = All();
    // 40000 does not fit a 16-bit signed property, so that record cannot be written.
    const struct {
        const char* where;
        std::vector<std::vector<PropertyValue>> batch;
    } cases[] = {
        {"first", {Row(40000, u"bad"), Row(1, u"a"), Row(2, u"b")}},
        {"middle", {Row(1, u"a"), Row(40000, u"bad"), Row(2, u"b")}},
        {"last", {Row(1, u"a"), Row(2, u"b"), Row(-40000, u"bad")}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(store->AddRecords(database, c.batch)) << c.where;
        EXPECT_EQ(All(), before) << c.where;
    }
    const std::vector<std::vector<PropertyValue>> fine{Row(1, u"a")};
    EXPECT_FALSE(store->AddRecords(database + 1, fine));  // no such database
    EXPECT_EQ(All(), before);
    EXPECT_TRUE(store->CheckIntegrity());
}

}  // namespace
}  // namespace twf
