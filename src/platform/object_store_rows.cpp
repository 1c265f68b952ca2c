#include "platform/object_store_rows.h"

namespace twf::store_detail {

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

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Writes the schema into a new file that holds no tables yet.
bool Initialize(sqlite3* db)
{
    Transaction t(db, true);
    if (!t.ok() || !Exec(db, kSchema) || !Exec(db, kChecksSchema)) return false;
    Statement mark(db, "INSERT INTO store_format(key, value) VALUES('format', ?1), ('version', ?2)");
    mark.BindText(1, kFormatName).BindText(2, kFormatVersion);
    if (!mark.Run()) return false;
    return t.Commit();
}

// The record's identity, its properties in order, then their number.
int64_t ChecksumOf(ObjectId database, ObjectId record, std::span<const PropertyValue> properties)
{
    RecordHash hash;
    hash.Add(database, 4);
    hash.Add(record, 4);
    for (const PropertyValue& p : properties) hash.Add(p);
    hash.Add(properties.size(), 4);
    return hash.Value();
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
    if (type == static_cast<int64_t>(PropertyType::Utf16Text)) {
        if (s.Type(value) != SQLITE_BLOB && s.Type(value) != SQLITE_TEXT) return false;
        p.type = PropertyType::Utf16Text;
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

// DecodeProperty for the check of a whole store, which reads every text: a text kept as bytes is
// hashed as it stands instead of being copied out (so `p` carries its number and type, and an
// empty text). Adds the property to `hash` either way.
bool DecodeForCheck(const Statement& s, int first, PropertyValue& p, RecordHash& hash)
{
    const int value = first + 2;
    if (s.Int(first + 1) == static_cast<int64_t>(PropertyType::Utf16Text) && s.Type(value) == SQLITE_BLOB) {
        const int64_t id = s.Int(first);
        if (id < 0 || id > 0xFFFF) return false;
        p.id = static_cast<uint16_t>(id);
        p.type = PropertyType::Utf16Text;
        hash.AddTextBytes(p.id, s.BlobBytes(value), s.BlobSize(value));
        return true;
    }
    if (!DecodeProperty(s, first, p)) return false;
    hash.Add(p);
    p.text.clear();
    return true;
}

// Marks the record damaged when its properties no longer match the checksum written with them;
// a record written without a checksum has none to match.
void CheckAgainst(std::optional<int64_t> checksum, ObjectId database, StoredRecord& record)
{
    if (checksum && *checksum != ChecksumOf(database, record.id, record.properties)) record.damaged = true;
}

// Reads the record's checksum row into `record`: no row is no checksum, a row that is not a
// number is damage.
void CheckStoredRecord(sqlite3* db, ObjectId database, StoredRecord& record)
{
    Statement s(db, "SELECT checksum FROM record_checks WHERE record_id=?1");
    s.Bind(1, record.id);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW || s.Type(0) != SQLITE_INTEGER) {
        record.damaged = true;
        return;
    }
    CheckAgainst(s.Int(0), database, record);
}

// Reads the properties of a record.
std::optional<StoredRecord> Read(sqlite3* db, ObjectId database, ObjectId record, bool checksums)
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
        if (DecodeProperty(s, 0, p))
            out.properties.push_back(std::move(p));
        else
            out.damaged = true;
    }
    if (checksums && !out.damaged) CheckStoredRecord(db, database, out);
    return out;
}

bool WriteProperties(sqlite3* db, ObjectId database, ObjectId record, std::span<const PropertyValue> properties,
                     bool checksums)
{
    int ordinal = 0;
    Statement s(db, "INSERT INTO properties(record_id, ordinal, property_id, type, value) VALUES(?1, ?2, ?3, ?4, ?5)");
    for (const PropertyValue& p : properties) {
        s.Reset();
        s.Bind(1, record).Bind(2, ordinal++).Bind(3, p.id).Bind(4, static_cast<int64_t>(p.type));
        switch (p.type) {
            case PropertyType::Utf16Text:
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
    if (!checksums) return true;
    Statement check(db, "INSERT OR REPLACE INTO record_checks(record_id, checksum) VALUES(?1, ?2)");
    check.Bind(1, record).Bind(2, ChecksumOf(database, record, properties));
    return check.Run();
}

}  // namespace twf::store_detail
