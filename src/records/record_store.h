#pragma once
// The person database "Quennelstorax" in the object store, open for the life of the record
// browser. Positions are 0-based in the store's enumeration order (creation order); the store
// keeps a current record, the one at the position last sought.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "platform/object_store.h"
#include "records/person_record.h"

namespace twf {

inline constexpr std::u16string_view kRecordStoreName = u"Quennelstorax";
inline constexpr uint32_t kRecordStoreType = 8888;

// The four sort orders declared when the store is created, in this order.
inline constexpr SortOrder kRecordSortOrders[] = {
    {kPropName, PropertyType::Utf16Text, kSortCaseInsensitive},
    {kPropBirthYear, PropertyType::Int16, kSortDescending},
    {kPropGender, PropertyType::Int16, kSortUnknownFirst},
    {kPropContact, PropertyType::Utf16Text, kSortCaseInsensitive},
};

enum class RecordField { Name, Contact, Memo };

// How the store last opened: its file, and when it did not open, why (see StoreOpening).
struct RecordStoreOpening {
    std::filesystem::path file;
    StoreOpenStatus status = StoreOpenStatus::Failed;
    StoreDamage damage = StoreDamage::None;
    int position = -1;   // Record: the 0-based position of the damaged record
    std::string detail;  // in English, for the command line
};

class RecordStore {
public:
    // Failed writes and deletions are reported to `messages` with kDatabaseErrorMessage.
    explicit RecordStore(MessageBox& messages) : messages_(messages) {}

    // Opens the store in ObjectStore::DefaultPath(), or in `file`; creates it with exactly the
    // initial record when it has no "Quennelstorax" yet. Gives whether the store is open. The
    // store is checked whole first (every record against the person layout too): a file that is
    // not a store, a damaged or a locked store is left untouched, nothing is shown, and Opening()
    // says why.
    bool OpenOrCreateStore();
    bool OpenOrCreateStore(const std::filesystem::path& file);
    bool IsOpen() const { return store_ != nullptr; }
    const RecordStoreOpening& Opening() const { return opening_; }
    void Close();

    int Count();  // 0 when closed or unreadable

    // Seeks `position` and reads the record there; it becomes the current record. A record whose
    // properties turn out damaged comes back marked `damaged`.
    std::optional<PersonRecord> ReadRecordAt(int position);
    // The name at `position`, without moving the current record (for the list's rows).
    std::optional<std::u16string> NameAt(int position);
    // Every record in store order, read at once, without moving the current record; nothing
    // when the store is closed or a record cannot be read.
    std::optional<std::vector<PersonRecord>> ReadAllRecords();
    // The `count` records from position `first` on (fewer at the end) in one pass, with only the
    // name, the birth moment, the gender and the board mode (the other fields keep the values of
    // a new record): what a list of the people shows.
    std::optional<std::vector<PersonRecord>> ReadListedRecords(int first, int count);
    // Changes whenever this or another handle changes the store's file; 0 when it is closed.
    uint64_t ChangeStamp() { return store_ ? store_->ChangeStamp() : 0; }

    // Adds the record, which becomes the current one; gives its identifier or 0 on failure (a
    // record read as damaged is never written).
    ObjectId AddRecord(const PersonRecord& record);
    // Adds the records in order, all or none (one transaction); the last one becomes the current
    // record. Gives whether they were written; a failure is reported like AddRecord's.
    bool AddRecords(std::span<const PersonRecord> records);
    // Overwrites every property of the current record, then seeks it again by its identifier;
    // refuses a record read as damaged.
    bool ReplaceRecord(const PersonRecord& record);
    // Seeks `position` and deletes the record there. Refuses to delete the only record.
    bool DeleteRecordAt(int position);

    // The first position from `start` on whose `field` contains `text` (case-sensitive comparison
    // of UTF-16 code units, with every character read in simplified characters on both sides, so
    // either script finds a text written in the other); none for an empty text. One query reads
    // the field of every record.
    std::optional<int> FindRecord(std::u16string_view text, RecordField field, int start);
    // The same search round the store in one query: from `start` to the last record, then from
    // the first; what FindRecord from `start` and then from 0 gives.
    std::optional<int> FindRecordRound(std::u16string_view text, RecordField field, int start);

    // The current record's identifier (0 = none) and position, as read back from the store.
    ObjectId CurrentId() const { return currentId_; }
    std::optional<int> CurrentPosition();

    // The object store underneath, for checks of the file.
    ObjectStore* Store() { return store_.get(); }

private:
    void Fail();

    MessageBox& messages_;
    RecordStoreOpening opening_;
    std::unique_ptr<ObjectStore> store_;
    ObjectId database_ = 0;
    ObjectId currentId_ = 0;
};

}  // namespace twf
