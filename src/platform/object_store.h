#pragma once
// The object store: named databases, each with a type number and declared sort orders, holding
// records of numbered, typed properties. Records are enumerated in creation order; a position is
// 0-based in that order. Kept in one SQLite file; every write is one transaction, so a process
// killed in the middle of a write leaves the file as it was before or after that write. Several
// handles (in one process or in several copies of the program) may use the same file; a writer
// waits for another's transaction to end instead of failing at once.
//
// Every record carries a checksum of its properties, and the store is checked whole when it opens
// (SQLite's integrity check, then every record read back against its checksum): a damaged store is
// refused and never written to, so that damage is never passed on as data.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace twf {

// Utf16Text, not Text: the vocabulary's `Text` is a name of the same namespace.
enum class PropertyType : uint8_t { Int16 = 1, UInt16 = 2, Utf16Text = 3 };

// One numbered, typed property of a record.
struct PropertyValue {
    uint16_t id = 0;
    PropertyType type = PropertyType::Int16;
    int32_t number = 0;   // Int16: [-32768, 32767]; UInt16: [0, 65535]
    std::u16string text;  // Text: any UTF-16 code units, kept exactly

    static PropertyValue Int16(uint16_t id, int16_t value) { return {id, PropertyType::Int16, value, {}}; }
    static PropertyValue UInt16(uint16_t id, uint16_t value) { return {id, PropertyType::UInt16, value, {}}; }
    static PropertyValue Text(uint16_t id, std::u16string_view value)
    {
        return {id, PropertyType::Utf16Text, 0, std::u16string(value)};
    }
    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

// Sort-order flags, combined in SortOrder::flags.
inline constexpr uint16_t kSortDescending = 1;
inline constexpr uint16_t kSortCaseInsensitive = 2;
inline constexpr uint16_t kSortUnknownFirst = 4;  // records without the property come first

struct SortOrder {
    uint16_t propertyId = 0;
    PropertyType type = PropertyType::Int16;
    uint16_t flags = 0;
    friend bool operator==(const SortOrder&, const SortOrder&) = default;
};

using ObjectId = uint32_t;  // identifies a database or a record; 0 = none

struct DatabaseInfo {
    std::u16string name;
    uint32_t type = 0;
    std::vector<SortOrder> sortOrders;  // in declaration order
};

struct StoredRecord {
    ObjectId id = 0;
    std::vector<PropertyValue> properties;  // in the order they were written
    // A property could not be decoded (it is left out), or the properties no longer match the
    // checksum written with them: damage that came after the store was opened.
    bool damaged = false;
};

// What the owner of a database expects of it, checked when the store opens: the database of that
// name has this type and these sort orders, every record of it passes `checkRecord`, and a store
// that holds other databases but none of this name is taken as damaged (its name was).
struct DatabaseLayout {
    std::u16string_view name;
    uint32_t type = 0;
    std::span<const SortOrder> sortOrders;
    // What is wrong with one record's properties, given with their numbers and types (the texts
    // are left empty: they are held to the checksum); empty when nothing is.
    std::string (*checkRecord)(std::span<const PropertyValue> properties) = nullptr;
};

enum class StoreOpenStatus : uint8_t {
    Opened,
    NotAStore,  // another program's file, or one that holds nothing: left as it is
    Damaged,    // a store of this program that fails its check: left as it is
    Busy,       // another program holds the file locked: trying again later may succeed
    Failed,     // it cannot be opened or made at all (no access, no room, a folder in its place)
};

// Where a damaged store is damaged.
enum class StoreDamage : uint8_t {
    None,
    Structure,  // SQLite's own check of the file failed
    Identity,   // the database's name, type or sort orders
    Record,     // one record's properties (see position)
    Stray,      // rows that belong to no record or no database
};

class ObjectStore;

struct StoreOpening {
    StoreOpenStatus status = StoreOpenStatus::Failed;
    StoreDamage damage = StoreDamage::None;
    int position = -1;                   // Record: the record's 0-based position in its database
    std::string detail;                  // what was found, in English ("record 12: property 114 is missing")
    std::unique_ptr<ObjectStore> store;  // only when Opened
};

class ObjectStore {
public:
    // $XDG_DATA_HOME/tarnwickfold/objectstore.sqlite3, with ~/.local/share when XDG_DATA_HOME is
    // unset, empty or not absolute.
    static std::filesystem::path DefaultPath();

    // Opens the store in `file` and checks it whole (and the database of `layout`, when given).
    // When there is no file, a new store is made under a temporary name beside it and then given
    // its name, so the name never stands for half a store. A file that is there but is not a
    // store of this program (an empty one included), a damaged store and a locked one are left
    // exactly as they are. Records written by a program that kept no checksums get theirs once
    // the store has passed its check.
    static StoreOpening OpenChecked(const std::filesystem::path& file, const DatabaseLayout* layout = nullptr);
    // The same, giving only the store (null when it did not open).
    static std::unique_ptr<ObjectStore> Open(const std::filesystem::path& file);

    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // How long a write waits for another handle's transaction before it fails.
    static constexpr int kBusyTimeoutMilliseconds = 10000;
    // How long opening waits for a lock another handle holds: only another program's transaction
    // holds one that long.
    static constexpr int kOpenBusyTimeoutMilliseconds = 2000;

    // Databases.
    ObjectId FindDatabase(std::u16string_view name);  // 0 when there is none of that name
    std::optional<DatabaseInfo> ReadDatabaseInfo(ObjectId database);
    // Creates the database and writes its first record in the same transaction, so no other
    // handle ever sees it without that record. Fails (0) when a database of the name exists.
    ObjectId CreateDatabase(std::u16string_view name, uint32_t type, std::span<const SortOrder> sortOrders,
                            std::span<const PropertyValue> firstRecord);

    // Records of one database.
    std::optional<int> RecordCount(ObjectId database);
    ObjectId RecordAt(ObjectId database, int position);  // 0 when there is no record there
    std::optional<int> PositionOf(ObjectId database, ObjectId record);
    std::optional<StoredRecord> ReadRecord(ObjectId database, ObjectId record);
    std::optional<StoredRecord> ReadRecordAt(ObjectId database, int position);
    // Every record of the database in enumeration order, read in one pass (so no other handle's
    // write is seen halfway); nothing when they cannot be read. With `onlyProperties`, each record
    // carries just the properties of those numbers.
    std::optional<std::vector<StoredRecord>> ReadAllRecords(ObjectId database,
                                                            std::span<const uint16_t> onlyProperties = {});
    // The same for the `count` records from position `first` on (fewer at the end).
    std::optional<std::vector<StoredRecord>> ReadRecords(ObjectId database, int first, int count,
                                                         std::span<const uint16_t> onlyProperties = {});
    // The text property `property` of every record in enumeration order, read in one query; a
    // record without it (or with it of another type) gives an empty text. Where a record holds the
    // property more than once, the last one counts, as when the record is read whole.
    std::optional<std::vector<std::u16string>> ReadTextOfAll(ObjectId database, uint16_t property);

    // A number that changes whenever this handle or another one commits a change to the file, so
    // that what was read before can be kept until it does.
    uint64_t ChangeStamp();
    // Adds a record (record == 0) or replaces every property of an existing one; gives the
    // record's identifier, or 0 when nothing was written (also when `record` no longer exists).
    ObjectId WriteRecord(ObjectId database, ObjectId record, std::span<const PropertyValue> properties);
    // Adds the records in order, all in one transaction: either every one is written or none is.
    // Gives their identifiers in the same order, or nullopt when nothing was written.
    std::optional<std::vector<ObjectId>> AddRecords(ObjectId database,
                                                    std::span<const std::vector<PropertyValue>> records);
    // Deletes the record; with refuseLast, fails instead of deleting the database's only record.
    bool DeleteRecord(ObjectId database, ObjectId record, bool refuseLast = false);

    // SQLite's own check of the file's structure.
    bool CheckIntegrity();

private:
    explicit ObjectStore(sqlite3* db, bool checksums) : db_(db), checksums_(checksums) {}
    bool Committed(bool ok)
    {
        if (ok) ++ownCommits_;
        return ok;
    }
    sqlite3* db_ = nullptr;
    bool checksums_ = true;  // the file keeps record checksums (a store of an older program may not)
    uint64_t ownCommits_ = 0;
};

}  // namespace twf
