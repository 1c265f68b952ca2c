#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "cli/record_csv_cli.h"
#include "platform/message_box.h"
#include "records/record_csv.h"
#include "records/record_store.h"
#include "support/chart_cli_run.h"
#include "support/record_store_helpers.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using test::CliRun;
using test::RunCli;

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

PersonRecord Person(std::u16string name, std::u16string contact, std::u16string memo, int16_t year)
{
    PersonRecord r;
    r.name = std::move(name);
    r.contact = std::move(contact);
    r.memo = std::move(memo);
    r.birthYear = year;
    r.birthMonth = 6;
    r.birthDay = 30;
    r.birthHour = 12;
    r.birthMinute = 5;
    return r;
}

// What the people of a saved store look like: texts outside the Basic Multilingual Plane, commas,
// quotes and line breaks, and carried properties that are not the ones of a new record.
std::vector<PersonRecord> SavedPeople()
{
    PersonRecord a = Person(u"𠀋𡈽 歐陽", u"九龍, 旺角", u"備註:\r\n\"紅\"\n𝄞", 1962);
    a.SetCompoundSurname(true);
    a.flags |= 0x8000;
    a.gender = 1;
    a.boardMode = 2;
    a.reserved108 = 4;
    a.reserved109 = -7;
    a.reserved110 = 32767;
    a.reserved111 = -32768;
    a.reserved113 = 65535;
    PersonRecord b = Person(u"王小明", u"", u"", 0);
    PersonRecord c = Person(u",\"", u"\r\n", u"\n", -1);
    return {a, b, c};
}

class RecordCsvCli : public ::testing::Test {
protected:
    test::TempHome home;
    fs::path storeFile = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    fs::path csv = home.Root() / "people.csv";

    // Every record of the store at the default place.
    std::vector<PersonRecord> StoredRecords()
    {
        RecordingMessageBox messages;
        RecordStore store(messages);
        EXPECT_TRUE(store.OpenOrCreateStore());
        auto records = store.ReadAllRecords();
        EXPECT_TRUE(records);
        return records.value_or(std::vector<PersonRecord>{});
    }

    void Store(const std::vector<PersonRecord>& people)
    {
        RecordingMessageBox messages;
        RecordStore store(messages);
        ASSERT_TRUE(store.OpenOrCreateStore());
        ASSERT_TRUE(store.AddRecords(people));
    }
};

TEST_F(RecordCsvCli, ExportThenImportIntoANewStoreGivesTheSameRecords)
{
    Store(SavedPeople());
    const auto saved = StoredRecords();
    ASSERT_EQ(saved.size(), 4u);

    const CliRun exported = RunCli({"--export-records", csv.string()});
    ASSERT_EQ(exported.status, kExitOk) << exported.err;
    EXPECT_EQ(exported.out, "exported 4 records\n");
    EXPECT_EQ(exported.err, "");
    const std::string file = ReadBytes(csv);

    // A new machine: a store that holds only the initial record.
    test::TempHome other;
    const fs::path moved = other.Root() / "moved.csv";
    WriteBytes(moved, file);
    ASSERT_EQ(StoredRecords(), std::vector<PersonRecord>{InitialPersonRecord()});
    const CliRun imported = RunCli({"--import-records", moved.string()});
    ASSERT_EQ(imported.status, kExitOk) << imported.err;
    // The initial record is in both stores; it is not added a second time.
    EXPECT_EQ(imported.out, "imported 3 records (1 already in the store, skipped)\n");
    EXPECT_EQ(StoredRecords(), saved);

    // And out again, byte for byte the same file.
    ASSERT_EQ(RunCli({"--export-records", moved.string()}).status, kExitOk);
    EXPECT_EQ(ReadBytes(moved), file);
}

TEST_F(RecordCsvCli, ImportOnlyAddsAndAnIdenticalRecordIsNotAddedTwice)
{
    const auto people = SavedPeople();
    Store({people[0]});
    PersonRecord changed = people[0];
    changed.reserved113 = 1;  // differs from the stored one in one carried property only
    const std::vector<PersonRecord> file{people[1], people[0], changed, people[1]};
    WriteBytes(csv, WriteRecordCsv(file));

    const CliRun first = RunCli({"--import-records", csv.string()});
    ASSERT_EQ(first.status, kExitOk) << first.err;
    EXPECT_EQ(first.out, "imported 3 records (1 already in the store, skipped)\n");
    const std::vector<PersonRecord> expected{InitialPersonRecord(), people[0], people[1], changed, people[1]};
    EXPECT_EQ(StoredRecords(), expected);

    // The same file again adds nothing and changes nothing.
    const CliRun again = RunCli({"--import-records", csv.string()});
    ASSERT_EQ(again.status, kExitOk) << again.err;
    EXPECT_EQ(again.out, "imported 0 records (4 already in the store, skipped)\n");
    EXPECT_EQ(StoredRecords(), expected);

    // A header alone is a file of no people.
    WriteBytes(csv, WriteRecordCsv({}));
    EXPECT_EQ(RunCli({"--import-records", csv.string()}).out, "imported 0 records\n");
    EXPECT_EQ(StoredRecords(), expected);
}

// A row that differs from a stored record in any one field is another person and is imported.
// The table names every column of the file, so every stored field is tried once.
TEST_F(RecordCsvCli, ARowThatDiffersInAnyOneFieldIsImported)
{
    PersonRecord stored = SavedPeople()[0];
    stored.birthPlace = u"臺北|121.56|25.04|Asia/Taipei";
    stored.birthCorrection = 1;
    struct FieldChange {
        std::string_view column;
        void (*change)(PersonRecord&);
    };
    const FieldChange changes[] = {
        {"name", [](PersonRecord& r) { r.name += u"甲"; }},
        {"contact", [](PersonRecord& r) { r.contact += u"乙"; }},
        {"memo", [](PersonRecord& r) { r.memo += u"丙"; }},
        {"birthYear", [](PersonRecord& r) { ++r.birthYear; }},
        {"birthMonth", [](PersonRecord& r) { --r.birthMonth; }},
        {"birthDay", [](PersonRecord& r) { --r.birthDay; }},
        {"birthHour", [](PersonRecord& r) { ++r.birthHour; }},
        {"birthMinute", [](PersonRecord& r) { ++r.birthMinute; }},
        {"gender", [](PersonRecord& r) { r.gender = static_cast<int16_t>(1 - r.gender); }},
        {"boardMode", [](PersonRecord& r) { r.boardMode = 1; }},
        {"flags", [](PersonRecord& r) { r.flags ^= 0x0100; }},
        {"reserved108", [](PersonRecord& r) { ++r.reserved108; }},
        {"reserved109", [](PersonRecord& r) { ++r.reserved109; }},
        {"reserved110", [](PersonRecord& r) { --r.reserved110; }},
        {"reserved111", [](PersonRecord& r) { ++r.reserved111; }},
        {"reserved113", [](PersonRecord& r) { --r.reserved113; }},
        {"birthPlace", [](PersonRecord& r) { r.birthPlace = u"高雄|120.31|22.62|Asia/Taipei"; }},
        {"birthCorrection", [](PersonRecord& r) { r.birthCorrection = 2; }},
    };
    std::vector<std::string_view> columns(std::begin(kRecordCsvColumns), std::end(kRecordCsvColumns));
    columns.insert(columns.end(), std::begin(kRecordCsvBirthColumns), std::end(kRecordCsvBirthColumns));
    ASSERT_EQ(std::size(changes), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) ASSERT_EQ(changes[i].column, columns[i]);

    for (const FieldChange& c : changes) {
        SCOPED_TRACE(std::string(c.column));
        test::TempHome fresh;
        Store({stored});
        PersonRecord other = stored;
        c.change(other);
        ASSERT_NE(other, stored);
        WriteBytes(csv, WriteRecordCsv(std::vector<PersonRecord>{stored, other}));
        const CliRun run = RunCli({"--import-records", csv.string()});
        ASSERT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.out, "imported 1 record (1 already in the store, skipped)\n");
        EXPECT_EQ(StoredRecords(), (std::vector<PersonRecord>{InitialPersonRecord(), stored, other}));
    }
}

TEST_F(RecordCsvCli, ABrokenFileIsRefusedByLineAndNothingOfItIsImported)
{
    Store({SavedPeople()[1]});
    const auto before = StoredRecords();
    // The header is line 1; the three rows, with the line breaks of their texts, take lines 2 to 8.
    const std::string good = WriteRecordCsv(SavedPeople());
    const std::string header = good.substr(0, good.find("\r\n") + 2);
    const struct {
        std::string file;
        const char* line;
    } cases[] = {
        {good + "x,y,z,1,2,3,4,5,6,7,8,9,10,11,12,abc\r\n", "line 9: reserved113: \"abc\" is not a whole number"},
        {good + "only,three,fields\r\n", "line 9: 3 fields where the header has 16"},
        {good + "\"memo never closed\r\n\r\n", "line 9: a quoted field is not closed"},
        {header + "\xC3\x28,c,m,1,1,1,0,0,0,0,0,0,0,0,0,0\r\n" + good.substr(header.size()), "line 2: not valid UTF-8"},
        {"name,contact\r\n", "line 1: column \"memo\" is missing"},
        {"", "line 1: the file is empty"},
        // Rows that read but could not be charted.
        {good + "x,y,z,2003,2,30,10,0,0,0,0,-1,0,0,800,0\r\n", "line 9: birthDay: 30 is not a day of 2003-02"},
        {good + "x,y,z,1990,5,17,25,0,0,0,0,-1,0,0,800,0\r\n", "line 9: birthHour: 25 is not an hour"},
        {good + "x,y,z,1990,5,17,8,0,5,0,0,-1,0,0,800,0\r\n", "line 9: gender: 5 is not a gender"},
        {good + "x,y,z,1990,5,17,8,0,1,7,0,-1,0,0,800,0\r\n", "line 9: boardMode: 7 is not a board mode"},
        {header + "x,y,z,2003,2,30,25,0,5,7,0,-1,0,0,800,0\r\n", "line 2: birthDay: 30 is not a day"},
        {header.substr(0, header.size() - 2) +
             ",birthPlace,birthCorrection\r\nx,y,z,1990,5,17,8,0,1,0,0,-1,0,0,800,0," + "bad|x,0\r\n",
         "line 2: birthPlace: \"bad|x\" is not a birthplace"},
    };
    for (const auto& c : cases) {
        WriteBytes(csv, c.file);
        const CliRun r = RunCli({"--import-records", csv.string()});
        EXPECT_EQ(r.status, kExitRefused) << c.line;
        EXPECT_THAT(r.err, HasSubstr(c.line));
        EXPECT_THAT(r.err, HasSubstr(csv.string()));
        EXPECT_THAT(r.err, HasSubstr("nothing was imported"));
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(StoredRecords(), before) << c.line;
    }
}

TEST_F(RecordCsvCli, AFileThatCannotBeReadOrWrittenIsRefused)
{
    const fs::path folder = home.Root() / "a folder";
    fs::create_directories(folder);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--import-records", (home.Root() / "missing.csv").string()}, "cannot read"},
        {{"--import-records", folder.string()}, "it is a folder"},
        {{"--export-records", (home.Root() / "no such folder" / "out.csv").string()}, "cannot write"},
        {{"--export-records", folder.string()}, "cannot write"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, kExitRefused) << c.args[1];
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.args[1];
        EXPECT_THAT(r.err, HasSubstr(c.args[0]));
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
    // The folder is still a folder, and no temporary file was left beside it.
    EXPECT_TRUE(fs::is_directory(folder));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home.Root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a folder", "config", "data"}));
}

TEST_F(RecordCsvCli, ExportReplacesAnOlderFileWhole)
{
    WriteBytes(csv, std::string(10000, 'x'));
    const CliRun r = RunCli({"--export-records", csv.string()});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "exported 1 record\n");
    const std::vector<PersonRecord> initial{InitialPersonRecord()};
    EXPECT_EQ(ReadBytes(csv), WriteRecordCsv(initial));
}

TEST_F(RecordCsvCli, AStoreFileThatIsNotAStoreIsLeftAlone)
{
    fs::create_directories(storeFile.parent_path());
    const std::string foreign = "these are someone's notes, not a record store\n";
    WriteBytes(storeFile, foreign);
    WriteBytes(csv, WriteRecordCsv(SavedPeople()));
    for (const auto& option : {"--export-records", "--import-records"}) {
        const fs::path file = std::string(option) == "--export-records" ? home.Root() / "out.csv" : csv;
        const CliRun r = RunCli({option, file.string()});
        EXPECT_EQ(r.status, kExitRefused) << option;
        EXPECT_THAT(r.err, HasSubstr("not a record store"));
        EXPECT_THAT(r.err, HasSubstr(storeFile.string()));
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_EQ(ReadBytes(storeFile), foreign) << option;
    }
    EXPECT_FALSE(fs::exists(home.Root() / "out.csv"));
}

// One bit gone bad in the store: nothing is exported or imported, the store and the backup already
// at the export's path stay byte for byte, and the message says what is wrong and where the
// people are.
TEST_F(RecordCsvCli, ADamagedStoreIsRefusedAndTheEarlierBackupStays)
{
    Store(SavedPeople());
    ASSERT_EQ(RunCli({"--export-records", csv.string()}).status, kExitOk);
    const std::string backup = ReadBytes(csv);
    const std::string flipped = test::FlipABitOf(storeFile, u"王小明");
    for (const auto* option : {"--export-records", "--import-records"}) {
        const CliRun r = RunCli({option, csv.string()});
        EXPECT_EQ(r.status, kExitRefused) << option;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("tarnwickfold-chart: ") + option + ": the record store " + storeFile.string() +
                             " is damaged (record 3: its properties do not match their checksum); it was left as it "
                             "is, with the people it holds (keep a copy of it); nothing was " +
                             (std::string(option) == "--export-records" ? "exported" : "imported") + "\n");
        EXPECT_TRUE(ReadBytes(storeFile) == flipped);
        EXPECT_EQ(ReadBytes(csv), backup);
    }
}

// A store at its place that holds nothing (no bytes, one byte) is not a new store to be made.
TEST_F(RecordCsvCli, AnEmptyFileAtTheStoresPlaceIsNotTakenOver)
{
    fs::create_directories(storeFile.parent_path());
    for (const std::string& empty : {std::string(), std::string("x")}) {
        WriteBytes(storeFile, empty);
        const CliRun r = RunCli({"--export-records", csv.string()});
        EXPECT_EQ(r.status, kExitRefused);
        EXPECT_THAT(r.err, HasSubstr("is not a record store of this program"));
        EXPECT_EQ(ReadBytes(storeFile), empty);
        EXPECT_FALSE(fs::exists(csv));
    }
}

// Another program holds the store locked: it is in use, to be tried again, not something else.
TEST_F(RecordCsvCli, AStoreInUseByAnotherProgramIsSaidToBeInUse)
{
    Store({});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const CliRun r = RunCli({"--export-records", csv.string()});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_EQ(r.err, "tarnwickfold-chart: --export-records: the record store " + storeFile.string() +
                         " is in use by another program; try again once that program is done with it (it was left "
                         "as it is); nothing was exported\n");
    EXPECT_EQ(RunCli({"--export-records", csv.string()}).status, kExitOk);
}

// An export over an earlier file keeps its permissions; a write-protected one is refused and kept.
TEST_F(RecordCsvCli, ExportKeepsTheFilesPermissionsAndRefusesAWriteProtectedOne)
{
    WriteBytes(csv, "earlier");
    fs::permissions(csv, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(RunCli({"--export-records", csv.string()}).status, kExitOk);
    EXPECT_EQ(fs::status(csv).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    WriteBytes(csv, "earlier");
    fs::permissions(csv, fs::perms::owner_read | fs::perms::group_read);
    const CliRun r = RunCli({"--export-records", csv.string()});
    EXPECT_EQ(r.status, kExitRefused);
    EXPECT_EQ(r.err, "tarnwickfold-chart: --export-records: cannot write " + csv.string() +
                         ": it is write-protected (it was left as it is)\n");
    EXPECT_EQ(ReadBytes(csv), "earlier");
    EXPECT_EQ(fs::status(csv).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Listing(home.Root()), (std::vector<std::string>{"config", "data", "people.csv"}));
}

TEST_F(RecordCsvCli, AnImportThatWouldOverfillTheStoreIsRefusedWhole)
{
    // The store's count is 16-bit: it holds at most kMaxStoredRecords, the initial record included.
    std::vector<PersonRecord> many(static_cast<std::size_t>(kMaxStoredRecords), Person(u"同名", u"", u"", 2000));
    WriteBytes(csv, WriteRecordCsv(many));
    const CliRun tooMany = RunCli({"--import-records", csv.string()});
    EXPECT_EQ(tooMany.status, kExitRefused);
    EXPECT_THAT(tooMany.err, HasSubstr("at most 32767"));
    EXPECT_THAT(tooMany.err, HasSubstr("nothing was imported"));
    EXPECT_EQ(StoredRecords().size(), 1u);

    many.pop_back();
    WriteBytes(csv, WriteRecordCsv(many));
    const CliRun fits = RunCli({"--import-records", csv.string()});
    ASSERT_EQ(fits.status, kExitOk) << fits.err;
    EXPECT_EQ(fits.out, "imported 32766 records\n");
    EXPECT_EQ(StoredRecords().size(), static_cast<std::size_t>(kMaxStoredRecords));
}

TEST_F(RecordCsvCli, UsageErrorsNameTheOptionAndExitWithTwo)
{
    const struct {
        std::vector<std::string> args;
        const char* names;
    } cases[] = {
        {{"--export-records"}, "--export-records"},
        {{"--import-records"}, "--import-records"},
        {{"--export-records", ""}, "--export-records: needs a file name"},
        {{"--export-records", "a.csv", "--import-records", "b.csv"}, "--export-records"},
        {{"--import-records", "a.csv", "--date", "2000-01-01"}, "--import-records: cannot be used with --date"},
        {{"--json", "--export-records", "a.csv"}, "--export-records: cannot be used with --json"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.names;
        EXPECT_THAT(r.err, HasSubstr(c.names));
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(storeFile));  // none of them touched the store
}

TEST_F(RecordCsvCli, HelpNamesBothOptionsAndTheExitStatuses)
{
    const CliRun r = RunCli({"--help"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_THAT(r.out, HasSubstr("--export-records"));
    EXPECT_THAT(r.out, HasSubstr("--import-records"));
    EXPECT_THAT(r.out, HasSubstr("4 --export-records or --import-records refused"));
}

}  // namespace
}  // namespace twf
