#include "cli/record_csv_cli.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/chart_cli.h"
#include "cli/cli_message.h"
#include "platform/message_box.h"
#include "platform/object_store.h"
#include "records/record_csv.h"
#include "records/record_store.h"
#include "records/store_refusal.h"

namespace twf {
namespace {

constexpr std::string_view kExportOption = "--export-records";
constexpr std::string_view kImportOption = "--import-records";

int Refuse(std::ostream& err, std::string_view option, std::string_view message)
{
    PrintError(err, std::string(option) + ": " + std::string(message));
    return kExitRefused;
}

std::string Records(std::size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

// A person that reads back damaged: the store is refused as a whole, as at its opening.
std::optional<std::size_t> FirstDamaged(const std::vector<PersonRecord>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].damaged) return i;
    return std::nullopt;
}

std::string DamagedStore(std::size_t position)
{
    return "the record store " + ObjectStore::DefaultPath().string() + " is damaged (record " +
           std::to_string(position + 1) +
           " cannot be read whole); it was left as it is, with the people it holds "
           "(keep a copy of it)";
}

// A record as the store keeps it, property by property (number, type, value), as one text:
// equal keys mean equal stored records, and a field the layout gains is compared with the rest.
std::u16string Key(const PersonRecord& r)
{
    std::u16string key;
    for (const PropertyValue& p : ToProperties(r)) {
        key.push_back(static_cast<char16_t>(p.id));
        key.push_back(static_cast<char16_t>(p.type));
        if (p.type != PropertyType::Utf16Text) {
            key.push_back(static_cast<char16_t>(static_cast<uint16_t>(p.number)));
            continue;
        }
        // The length first, so no text can run into the next.
        const std::size_t n = p.text.size();
        key.push_back(static_cast<char16_t>(n >> 16));
        key.push_back(static_cast<char16_t>(n & 0xFFFF));
        key += p.text;
    }
    return key;
}

std::string SystemError(int error) { return std::strerror(error); }

// Writes `bytes` to a new file beside `file`, flushes it to the disk and renames it over `file`,
// so `file` is the old one or the whole new one, never a part. The new file takes the old one's
// permissions; a file the user may not write to is refused, not replaced, and so is a file that is
// not a plain file. A symbolic link is written through, to the file it names.
bool WriteWhole(const std::filesystem::path& requested, std::string_view bytes, std::string& problem)
{
    std::error_code ec;
    std::filesystem::path file = requested;
    if (std::filesystem::is_symlink(file, ec))
        if (auto target = std::filesystem::canonical(file, ec); !ec) file = std::move(target);
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        problem = "cannot write " + requested.string() + ": it is not a plain file";
        return false;
    }
    // Write-protected: no one may write to it (even one whom the system would let), or not we.
    if (exists && ((old.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0)) {
        problem = "cannot write " + requested.string() + ": it is write-protected (it was left as it is)";
        return false;
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        problem = "cannot write " + requested.string() + ": " + SystemError(errno);
        return false;
    }
    int error = 0;
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        std::remove(temporary.c_str());
        problem = "cannot write " + requested.string() + ": " + SystemError(error) + " (nothing was written)";
        return false;
    }
    return true;
}

bool ReadWhole(const std::filesystem::path& file, std::string& bytes, std::string& problem)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        problem = "cannot read " + file.string() + ": it is a folder";
        return false;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string() + ": " + SystemError(errno ? errno : ENOENT);
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        problem = "cannot read " + file.string();
        return false;
    }
    bytes = std::move(all).str();
    return true;
}

}  // namespace

int ExportRecords(const std::string& file, std::ostream& out, std::ostream& err)
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    if (!store.OpenOrCreateStore())
        return Refuse(err, kExportOption, StoreRefusalText(store.Opening()) + "; nothing was exported");
    const auto records = store.ReadAllRecords();
    store.Close();
    if (!records) return Refuse(err, kExportOption, "the record store could not be read; nothing was exported");
    if (const auto damaged = FirstDamaged(*records))
        return Refuse(err, kExportOption, DamagedStore(*damaged) + "; nothing was exported");

    std::string problem;
    if (!WriteWhole(file, WriteRecordCsv(*records), problem)) return Refuse(err, kExportOption, problem);
    out << "exported " << Records(records->size()) << "\n";
    return kExitOk;
}

int ImportRecords(const std::string& file, std::ostream& out, std::ostream& err)
{
    std::string bytes, problem;
    if (!ReadWhole(file, bytes, problem)) return Refuse(err, kImportOption, problem + "; nothing was imported");
    RecordCsvError error;
    const auto rows = ReadRecordCsv(bytes, error);
    if (!rows) return Refuse(err, kImportOption, file + ": " + error.Text() + "; nothing was imported");

    RecordingMessageBox messages;
    RecordStore store(messages);
    if (!store.OpenOrCreateStore())
        return Refuse(err, kImportOption, StoreRefusalText(store.Opening()) + "; nothing was imported");
    const auto existing = store.ReadAllRecords();
    if (!existing) return Refuse(err, kImportOption, "the record store could not be read; nothing was imported");
    if (const auto damaged = FirstDamaged(*existing))
        return Refuse(err, kImportOption, DamagedStore(*damaged) + "; nothing was imported");

    std::set<std::u16string> stored;
    for (const PersonRecord& r : *existing) stored.insert(Key(r));
    std::vector<PersonRecord> added;
    for (const PersonRecord& r : *rows)
        if (!stored.contains(Key(r))) added.push_back(r);
    const std::size_t skipped = rows->size() - added.size();

    if (existing->size() + added.size() > static_cast<std::size_t>(kMaxStoredRecords))
        return Refuse(err, kImportOption,
                      "the store holds " + Records(existing->size()) + " and can hold at most " +
                          std::to_string(kMaxStoredRecords) + ", too few for " + Records(added.size()) +
                          " more; nothing was imported");
    if (!added.empty() && !store.AddRecords(added))
        return Refuse(err, kImportOption, "the record store could not be written; nothing was imported");

    out << "imported " << Records(added.size());
    if (skipped != 0) out << " (" << skipped << " already in the store, skipped)";
    out << "\n";
    return kExitOk;
}

int RunRecordCsvOptions(const CLI::App& app, const std::string& exportFile, const std::string& importFile,
                        std::ostream& out, std::ostream& err)
{
    const bool exporting = app.count(std::string(kExportOption)) != 0;
    const std::string_view option = exporting ? kExportOption : kImportOption;
    for (const CLI::Option* o : app.get_options()) {
        if (o->count() == 0) continue;
        const std::string name = o->get_name();
        if (name == option) continue;
        PrintError(err, std::string(option) + ": cannot be used with " + name);
        return kExitUsage;
    }
    const std::string& file = exporting ? exportFile : importFile;
    if (file.empty()) {
        PrintError(err, std::string(option) + ": needs a file name");
        return kExitUsage;
    }
    return exporting ? ExportRecords(file, out, err) : ImportRecords(file, out, err);
}

}  // namespace twf
