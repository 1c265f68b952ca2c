#pragma once
// --export-records FILE and --import-records FILE of tarnwickfold-chart: the people of the record
// store ($XDG_DATA_HOME/tarnwickfold/objectstore.sqlite3) to and from a CSV file (see
// records/record_csv.h for the format).
//
// Export writes every record of the store, in store order, to a temporary file beside FILE and
// renames it over FILE, so a failure never leaves half a file. Import reads and checks the whole
// file first, then adds its records in file order in one transaction; a row identical in every
// field to a record already in the store is skipped, so importing a backup into a new store (which
// holds only the initial record) or importing the same file twice gives no copies. Import never
// replaces or deletes a record. A file or store that is refused leaves the store as it was.

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace twf {

// Exit status when the file or the record store is refused (after the message on err).
inline constexpr int kExitRefused = 4;

// The store holds at most this many records (its count is 16-bit).
inline constexpr int kMaxStoredRecords = 32767;

int ExportRecords(const std::string& file, std::ostream& out, std::ostream& err);
int ImportRecords(const std::string& file, std::ostream& out, std::ostream& err);

// Runs whichever of the two options `app` was given, after checking that it came alone.
int RunRecordCsvOptions(const CLI::App& app, const std::string& exportFile, const std::string& importFile,
                        std::ostream& out, std::ostream& err);

}  // namespace twf
