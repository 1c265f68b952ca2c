#pragma once
// The rows under the object store, for the object store's own files: statements and
// transactions over SQLite, the tables, how a property is kept in a row and read back, and the
// checksum a record is kept with.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/object_store.h"

namespace twf::store_detail {

// The marker that tells our store apart from any other SQLite file. Version 2 keeps a checksum of
// every record; version 1 did not, and is read as a store whose records have none yet.
inline constexpr const char* kFormatName = "tarnwickfold object store";
inline constexpr const char* kFormatVersion = "2";
inline constexpr const char* kFormatVersionWithoutChecks = "1";

// Texts are kept as UTF-16LE blobs, so any sequence of code units (a lone surrogate included)
// comes back exactly as it went in.
std::string ToBytes(std::u16string_view text);
std::u16string FromBytes(const void* data, int size);  // a stray odd byte is dropped

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (prepared_ != SQLITE_OK) {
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
    // SQLITE_ROW, SQLITE_DONE, or an error code (the one preparing gave, when it failed).
    int Step()
    {
        if (!stmt_) return prepared_;
        return bindFailed_ ? SQLITE_ERROR : sqlite3_step(stmt_);
    }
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
    // The bytes of a blob column (valid until the next step) and their number.
    const unsigned char* BlobBytes(int column) const
    {
        return static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    }
    std::size_t BlobSize(int column) const { return static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)); }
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
    int prepared_ = SQLITE_OK;
    bool bindFailed_ = false;
};

bool Exec(sqlite3* db, const char* sql);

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

inline constexpr const char* kSchema =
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

// The checksum of each record's properties. A program that keeps no checksums (an older copy of
// this one) may still write the file: the triggers drop the checksum of every record whose
// properties it deletes, so what it writes reads as a record without one, never as a damaged one.
inline constexpr const char* kChecksSchema =
    "CREATE TABLE IF NOT EXISTS record_checks(record_id INTEGER PRIMARY KEY, checksum INTEGER NOT NULL);"
    "CREATE TRIGGER IF NOT EXISTS properties_deleted AFTER DELETE ON properties"
    " BEGIN DELETE FROM record_checks WHERE record_id=OLD.record_id; END;"
    "CREATE TRIGGER IF NOT EXISTS records_deleted AFTER DELETE ON records"
    " BEGIN DELETE FROM record_checks WHERE record_id=OLD.id; END;";

// Writes the schema into a new file that holds no tables yet.
bool Initialize(sqlite3* db);

// FNV-1a over a record's identity and its properties in their order: a record that differs in one
// byte of what is read back from it always gives another value.
class RecordHash {
public:
    void Add(uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Add(const PropertyValue& p)
    {
        if (p.type == PropertyType::Utf16Text) return AddText(p.id, p.text.data(), p.text.size());
        AddNumber(p.id, p.type, p.number);
    }
    void AddNumber(uint16_t id, PropertyType type, int32_t number)
    {
        Add(id, 2);
        Add(static_cast<uint8_t>(type), 1);
        Add(static_cast<uint32_t>(number), 4);
    }
    void AddText(uint16_t id, const char16_t* units, std::size_t size)
    {
        Add(id, 2);
        Add(static_cast<uint8_t>(PropertyType::Utf16Text), 1);
        Add(size, 8);
        for (std::size_t i = 0; i < size; ++i) Add(units[i], 2);
    }
    // A text kept as its UTF-16LE bytes, hashed as the units they hold (a stray odd byte dropped).
    void AddTextBytes(uint16_t id, const unsigned char* bytes, std::size_t size)
    {
        const std::size_t units = size / 2;
        Add(id, 2);
        Add(static_cast<uint8_t>(PropertyType::Utf16Text), 1);
        Add(units, 8);
        for (std::size_t i = 0; i < 2 * units; ++i) Byte(bytes[i]);
    }
    int64_t Value() const { return static_cast<int64_t>(hash_); }

private:
    void Byte(uint8_t b) { hash_ = (hash_ ^ b) * 0x100000001b3ULL; }
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// The record's identity, its properties in order, then their number.
int64_t ChecksumOf(ObjectId database, ObjectId record, std::span<const PropertyValue> properties);

// Rows of the tables, by identifier.
std::optional<ObjectId> ToId(int64_t v);  // none for a value no identifier has
bool DatabaseExists(sqlite3* db, ObjectId database);
bool RecordExists(sqlite3* db, ObjectId database, ObjectId record);
std::optional<int64_t> CountRecords(sqlite3* db, ObjectId database);
ObjectId IdAt(sqlite3* db, ObjectId database, int position);  // 0 when there is no record there

// Decodes the property in columns first (number), first + 1 (type) and first + 2 (value); false
// for a number, type or value out of range, which is never passed on as a property.
bool DecodeProperty(const Statement& s, int first, PropertyValue& p);

// DecodeProperty for the check of a whole store, which reads every text: a text kept as bytes is
// hashed as it stands instead of being copied out (so `p` carries its number and type, and an
// empty text). Adds the property to `hash` either way.
bool DecodeForCheck(const Statement& s, int first, PropertyValue& p, RecordHash& hash);

// Marks the record damaged when its properties no longer match the checksum written with them;
// a record written without a checksum has none to match.
void CheckAgainst(std::optional<int64_t> checksum, ObjectId database, StoredRecord& record);

// Reads the record's checksum row into `record`: no row is no checksum, a row that is not a
// number is damage.
void CheckStoredRecord(sqlite3* db, ObjectId database, StoredRecord& record);

// Reads the properties of a record; with `checksums`, holds them to the record's checksum.
std::optional<StoredRecord> Read(sqlite3* db, ObjectId database, ObjectId record, bool checksums);

// Writes the properties of a record in order (and, with `checksums`, its checksum); false when a
// value is out of its type's range or a row cannot be written.
bool WriteProperties(sqlite3* db, ObjectId database, ObjectId record, std::span<const PropertyValue> properties,
                     bool checksums);

}  // namespace twf::store_detail
