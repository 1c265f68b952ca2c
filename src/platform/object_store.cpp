#include "platform/object_store.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "platform/object_store_check.h"
#include "platform/object_store_rows.h"

namespace twf {

using namespace store_detail;

std::filesystem::path ObjectStore::DefaultPath()
{
    std::filesystem::path base;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/";
        }
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "tarnwickfold" / "objectstore.sqlite3";
}

StoreOpening ObjectStore::OpenChecked(const std::filesystem::path& file, const DatabaseLayout* layout)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Refusal(StoreOpenStatus::Failed, "it is not a file");
    if (!std::filesystem::exists(status)) {
        if (file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path(), ec);
            if (ec) return Refusal(StoreOpenStatus::Failed, "its folder cannot be made (" + ec.message() + ")");
        }
        if (!CreateStoreFile(file)) return Refusal(StoreOpenStatus::Failed, "a new store cannot be made there");
    }

    // The file is there: it is opened as it is, never created, and only read until it has
    // passed its check. A handle is used by one thread at a time, so SQLite need not lock it
    // for every call.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        StoreOpening failed = Refusal(StoreOpenStatus::Failed, db ? sqlite3_errmsg(db) : "it cannot be opened");
        sqlite3_close(db);
        return failed;
    }
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMilliseconds);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    CheckFindings found;
    StoreOpening opening = CheckStore(db, file, layout, found);
    if (opening.status != StoreOpenStatus::Opened) {
        sqlite3_close(db);
        return opening;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    // A rollback journal, synced at every commit: a killed process leaves the last committed
    // state, and the file stands alone between transactions.
    if (!Exec(db, "PRAGMA synchronous=FULL")) {
        opening = FromError(db, sqlite3_errcode(db));
        sqlite3_close(db);
        return opening;
    }
    bool checksums = found.checksums;
    if ((found.missingChecks || !found.checksums) && sqlite3_db_readonly(db, "main") == 0) {
        checksums = FillChecks(db) || checksums;
        found.passedBytesPrint.reset();  // the bytes changed: the next opening checks them whole
    }
    // The bytes passed: an opening that finds them unchanged need not check them again.
    if (found.passedBytesPrint) KeepCheckedPrint(file, *found.passedBytesPrint);
    opening.store.reset(new ObjectStore(db, checksums));
    return opening;
}

std::unique_ptr<ObjectStore> ObjectStore::Open(const std::filesystem::path& file) { return OpenChecked(file).store; }

ObjectStore::~ObjectStore() { sqlite3_close(db_); }

ObjectId ObjectStore::FindDatabase(std::u16string_view name)
{
    Statement s(db_, "SELECT id FROM databases WHERE name=?1");
    s.BindBlob(1, ToBytes(name));
    if (s.Step() != SQLITE_ROW) return 0;
    return ToId(s.Int(0)).value_or(0);
}

std::optional<DatabaseInfo> ObjectStore::ReadDatabaseInfo(ObjectId database)
{
    Transaction t(db_, false);
    if (!t.ok()) return std::nullopt;
    DatabaseInfo info;
    {
        Statement s(db_, "SELECT name, type FROM databases WHERE id=?1");
        s.Bind(1, database);
        if (s.Step() != SQLITE_ROW) return std::nullopt;
        info.name = s.Blob(0);
        info.type = static_cast<uint32_t>(s.Int(1));
    }
    Statement s(db_, "SELECT property_id, type, flags FROM sort_orders WHERE database_id=?1 ORDER BY ordinal");
    s.Bind(1, database);
    for (int rc; (rc = s.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return std::nullopt;
        info.sortOrders.push_back(
            {static_cast<uint16_t>(s.Int(0)), static_cast<PropertyType>(s.Int(1)), static_cast<uint16_t>(s.Int(2))});
    }
    return info;
}

ObjectId ObjectStore::CreateDatabase(std::u16string_view name, uint32_t type, std::span<const SortOrder> sortOrders,
                                     std::span<const PropertyValue> firstRecord)
{
    Transaction t(db_, true);
    if (!t.ok()) return 0;
    Statement s(db_, "INSERT INTO databases(name, type) VALUES(?1, ?2)");
    s.BindBlob(1, ToBytes(name)).Bind(2, type);
    if (!s.Run()) return 0;  // also when the name is taken
    const auto database = ToId(sqlite3_last_insert_rowid(db_));
    if (!database) return 0;
    int ordinal = 0;
    for (const SortOrder& order : sortOrders) {
        Statement o(
            db_, "INSERT INTO sort_orders(database_id, ordinal, property_id, type, flags) VALUES(?1, ?2, ?3, ?4, ?5)");
        o.Bind(1, *database)
            .Bind(2, ordinal++)
            .Bind(3, order.propertyId)
            .Bind(4, static_cast<int64_t>(order.type))
            .Bind(5, order.flags);
        if (!o.Run()) return 0;
    }
    if (!firstRecord.empty()) {
        Statement r(db_, "INSERT INTO records(database_id) VALUES(?1)");
        r.Bind(1, *database);
        if (!r.Run()) return 0;
        const auto record = ToId(sqlite3_last_insert_rowid(db_));
        if (!record || !WriteProperties(db_, *database, *record, firstRecord, checksums_)) return 0;
    }
    return Committed(t.Commit()) ? *database : 0;
}

std::optional<int> ObjectStore::RecordCount(ObjectId database)
{
    const auto n = CountRecords(db_, database);
    if (!n || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

ObjectId ObjectStore::RecordAt(ObjectId database, int position) { return IdAt(db_, database, position); }

std::optional<int> ObjectStore::PositionOf(ObjectId database, ObjectId record)
{
    Transaction t(db_, false);
    if (!t.ok() || !RecordExists(db_, database, record)) return std::nullopt;
    Statement s(db_, "SELECT count(*) FROM records WHERE database_id=?1 AND id<?2");
    s.Bind(1, database).Bind(2, record);
    if (s.Step() != SQLITE_ROW || s.Int(0) > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(s.Int(0));
}

std::optional<StoredRecord> ObjectStore::ReadRecord(ObjectId database, ObjectId record)
{
    Transaction t(db_, false);
    if (!t.ok()) return std::nullopt;
    return Read(db_, database, record, checksums_);
}

std::optional<StoredRecord> ObjectStore::ReadRecordAt(ObjectId database, int position)
{
    Transaction t(db_, false);
    if (!t.ok()) return std::nullopt;
    return Read(db_, database, IdAt(db_, database, position), checksums_);
}

std::optional<std::vector<StoredRecord>> ObjectStore::ReadAllRecords(ObjectId database,
                                                                     std::span<const uint16_t> onlyProperties)
{
    return ReadRecords(database, 0, std::numeric_limits<int>::max(), onlyProperties);
}

std::optional<std::vector<StoredRecord>> ObjectStore::ReadRecords(ObjectId database, int first, int count,
                                                                  std::span<const uint16_t> onlyProperties)
{
    Transaction t(db_, false);
    if (!t.ok() || !DatabaseExists(db_, database) || first < 0 || count < 0) return std::nullopt;
    // The records' identifiers, then one pass over their properties in the table's own order
    // (record, ordinal) from the first identifier to the last, merged in: no lookup per record.
    std::vector<StoredRecord> records;
    {
        Statement ids(db_, "SELECT id FROM records WHERE database_id=?1 ORDER BY id LIMIT ?2 OFFSET ?3");
        ids.Bind(1, database).Bind(2, count).Bind(3, first);
        for (int rc; (rc = ids.Step()) != SQLITE_DONE;) {
            if (rc != SQLITE_ROW) return std::nullopt;
            const auto id = ToId(ids.Int(0));
            if (!id) return std::nullopt;
            records.push_back({*id, {}});
        }
    }
    if (records.empty()) return records;
    // The wanted numbers go into the query itself (they are numbers, never texts), so unwanted
    // properties never leave SQLite.
    std::string sql = "SELECT record_id, property_id, type, value FROM properties WHERE record_id BETWEEN ?1 AND ?2";
    if (!onlyProperties.empty()) {
        sql += " AND property_id IN (";
        for (std::size_t i = 0; i < onlyProperties.size(); ++i)
            sql += (i ? "," : "") + std::to_string(onlyProperties[i]);
        sql += ")";
    }
    sql += " ORDER BY record_id, ordinal";
    Statement s(db_, sql.c_str());
    s.Bind(1, records.front().id).Bind(2, records.back().id);
    std::size_t next = 0;  // the record the rows belong to, found by walking forward
    for (int rc; (rc = s.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return std::nullopt;
        const int64_t id = s.Int(0);
        while (next < records.size() && records[next].id < id) ++next;
        if (next == records.size()) break;
        if (records[next].id != id) continue;  // a record of another database
        PropertyValue p;
        if (DecodeProperty(s, 1, p))
            records[next].properties.push_back(std::move(p));
        else
            records[next].damaged = true;
    }
    // Whole records are read back against their checksums, in one more pass.
    if (!checksums_ || !onlyProperties.empty()) return records;
    Statement checks(
        db_, "SELECT record_id, checksum FROM record_checks WHERE record_id BETWEEN ?1 AND ?2 ORDER BY record_id");
    checks.Bind(1, records.front().id).Bind(2, records.back().id);
    next = 0;
    for (int rc; (rc = checks.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return std::nullopt;
        const int64_t id = checks.Int(0);
        while (next < records.size() && records[next].id < id) ++next;
        if (next == records.size()) break;
        if (records[next].id != id || records[next].damaged) continue;
        const auto checksum = checks.Type(1) == SQLITE_INTEGER ? std::optional<int64_t>(checks.Int(1)) : std::nullopt;
        if (!checksum) records[next].damaged = true;
        CheckAgainst(checksum, database, records[next]);
    }
    return records;
}

std::optional<std::vector<std::u16string>> ObjectStore::ReadTextOfAll(ObjectId database, uint16_t property)
{
    const uint16_t only[] = {property};
    auto records = ReadAllRecords(database, only);
    if (!records) return std::nullopt;
    std::vector<std::u16string> texts(records->size());
    for (std::size_t i = 0; i < records->size(); ++i)
        for (PropertyValue& p : (*records)[i].properties)
            if (p.type == PropertyType::Utf16Text) texts[i] = std::move(p.text);
    return texts;
}

uint64_t ObjectStore::ChangeStamp()
{
    // data_version moves when another connection commits; this handle counts its own commits.
    Statement s(db_, "PRAGMA data_version");
    const uint64_t others = s.Step() == SQLITE_ROW ? static_cast<uint64_t>(s.Int(0)) : 0;
    return (others << 32) ^ ownCommits_;
}

ObjectId ObjectStore::WriteRecord(ObjectId database, ObjectId record, std::span<const PropertyValue> properties)
{
    Transaction t(db_, true);
    if (!t.ok() || !DatabaseExists(db_, database)) return 0;
    if (record == 0) {
        Statement s(db_, "INSERT INTO records(database_id) VALUES(?1)");
        s.Bind(1, database);
        if (!s.Run()) return 0;
        const auto id = ToId(sqlite3_last_insert_rowid(db_));
        if (!id) return 0;
        record = *id;
    } else {
        if (!RecordExists(db_, database, record)) return 0;
        Statement s(db_, "DELETE FROM properties WHERE record_id=?1");
        s.Bind(1, record);
        if (!s.Run()) return 0;
    }
    if (!WriteProperties(db_, database, record, properties, checksums_)) return 0;
    return Committed(t.Commit()) ? record : 0;
}

std::optional<std::vector<ObjectId>> ObjectStore::AddRecords(ObjectId database,
                                                             std::span<const std::vector<PropertyValue>> records)
{
    Transaction t(db_, true);
    if (!t.ok() || !DatabaseExists(db_, database)) return std::nullopt;
    std::vector<ObjectId> ids;
    ids.reserve(records.size());
    Statement s(db_, "INSERT INTO records(database_id) VALUES(?1)");
    for (const auto& properties : records) {
        s.Reset();
        s.Bind(1, database);
        if (!s.Run()) return std::nullopt;
        const auto id = ToId(sqlite3_last_insert_rowid(db_));
        if (!id || !WriteProperties(db_, database, *id, properties, checksums_)) return std::nullopt;
        ids.push_back(*id);
    }
    if (!Committed(t.Commit())) return std::nullopt;
    return ids;
}

bool ObjectStore::DeleteRecord(ObjectId database, ObjectId record, bool refuseLast)
{
    Transaction t(db_, true);
    if (!t.ok() || record == 0 || !RecordExists(db_, database, record)) return false;
    if (refuseLast) {
        const auto n = CountRecords(db_, database);
        if (!n || *n <= 1) return false;
    }
    Statement p(db_, "DELETE FROM properties WHERE record_id=?1");
    p.Bind(1, record);
    if (!p.Run()) return false;
    Statement r(db_, "DELETE FROM records WHERE id=?1");
    r.Bind(1, record);
    if (!r.Run()) return false;
    return Committed(t.Commit());
}

bool ObjectStore::CheckIntegrity()
{
    Statement s(db_, "PRAGMA integrity_check");
    if (s.Step() != SQLITE_ROW) return false;
    return s.Utf8(0) == "ok" && s.Step() == SQLITE_DONE;
}

}  // namespace twf
