#pragma once
// What the object store does before it hands out a handle: the check of a whole store when it
// opens (read only: it never writes), the checksums given to records written without one, and
// the making of a new store under a temporary name.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/object_store.h"

namespace twf::store_detail {

// A refusal with what was found.
StoreOpening Refusal(StoreOpenStatus status, std::string detail, StoreDamage damage = StoreDamage::None,
                     int position = -1);
// What an SQLite error met while a file is opened or checked stands for.
StoreOpening FromError(sqlite3* db, int rc);

// What the check found besides a verdict: whether the file keeps checksums, and whether some
// record has none yet.
struct CheckFindings {
    bool checksums = false;
    bool missingChecks = false;
    // The file's bytes when they passed the whole check, to be remembered once the store is open
    // (none when the check was spared or the bytes could not be read).
    std::optional<std::string> passedBytesPrint;
};

// The whole check: the format, SQLite's own check of every page, table and index, then every
// record read back as the program reads it (each property decodes, none is missing, the whole
// matches its checksum and the layout of its database) and no row that belongs to nothing. In one
// read transaction, so that it sees one state of the file. Gives Opened or why not.
//
// A file whose every byte is as it was when it last passed (its print matches the one kept in
// CheckedPrintPath) is not checked again: what decides the verdict is the file's bytes.
StoreOpening CheckStore(sqlite3* db, const std::filesystem::path& file, const DatabaseLayout* layout,
                        CheckFindings& found);

// Where the print of the store's bytes that last passed the check is kept: a hidden file beside
// the store, which may be deleted at any time (the next opening then checks the store whole).
std::filesystem::path CheckedPrintPath(const std::filesystem::path& file);
// Keeps the print; a print that cannot be written is no harm.
void KeepCheckedPrint(const std::filesystem::path& file, const std::string& print);

// Gives every record without a checksum its checksum, and the file the version that keeps them.
// Called only once the store has passed its check; fails without a change when it cannot write.
bool FillChecks(sqlite3* db);

// Makes a new store under a temporary name beside `file`, then gives it the name unless a file
// has taken it meanwhile (another copy of the program making the same store): either way `file`
// is then a whole store or another file, never half a store. Gives whether `file` is there.
bool CreateStoreFile(const std::filesystem::path& file);

}  // namespace twf::store_detail
