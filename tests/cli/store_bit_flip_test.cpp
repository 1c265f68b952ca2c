// One bit of the record store's file flipped, at seeded places one after the other: the export
// either refuses the store, leaving the store, the CSV file already at the export's path and the
// folders exactly as they were, or gives exactly the people that were stored. Nothing else.
//
// The run in the suite is small; a larger one, over a store like a user's, is the same test with
// TWF_FLIP_PEOPLE (people in the store, default 40), TWF_FLIP_COUNT (flips, default 400) and
// TWF_FLIP_SEED set, and prints its figures:
//   TWF_FLIP_PEOPLE=10000 TWF_FLIP_COUNT=300 tests/test_cli --gtest_filter='StoreBitFlips.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cli/record_csv_cli.h"
#include "platform/message_box.h"
#include "records/record_store.h"
#include "support/chart_cli_run.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int Setting(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::u16string Digits(uint64_t n)
{
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

// People as a user keeps them: names of one to four characters, a contact line, memos of a few
// lines, a birthplace and a correction for some, the odd compound surname.
std::vector<PersonRecord> People(int count, std::mt19937& random)
{
    static const std::u16string_view surnames[] = {u"陳", u"林", u"黃", u"張",   u"李",
                                                   u"王", u"吳", u"劉", u"歐陽", u"司馬"};
    static const std::u16string_view given[] = {u"志明", u"春嬌", u"家豪", u"淑芬", u"建宏", u"美玲", u"俊傑", u"小"};
    static const std::u16string_view places[] = {u"臺北|121.56|25.04|Asia/Taipei", u"香港|114.17|22.32|Asia/Hong_Kong",
                                                 u"北京|116.41|39.9|Asia/Shanghai"};
    std::vector<PersonRecord> people;
    for (int i = 0; i < count; ++i) {
        PersonRecord r;
        const auto surname = surnames[random() % std::size(surnames)];
        r.name = std::u16string(surname) + std::u16string(given[random() % std::size(given)]);
        r.SetCompoundSurname(surname.size() == 2);
        r.contact = u"09" + Digits(10000000 + random() % 90000000);
        if (random() % 3 == 0) r.memo = u"備註:\r\n" + Digits(random()) + u" 來訪，問事業。";
        r.birthYear = static_cast<int16_t>(1920 + random() % 100);
        r.birthMonth = static_cast<int16_t>(1 + random() % 12);
        r.birthDay = static_cast<int16_t>(1 + random() % 28);
        r.birthHour = static_cast<int16_t>(random() % 24);
        r.birthMinute = static_cast<int16_t>(random() % 60);
        r.gender = static_cast<int16_t>(random() % 2);
        r.boardMode = static_cast<int16_t>(random() % 3);
        if (random() % 4 == 0) {
            r.birthPlace = std::u16string(places[random() % std::size(places)]);
            r.birthCorrection = static_cast<int16_t>(random() % 3);
        }
        people.push_back(std::move(r));
    }
    return people;
}

TEST(StoreBitFlips, EveryFlipIsRefusedWithTheFilesUntouchedOrExportsTheStoredPeople)
{
    const int peopleCount = Setting("TWF_FLIP_PEOPLE", 40);
    const int flips = Setting("TWF_FLIP_COUNT", 400);
    std::mt19937 random(static_cast<unsigned>(Setting("TWF_FLIP_SEED", 20261218)));
    test::TempHome home;
    const fs::path storeFolder = home.DataDir() / "tarnwickfold";
    const fs::path store = storeFolder / "objectstore.sqlite3";
    const fs::path csv = home.Root() / "people.csv";
    {
        RecordingMessageBox messages;
        RecordStore records(messages);
        ASSERT_TRUE(records.OpenOrCreateStore());
        ASSERT_TRUE(records.AddRecords(People(peopleCount - 1, random)));
    }
    const test::CliRun first = test::RunCli({"--export-records", csv.string()});
    ASSERT_EQ(first.status, kExitOk) << first.err;
    const std::string exported = ReadBytes(csv);
    const std::string pristine = ReadBytes(store);
    const std::vector<std::string> storeListing = Listing(storeFolder);
    const std::vector<std::string> homeListing = Listing(home.Root());
    // An earlier backup at the export's path, which a refused export must leave as it is.
    const std::string earlier = exported.substr(0, exported.size() / 2);

    int refused = 0, identical = 0, different = 0;
    for (int i = 0; i < flips; ++i) {
        std::string flipped = pristine;
        const std::size_t at = random() % flipped.size();
        const int bit = static_cast<int>(random() % 8);
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
        WriteBytes(store, flipped);
        WriteBytes(csv, earlier);
        const test::CliRun run = test::RunCli({"--export-records", csv.string()});
        SCOPED_TRACE("byte " + std::to_string(at) + " bit " + std::to_string(bit) + ": " + run.err);
        if (run.status == kExitOk) {
            if (ReadBytes(csv) == exported) {
                ++identical;
            } else {
                ++different;
                ADD_FAILURE() << "exported other people";
            }
        } else {
            ++refused;
            EXPECT_EQ(run.status, kExitRefused);
            EXPECT_NE(run.err.find(store.string()), std::string::npos) << "the message names the store";
            EXPECT_TRUE(ReadBytes(store) == flipped) << "the refused store was written";
            EXPECT_TRUE(ReadBytes(csv) == earlier) << "the earlier file was replaced";
            EXPECT_EQ(Listing(storeFolder), storeListing);
            EXPECT_EQ(Listing(home.Root()), homeListing);
        }
        if (HasFailure()) break;
    }
    std::printf("[ figures  ] %d flips over a store of %d people (%zu bytes): %d refused, %d identical, %d different\n",
                refused + identical + different, peopleCount, pristine.size(), refused, identical, different);
    EXPECT_EQ(different, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace twf
