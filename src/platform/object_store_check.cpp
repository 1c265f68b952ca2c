#include "platform/object_store_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "platform/object_store_rows.h"
#include "platform/utf8.h"

namespace twf::store_detail {
namespace {

StoreOpening DamagedAt(StoreDamage damage, std::string detail, int position = -1)
{
    return Refusal(StoreOpenStatus::Damaged, std::move(detail), damage, position);
}

std::string RecordText(int position) { return "record " + std::to_string(position + 1); }

// Is the file ours, of a version this program reads? Gives the refusal when it is not.
std::optional<StoreOpening> CheckFormat(sqlite3* db, CheckFindings& found)
{
    Statement objects(db, "SELECT count(*) FROM sqlite_master");
    if (const int rc = objects.Step(); rc != SQLITE_ROW) return FromError(db, rc);
    if (objects.Int(0) == 0)
        return Refusal(StoreOpenStatus::NotAStore, "it holds no tables (an empty file, or an empty database)");
    Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='store_format'");
    if (const int rc = table.Step(); rc != SQLITE_ROW) return FromError(db, rc);
    if (table.Int(0) == 0) return Refusal(StoreOpenStatus::NotAStore, "it is the database of another program");
    std::string format, version;
    Statement s(db, "SELECT key, value FROM store_format");
    for (int rc; (rc = s.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FromError(db, rc);
        if (s.Utf8(0) == "format") format = s.Utf8(1);
        if (s.Utf8(0) == "version") version = s.Utf8(1);
    }
    if (format != kFormatName) return Refusal(StoreOpenStatus::NotAStore, "it is the database of another program");
    if (version != kFormatVersion && version != kFormatVersionWithoutChecks)
        return Refusal(StoreOpenStatus::NotAStore,
                       "its format version \"" + version + "\" is not one this program reads");
    found.checksums = version == kFormatVersion;
    return std::nullopt;
}

// SQLite's own check of every page, table and index. Its quick form leaves out whether each index
// holds what its table holds, and a bit flipped in the records' index then gave an export of other
// people: the whole check it is.
std::optional<StoreOpening> CheckStructure(sqlite3* db)
{
    Statement s(db, "PRAGMA integrity_check(1)");
    const int rc = s.Step();
    if (rc != SQLITE_ROW) return FromError(db, rc);
    const std::string_view verdict = s.Utf8(0);
    if (verdict == "ok") return std::nullopt;
    return DamagedAt(StoreDamage::Structure, std::string(verdict.substr(0, 200)));
}

bool TableExists(sqlite3* db, const char* name)
{
    Statement s(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1");
    s.BindText(1, name);
    return s.Step() == SQLITE_ROW;
}

// The database of `layout`: its type and sort orders. Gives its identifier (0 when there is none)
// through `id`.
std::optional<StoreOpening> CheckIdentity(sqlite3* db, const DatabaseLayout& layout, std::map<int64_t, bool>& databases,
                                          ObjectId& id)
{
    Statement s(db, "SELECT id, name, type FROM databases ORDER BY id");
    for (int rc; (rc = s.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FromError(db, rc);
        databases[s.Int(0)] = true;
        if (s.Type(1) == SQLITE_BLOB && s.Blob(1) == layout.name) {
            if (s.Type(2) != SQLITE_INTEGER || s.Int(2) != layout.type)
                return DamagedAt(StoreDamage::Identity,
                                 "the type of its database is not " + std::to_string(layout.type));
            id = ToId(s.Int(0)).value_or(0);
        }
    }
    if (id == 0) {
        if (databases.empty()) return std::nullopt;
        return DamagedAt(StoreDamage::Identity, "none of its databases has the name " + ToUtf8(layout.name));
    }
    Statement orders(db, "SELECT property_id, type, flags FROM sort_orders WHERE database_id=?1 ORDER BY ordinal");
    orders.Bind(1, id);
    std::size_t n = 0;
    for (int rc; (rc = orders.Step()) != SQLITE_DONE; ++n) {
        if (rc != SQLITE_ROW) return FromError(db, rc);
        const bool same = n < layout.sortOrders.size() && orders.Int(0) == layout.sortOrders[n].propertyId &&
                          orders.Int(1) == static_cast<int64_t>(layout.sortOrders[n].type) &&
                          orders.Int(2) == layout.sortOrders[n].flags;
        if (!same) return DamagedAt(StoreDamage::Identity, "the sort orders of its database are not its own");
    }
    if (n != layout.sortOrders.size())
        return DamagedAt(StoreDamage::Identity, "the sort orders of its database are not its own");
    return std::nullopt;
}

// Every record read back as the program reads it: each property decodes, none is missing, the
// whole matches its checksum and the owner's layout; and no row belongs to nothing. One pass over
// each table in its own order.
std::optional<StoreOpening> CheckRecords(sqlite3* db, const DatabaseLayout* layout, CheckFindings& found)
{
    std::map<int64_t, bool> databases;
    ObjectId laidOut = 0;
    if (layout) {
        if (auto refused = CheckIdentity(db, *layout, databases, laidOut)) return refused;
    } else {
        Statement s(db, "SELECT id FROM databases");
        for (int rc; (rc = s.Step()) != SQLITE_DONE;) {
            if (rc != SQLITE_ROW) return FromError(db, rc);
            databases[s.Int(0)] = true;
        }
    }
    const bool checksTable = found.checksums || TableExists(db, "record_checks");
    Statement records(db, "SELECT id, database_id FROM records NOT INDEXED ORDER BY id");
    Statement properties(
        db, "SELECT record_id, ordinal, property_id, type, value FROM properties ORDER BY record_id, ordinal");
    Statement checks(
        db, checksTable ? "SELECT record_id, checksum FROM record_checks ORDER BY record_id" : "SELECT 0, 0 WHERE 0");
    int propertyRow = properties.Step();
    if (propertyRow != SQLITE_ROW && propertyRow != SQLITE_DONE) return FromError(db, propertyRow);
    int checkRow = checks.Step();
    if (checkRow != SQLITE_ROW && checkRow != SQLITE_DONE) return FromError(db, checkRow);
    std::map<int64_t, int> nextPosition;
    StoredRecord record;
    for (int rc; (rc = records.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FromError(db, rc);
        const int64_t id = records.Int(0);
        const int64_t database = records.Int(1);
        if (!ToId(id) || records.Type(1) != SQLITE_INTEGER || !databases.contains(database))
            return DamagedAt(StoreDamage::Stray, "a record (" + std::to_string(id) + ") belongs to no database");
        const int position = nextPosition[database]++;
        int64_t owner = propertyRow == SQLITE_ROW ? properties.Int(0) : 0;  // the record of the property row
        if (propertyRow == SQLITE_ROW && owner < id)
            return DamagedAt(StoreDamage::Stray, "properties belong to no record");
        record.id = static_cast<ObjectId>(id);
        record.properties.clear();
        RecordHash hash;
        hash.Add(static_cast<ObjectId>(database), 4);
        hash.Add(record.id, 4);
        for (int64_t ordinal = 0; propertyRow == SQLITE_ROW && owner == id; ++ordinal) {
            PropertyValue& p = record.properties.emplace_back();
            if (properties.Int(1) != ordinal)
                return DamagedAt(StoreDamage::Record, RecordText(position) + ": a property is missing", position);
            if (!DecodeForCheck(properties, 2, p, hash))
                return DamagedAt(
                    StoreDamage::Record,
                    RecordText(position) + ": property " + std::to_string(properties.Int(2)) + " cannot be read",
                    position);
            propertyRow = properties.Step();
            if (propertyRow == SQLITE_ROW) owner = properties.Int(0);
        }
        hash.Add(record.properties.size(), 4);
        if (propertyRow != SQLITE_ROW && propertyRow != SQLITE_DONE) return FromError(db, propertyRow);
        if (checkRow == SQLITE_ROW && checks.Int(0) < id)
            return DamagedAt(StoreDamage::Stray, "a checksum belongs to no record");
        if (checkRow == SQLITE_ROW && checks.Int(0) == id) {
            if (checks.Type(1) != SQLITE_INTEGER || checks.Int(1) != hash.Value())
                return DamagedAt(StoreDamage::Record,
                                 RecordText(position) + ": its properties do not match their checksum", position);
            checkRow = checks.Step();
            if (checkRow != SQLITE_ROW && checkRow != SQLITE_DONE) return FromError(db, checkRow);
        } else {
            found.missingChecks = true;
        }
        if (layout && layout->checkRecord && static_cast<ObjectId>(database) == laidOut) {
            const std::string problem = layout->checkRecord(record.properties);
            if (!problem.empty())
                return DamagedAt(StoreDamage::Record, RecordText(position) + ": " + problem, position);
        }
    }
    if (propertyRow == SQLITE_ROW) return DamagedAt(StoreDamage::Stray, "properties belong to no record");
    if (propertyRow != SQLITE_DONE) return FromError(db, propertyRow);
    if (checkRow == SQLITE_ROW) return DamagedAt(StoreDamage::Stray, "a checksum belongs to no record");
    if (checkRow != SQLITE_DONE) return FromError(db, checkRow);
    return std::nullopt;
}

}  // namespace

StoreOpening Refusal(StoreOpenStatus status, std::string detail, StoreDamage damage, int position)
{
    StoreOpening r;
    r.status = status;
    r.damage = damage;
    r.position = position;
    r.detail = std::move(detail);
    return r;
}

StoreOpening FromError(sqlite3* db, int rc)
{
    const std::string words = sqlite3_errmsg(db);
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Refusal(StoreOpenStatus::Busy, "it is in use by another program (" + words + ")");
        case SQLITE_NOTADB:
            return Refusal(StoreOpenStatus::NotAStore, "it is not a database (" + words + ")");
        case SQLITE_CORRUPT:
            return DamagedAt(StoreDamage::Structure, words);
        default:
            return Refusal(StoreOpenStatus::Failed, words);
    }
}

StoreOpening CheckStore(sqlite3* db, const DatabaseLayout* layout, CheckFindings& found)
{
    Transaction t(db, false);
    if (!t.ok()) return FromError(db, sqlite3_errcode(db));
    if (auto refused = CheckFormat(db, found)) return std::move(*refused);
    if (auto refused = CheckStructure(db)) return std::move(*refused);
    if (auto refused = CheckRecords(db, layout, found)) return std::move(*refused);
    return Refusal(StoreOpenStatus::Opened, "");
}

bool FillChecks(sqlite3* db)
{
    Transaction t(db, true);
    if (!t.ok() || !Exec(db, kChecksSchema)) return false;
    Statement missing(db,
                      "SELECT r.id, r.database_id FROM records r WHERE NOT EXISTS"
                      " (SELECT 1 FROM record_checks c WHERE c.record_id = r.id) ORDER BY r.id");
    Statement add(db, "INSERT INTO record_checks(record_id, checksum) VALUES(?1, ?2)");
    for (int rc; (rc = missing.Step()) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return false;
        const auto id = ToId(missing.Int(0));
        const auto database = ToId(missing.Int(1));
        if (!id || !database) return false;
        const auto record = Read(db, *database, *id, false);
        if (!record || record->damaged) return false;
        add.Reset();
        add.Bind(1, *id).Bind(2, ChecksumOf(*database, *id, record->properties));
        if (!add.Run()) return false;
    }
    Statement version(db, "UPDATE store_format SET value=?1 WHERE key='version'");
    version.BindText(1, kFormatVersion);
    return version.Run() && t.Commit();
}

bool CreateStoreFile(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temp = (folder / ("." + file.filename().string() + ".new-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (made) made = Exec(db, "PRAGMA synchronous=FULL") && Initialize(db);
    sqlite3_close(db);
    if (made && ::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        // A file system without a second name for a file: a rename that never replaces.
        made = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0 || errno == EEXIST;
    }
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    std::error_code ec;
    return made && std::filesystem::exists(file, ec);
}

}  // namespace twf::store_detail
