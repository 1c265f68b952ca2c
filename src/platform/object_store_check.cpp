#include "platform/object_store_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "platform/object_store_rows.h"
#include "platform/registry.h"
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

// What the kept print says: the check it stands for, the layout checked, and the file's size and
// hash. The check's version changes whenever the check does, so that a print kept by another
// check is never taken for this one's.
constexpr std::string_view kPrintHeader = "tarnwickfold store check 2\n";

// A hash of the whole file, 8 bytes at a time (each step a bijection of the state, so one changed
// byte always changes it), read as it is on the disk; none when it cannot be read, or when SQLite
// reads more than the file (a write-ahead log beside it).
std::optional<std::string> BytesPrint(sqlite3* db, const std::filesystem::path& file, const DatabaseLayout* layout)
{
    std::error_code ec;
    if (std::filesystem::exists(file.string() + "-wal", ec)) return std::nullopt;
    Statement mode(db, "PRAGMA journal_mode");
    if (mode.Step() != SQLITE_ROW || mode.Utf8(0) != "delete") return std::nullopt;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    uint64_t hash = 0x9e3779b97f4a7c15ULL, size = 0;
    static thread_local unsigned char buffer[(1 << 16) + 8];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, 1 << 16);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        const auto bytes = static_cast<std::size_t>(n);
        if (bytes % 8 != 0) std::memset(buffer + bytes, 0, 8 - bytes % 8);  // a short last word, padded
        for (std::size_t i = 0; i < bytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, buffer + i, 8);
            hash = (hash ^ word) * 0x100000001b3ULL;
            hash ^= hash >> 29;
        }
        size += static_cast<uint64_t>(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    std::string print(kPrintHeader);
    print += layout ? ToUtf8(layout->name) + " " + std::to_string(layout->type) : std::string("-");
    char figures[64];
    std::snprintf(figures, sizeof figures, "\n%llu %016llx\n", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(hash));
    return print + figures;
}

// A small file whole; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    std::string text;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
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

StoreOpening CheckStore(sqlite3* db, const std::filesystem::path& file, const DatabaseLayout* layout,
                        CheckFindings& found)
{
    Transaction t(db, false);
    if (!t.ok()) return FromError(db, sqlite3_errcode(db));
    if (auto refused = CheckFormat(db, found)) return std::move(*refused);
    // The format's read holds the file's shared lock until the transaction ends: no writer can
    // change its bytes meanwhile, so the print is of the state checked.
    const std::optional<std::string> print = BytesPrint(db, file, layout);
    if (print && ReadText(CheckedPrintPath(file)) == *print) return Refusal(StoreOpenStatus::Opened, "");
    if (auto refused = CheckStructure(db)) return std::move(*refused);
    if (auto refused = CheckRecords(db, layout, found)) return std::move(*refused);
    found.passedBytesPrint = print;
    return Refusal(StoreOpenStatus::Opened, "");
}

std::filesystem::path CheckedPrintPath(const std::filesystem::path& file)
{
    return file.parent_path() / ("." + file.filename().string() + ".checked");
}

void KeepCheckedPrint(const std::filesystem::path& file, const std::string& print)
{
    WriteFileAtomically(CheckedPrintPath(file), print);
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
