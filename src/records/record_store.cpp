#include "records/record_store.h"

#include <algorithm>
#include <limits>

#include "model/messages.h"
#include "model/simplified_text.h"

namespace twf {

void RecordStore::Fail() { messages_.Show(kDatabaseErrorMessage); }

namespace {

std::string CheckPerson(std::span<const PropertyValue> properties) { return FindLayoutProblem(properties); }

// What the store's person database must be: its identity, and every record laid out as a person.
constexpr DatabaseLayout kPersonLayout{kRecordStoreName, kRecordStoreType, kRecordSortOrders, CheckPerson};

PersonRecord PersonOf(const StoredRecord& stored, std::span<const uint16_t> only = {})
{
    PersonRecord r = FromProperties(stored.properties, only);
    r.damaged = r.damaged || stored.damaged;
    return r;
}

}  // namespace

bool RecordStore::OpenOrCreateStore() { return OpenOrCreateStore(ObjectStore::DefaultPath()); }

bool RecordStore::OpenOrCreateStore(const std::filesystem::path& file)
{
    Close();
    StoreOpening opened = ObjectStore::OpenChecked(file, &kPersonLayout);
    opening_ = {file, opened.status, opened.damage, opened.position, std::move(opened.detail)};
    std::unique_ptr<ObjectStore> store = std::move(opened.store);
    if (!store) return false;
    ObjectId database = store->FindDatabase(kRecordStoreName);
    if (database == 0) {
        const auto initial = ToProperties(InitialPersonRecord());
        database = store->CreateDatabase(kRecordStoreName, kRecordStoreType, kRecordSortOrders, initial);
        // Another copy of the program may have created it a moment ago.
        if (database == 0) database = store->FindDatabase(kRecordStoreName);
        if (database == 0) {
            Fail();  // the file is ours, but the database and its initial record could not be written
            opening_.status = StoreOpenStatus::Failed;
            opening_.detail = "its person database cannot be written";
            return false;
        }
    }
    store_ = std::move(store);
    database_ = database;
    return true;
}

void RecordStore::Close()
{
    store_.reset();
    database_ = 0;
    currentId_ = 0;
}

int RecordStore::Count()
{
    if (!store_) return 0;
    return store_->RecordCount(database_).value_or(0);
}

std::optional<PersonRecord> RecordStore::ReadRecordAt(int position)
{
    currentId_ = 0;  // a failed seek leaves no current record to overwrite by mistake
    if (!store_) return std::nullopt;
    auto stored = store_->ReadRecordAt(database_, position);
    if (!stored) return std::nullopt;
    currentId_ = stored->id;
    return PersonOf(*stored);
}

std::optional<std::u16string> RecordStore::NameAt(int position)
{
    if (!store_) return std::nullopt;
    auto stored = store_->ReadRecordAt(database_, position);
    if (!stored) return std::nullopt;
    return PersonOf(*stored).name;
}

std::optional<std::vector<PersonRecord>> RecordStore::ReadAllRecords()
{
    if (!store_) return std::nullopt;
    const auto stored = store_->ReadAllRecords(database_);
    if (!stored) return std::nullopt;
    std::vector<PersonRecord> records;
    records.reserve(stored->size());
    for (const StoredRecord& r : *stored) records.push_back(PersonOf(r));
    return records;
}

std::optional<std::vector<PersonRecord>> RecordStore::ReadListedRecords(int first, int count)
{
    if (!store_) return std::nullopt;
    // The name and what tells whether the record can be charted.
    static constexpr uint16_t kListed[] = {kPropBoardMode, kPropBirthYear,   kPropBirthMonth, kPropBirthDay,
                                           kPropBirthHour, kPropBirthMinute, kPropGender,     kPropName};
    const auto stored = store_->ReadRecords(database_, first, count, kListed);
    if (!stored) return std::nullopt;
    std::vector<PersonRecord> records;
    records.reserve(stored->size());
    for (const StoredRecord& r : *stored) records.push_back(PersonOf(r, kListed));
    return records;
}

ObjectId RecordStore::AddRecord(const PersonRecord& record)
{
    const ObjectId id = store_ && !record.damaged ? store_->WriteRecord(database_, 0, ToProperties(record)) : 0;
    if (id == 0) {
        Fail();
        return 0;
    }
    currentId_ = id;
    return id;
}

bool RecordStore::AddRecords(std::span<const PersonRecord> records)
{
    std::vector<std::vector<PropertyValue>> rows;
    rows.reserve(records.size());
    for (const PersonRecord& r : records) rows.push_back(ToProperties(r));
    const auto ids = store_ ? store_->AddRecords(database_, rows) : std::nullopt;
    if (!ids) {
        Fail();
        return false;
    }
    if (!ids->empty()) currentId_ = ids->back();
    return true;
}

bool RecordStore::ReplaceRecord(const PersonRecord& record)
{
    // Writing to a record that another copy of the program deleted fails rather than bringing
    // it back.
    const bool ok = store_ && currentId_ != 0 && !record.damaged &&
                    store_->WriteRecord(database_, currentId_, ToProperties(record)) != 0;
    if (!ok) Fail();
    return ok;
}

bool RecordStore::DeleteRecordAt(int position)
{
    const ObjectId id = store_ ? store_->RecordAt(database_, position) : 0;
    const bool ok = id != 0 && store_->DeleteRecord(database_, id, /*refuseLast=*/true);
    if (!ok) {
        Fail();
        return false;
    }
    if (currentId_ == id) currentId_ = 0;
    return true;
}

std::optional<int> RecordStore::CurrentPosition()
{
    if (!store_ || currentId_ == 0) return std::nullopt;
    return store_->PositionOf(database_, currentId_);
}

namespace {

uint16_t PropertyOf(RecordField field)
{
    return field == RecordField::Name ? kPropName : field == RecordField::Contact ? kPropContact : kPropMemo;
}

// The first position in [from, to) whose text contains `text` in either script: 張 finds 张 and
// 张 finds 張.
std::optional<int> FindIn(const std::vector<std::u16string>& texts, std::u16string_view text, int from, int to)
{
    for (int p = std::max(from, 0); p < to; ++p)
        if (ContainsInEitherScript(texts[static_cast<std::size_t>(p)], text)) return p;
    return std::nullopt;
}

}  // namespace

std::optional<int> RecordStore::FindRecord(std::u16string_view text, RecordField field, int start)
{
    if (text.empty() || !store_) return std::nullopt;
    const auto texts = store_->ReadTextOfAll(database_, PropertyOf(field));
    if (!texts) return std::nullopt;
    return FindIn(*texts, text, start, static_cast<int>(texts->size()));
}

std::optional<int> RecordStore::FindRecordRound(std::u16string_view text, RecordField field, int start)
{
    if (text.empty() || !store_) return std::nullopt;
    const auto texts = store_->ReadTextOfAll(database_, PropertyOf(field));
    if (!texts) return std::nullopt;
    const int count = static_cast<int>(texts->size());
    if (const auto found = FindIn(*texts, text, start, count)) return found;
    return FindIn(*texts, text, 0, std::min(std::max(start, 0), count));
}

}  // namespace twf
