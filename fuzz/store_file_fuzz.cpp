// A record store's file damaged anywhere by any bytes: the input is laid over a good store of a
// few people, at a place it names. Opening the damaged file either refuses it, leaving every byte
// as it was, or gives exactly the people the good store held; never other people, never a crash.
// With the bytes unchanged since a check they passed, the kept print spares the check; half of
// the inputs keep that print, so that a damaged file is held to it as well.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/message_box.h"
#include "platform/object_store_check.h"
#include "records/record_store.h"

namespace {

std::filesystem::path g_home;  // the temporary folder, removed at exit
std::filesystem::path g_file;
std::string g_good;                       // the good store's bytes
std::string g_goodPrint;                  // the print kept for them
std::vector<twf::PersonRecord> g_people;  // what it holds

std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

twf::PersonRecord Person(std::u16string name, int16_t year, std::u16string place)
{
    twf::PersonRecord r;
    r.name = std::move(name);
    r.contact = u"0912345678";
    r.memo = u"備註:\r\n問事業";
    r.birthYear = year;
    r.birthMonth = 2;
    r.birthDay = 4;
    r.birthHour = 23;
    r.birthMinute = 30;
    r.gender = static_cast<int16_t>(year % 2);
    r.birthPlace = std::move(place);
    r.birthCorrection = r.birthPlace.empty() ? 0 : 2;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/tarnwickfold-fuzz-store-file-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    g_home = pattern.c_str();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });
    g_file = g_home / "objectstore.sqlite3";
    twf::RecordingMessageBox messages;
    twf::RecordStore store(messages);
    if (!store.OpenOrCreateStore(g_file)) std::abort();
    const std::vector<twf::PersonRecord> more{Person(u"王小明", 1984, u""),
                                              Person(u"歐陽春嬌", 1975, u"臺北|121.56|25.04|Asia/Taipei"),
                                              Person(u"李", 2001, u"")};
    if (!store.AddRecords(more)) std::abort();
    const auto all = store.ReadAllRecords();
    if (!all) std::abort();
    g_people = *all;
    store.Close();
    if (!store.OpenOrCreateStore(g_file)) std::abort();  // passes, and keeps the print
    store.Close();
    g_good = ReadBytes(g_file);
    g_goodPrint = ReadBytes(twf::store_detail::CheckedPrintPath(g_file));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool keepPrint = in.ConsumeBool();
    const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, g_good.size() - 1);
    const std::vector<uint8_t> patch = in.ConsumeRemainingBytes<uint8_t>();
    std::string damaged = g_good;
    for (std::size_t i = 0; i < patch.size() && at + i < damaged.size(); ++i)
        damaged[at + i] = static_cast<char>(damaged[at + i] ^ patch[i]);
    WriteBytes(g_file, damaged);
    const std::filesystem::path print = twf::store_detail::CheckedPrintPath(g_file);
    if (keepPrint) {
        WriteBytes(print, g_goodPrint);
    } else {
        std::error_code ignored;
        std::filesystem::remove(print, ignored);
    }

    twf::RecordingMessageBox messages;
    twf::RecordStore store(messages);
    if (!store.OpenOrCreateStore(g_file)) {
        FUZZ_CHECK(store.Opening().status != twf::StoreOpenStatus::Opened);
        FUZZ_CHECK(ReadBytes(g_file) == damaged);
        return 0;
    }
    const auto all = store.ReadAllRecords();
    FUZZ_CHECK(all.has_value());
    FUZZ_CHECK(*all == g_people);
    return 0;
}
