#include "platform/object_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace twf {
namespace {

// The marker that tells our store apart from any other SQLite file.
constexpr const char* kFormatName = "tarnwickfold object store";
constexpr const char* kFormatVersion = "1";

// Texts are kept as UTF-16LE blobs, so any sequence of code units (a lone surrogate included)
// comes back exactly as it went in.
std::string ToBytes(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::u16string FromBytes(const void* data, int size)
{
    std::u16string text;
    if (!data || size < 2) return text;
    const auto* p = static_cast<const unsigned char*>(data);
    const std::size_t units = static_cast<std::size_t>(size) / 2;  // a stray odd byte is dropped
    text.resize(units);
    for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return text;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, int64_t v)
    {
        if (stmt_ && sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) bindFailed_ = true;
        return *this;
    }
    Statement& BindText(int i, const char* text)
    {
        if (stmt_ && sqlite3_bind_text(stmt_, i, text, -1, SQLITE_STATIC) != SQLITE_OK) bindFailed_ = true;
        return *this;
    }
    Statement& BindBlob(int i, const std::string& bytes)
    {
        // An empty text is an empty blob, never NULL.
        if (stmt_ && sqlite3_bind_blob(stmt_, i, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                                       SQLITE_TRANSIENT) != SQLITE_OK)
            bindFailed_ = true;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code.
    int Step() { return stmt_ && !bindFailed_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Makes the statement ready to run again with new bindings.
    void Reset()
    {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        bindFailed_ = false;
    }
    bool Run() { return Step() == SQLITE_DONE; }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    int Type(int column) const { return sqlite3_column_type(stmt_, column); }
    std::string_view Utf8(int column) const
    {
        const auto* t = sqlite3_column_text(stmt_, column);
        return t ? std::string_view(reinterpret_cast<const char*>(t)) : std::string_view();
    }
    std::u16string Blob(int column) const
    {
        if (Type(column) == SQLITE_TEXT) {
            const void* t = sqlite3_column_text16(stmt_, column);
            return FromBytes(t, sqlite3_column_bytes16(stmt_, column));
        }
        const void* b = sqlite3_column_blob(stmt_, column);
        return FromBytes(b, sqlite3_column_bytes(stmt_, column));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool bindFailed_ = false;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A transaction that rolls back unless committed.
class Transaction {
public:
    Transaction(sqlite3* db, bool write) : db_(db) { open_ = Exec(db, write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    ~Transaction()
    {
        if (open_) Exec(db_, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return open_; }
    bool Commit()
    {
        if (!open_) return false;
        if (!Exec(db_, "COMMIT")) return false;  // the destructor rolls back
        open_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

constexpr const char* kSchema =
    "CREATE TABLE store_format(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE databases(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL UNIQUE,"
    " type INTEGER NOT NULL);"
    "CREATE TABLE sort_orders(database_id INTEGER NOT NULL, ordinal INTEGER NOT NULL,"
    " property_id INTEGER NOT NULL, type INTEGER NOT NULL, flags INTEGER NOT NULL,"
    " PRIMARY KEY(database_id, ordinal));"
    "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, database_id INTEGER NOT NULL);"
    "CREATE INDEX records_by_database ON records(database_id, id);"
    "CREATE TABLE properties(record_id INTEGER NOT NULL, ordinal INTEGER NOT NULL,"
    " property_id INTEGER NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY(record_id, ordinal)) WITHOUT ROWID;";

std::optional<int64_t> CountSchemaObjects(sqlite3* db)
{
    Statement s(db, "SELECT count(*) FROM sqlite_master");
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Int(0);
}

// Whether the file carries our format marker; nullopt when it cannot be read at all.
std::optional<bool> HasOurFormat(sqlite3* db)
{
    Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='store_format'");
    if (table.Step() != SQLITE_ROW) return std::nullopt;
    if (table.Int(0) == 0) return false;
    Statement s(db, "SELECT value FROM store_format WHERE key='format'");
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) return std::nullopt;
    return s.Utf8(0) == kFormatName;
}

// Writes the schema into a file that holds no tables yet. Another copy may be doing the same at
// this moment: the check is repeated inside the write transaction.
bool Initialize(sqlite3* db)
{
    Transaction t(db, true);
    if (!t.ok()) return false;
    const auto objects = CountSchemaObjects(db);
    if (!objects) return false;
    if (*objects != 0) {
        const auto ours = HasOurFormat(db);
        return ours && *ours;
    }
    if (!Exec(db, kSchema)) return false;
    Statement mark(db, "INSERT INTO store_format(key, value) VALUES('format', ?1), ('version', ?2)");
    mark.BindText(1, kFormatName).BindText(2, kFormatVersion);
    if (!mark.Run()) return false;
    return t.Commit();
}

std::optional<ObjectId> ToId(int64_t v)
{
    if (v <= 0 || v > std::numeric_limits<ObjectId>::max()) return std::nullopt;
    return static_cast<ObjectId>(v);
}

bool DatabaseExists(sqlite3* db, ObjectId database)
{
    Statement s(db, "SELECT 1 FROM databases WHERE id=?1");
    s.Bind(1, database);
    return s.Step() == SQLITE_ROW;
}

bool RecordExists(sqlite3* db, ObjectId database, ObjectId record)
{
    Statement s(db, "SELECT 1 FROM records WHERE id=?1 AND database_id=?2");
    s.Bind(1, record).Bind(2, database);
    return s.Step() == SQLITE_ROW;
}

std::optional<int64_t> CountRecords(sqlite3* db, ObjectId database)
{
    Statement s(db, "SELECT count(*) FROM records WHERE database_id=?1");
    s.Bind(1, database);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Int(0);
}

ObjectId IdAt(sqlite3* db, ObjectId database, int position)
{
    if (position < 0) return 0;
    Statement s(db, "SELECT id FROM records WHERE database_id=?1 ORDER BY id LIMIT 1 OFFSET ?2");
    s.Bind(1, database).Bind(2, position);
    if (s.Step() != SQLITE_ROW) return 0;
    return ToId(s.Int(0)).value_or(0);
}

// Decodes the property in columns first (number), first + 1 (type) and first + 2 (value). A
// stored property whose number, type or value is out of range is left out rather than passed on.
bool DecodeProperty(const Statement& s, int first, PropertyValue& p)
{
    const int64_t id = s.Int(first);
    if (id < 0 || id > 0xFFFF) return false;
    p.id = static_cast<uint16_t>(id);
    const int64_t type = s.Int(first + 1);
    const int value = first + 2;
    if (type == static_cast<int64_t>(PropertyType::Text)) {
        if (s.Type(value) != SQLITE_BLOB && s.Type(value) != SQLITE_TEXT) return false;
        p.type = PropertyType::Text;
        p.text = s.Blob(value);
        return true;
    }
    if (type == static_cast<int64_t>(PropertyType::Int16) || type == static_cast<int64_t>(PropertyType::UInt16)) {
        if (s.Type(value) != SQLITE_INTEGER) return false;
        const int64_t v = s.Int(value);
        p.type = static_cast<PropertyType>(type);
        const bool fits = p.type == PropertyType::Int16 ? (v >= -32768 && v <= 32767) : (v >= 0 && v <= 65535);
        if (!fits) return false;
        p.number = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

// Reads the properties of a record.
std::optional<StoredRecord> Read(sqlite3* db, ObjectId database, ObjectId record)
{
    if (record == 0 || !RecordExists(db, database, record)) return std::nullopt;
    Statement s(db, "SELECT property_id, type, value FROM properties WHERE record_id=?1 ORDER BY ordinal");
    s.Bind(1, record);
    StoredRecord out;
    out.id = record;
    for (;;) {
        const int rc = s.Step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return std::nullopt;
        PropertyValue p;
        if (DecodeProperty(s, 0, p)) out.properties.push_back(std::move(p));
    }
    return out;
}

bool WriteProperties(sqlite3* db, ObjectId record, std::span<const PropertyValue> properties)
{
    int ordinal = 0;
    Statement s(db, "INSERT INTO properties(record_id, ordinal, property_id, type, value) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const PropertyValue& p : properties) {
        s.Reset();
        s.Bind(1, record).Bind(2, ordinal++).Bind(3, p.id).Bind(4, static_cast<int64_t>(p.type));
        switch (p.type) {
            case PropertyType::Text:
                s.BindBlob(5, ToBytes(p.text));
                break;
            case PropertyType::Int16:
                if (p.number < -32768 || p.number > 32767) return false;
                s.Bind(5, p.number);
                break;
            case PropertyType::UInt16:
                if (p.number < 0 || p.number > 65535) return false;
                s.Bind(5, p.number);
                break;
            default:
                return false;
        }
        if (!s.Run()) return false;
    }
    return true;
}

}  // namespace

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

std::unique_ptr<ObjectStore> ObjectStore::Open(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return nullptr;
    if (!std::filesystem::exists(status) && file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return nullptr;
    }

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<ObjectStore> store(new ObjectStore(db));
    sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // Only reads until the file is known to be ours (or to hold nothing yet): a foreign or
    // damaged file is never written to.
    const auto objects = CountSchemaObjects(db);
    if (!objects) return nullptr;
    if (*objects == 0) {
        if (!Initialize(db)) return nullptr;
    } else {
        const auto ours = HasOurFormat(db);
        if (!ours || !*ours) return nullptr;
    }
    // A rollback journal, synced at every commit: a killed process leaves the last committed
    // state, and the file stands alone between transactions.
    if (!Exec(db, "PRAGMA synchronous=FULL")) return nullptr;
    return store;
}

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
        if (!record || !WriteProperties(db_, *record, firstRecord)) return 0;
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
    return Read(db_, database, record);
}

std::optional<StoredRecord> ObjectStore::ReadRecordAt(ObjectId database, int position)
{
    Transaction t(db_, false);
    if (!t.ok()) return std::nullopt;
    return Read(db_, database, IdAt(db_, database, position));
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
        if (DecodeProperty(s, 1, p)) records[next].properties.push_back(std::move(p));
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
            if (p.type == PropertyType::Text) texts[i] = std::move(p.text);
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
    if (!WriteProperties(db_, record, properties)) return 0;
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
        if (!id || !WriteProperties(db_, *id, properties)) return std::nullopt;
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
