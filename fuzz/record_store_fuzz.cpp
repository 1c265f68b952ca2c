// The record store driven by random operations from two handles on one file (two copies of the
// program), checked after every step against a plain in-memory model: a list of records in
// creation order and each handle's current record. Add, add several, replace, delete, read, read
// a name, find, count, current position, and close-and-reopen.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "model/messages.h"
#include "records/record_store.h"

namespace {

std::filesystem::path g_home;  // the temporary folder, removed at exit

std::filesystem::path g_file;

struct ModelRecord {
    int uid;
    twf::PersonRecord record;
};

struct Model {
    std::vector<ModelRecord> records;
    int nextUid = 1;
    std::optional<int> Position(std::optional<int> uid) const
    {
        if (!uid) return std::nullopt;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].uid == *uid) return static_cast<int>(i);
        return std::nullopt;
    }
};

struct Handle {
    twf::RecordingMessageBox messages;
    twf::RecordStore store{messages};
    std::optional<int> current;  // uid of the current record
};

std::u16string Text(FuzzedDataProvider& in)
{
    // Mostly short texts over a few units (so finds hit), sometimes any code units at all.
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, in.ConsumeBool() ? 4 : 40);
    std::u16string text;
    const bool wide = in.ConsumeBool();
    for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        text.push_back(wide ? in.ConsumeIntegral<char16_t>()
                            : u"ab王\xD800\xDC00 "[in.ConsumeIntegralInRange<int>(0, 6)]);
    }
    return text;
}

twf::PersonRecord Record(FuzzedDataProvider& in)
{
    twf::PersonRecord r;
    r.boardMode = in.ConsumeIntegral<int16_t>();
    r.birthYear = in.ConsumeIntegral<int16_t>();
    r.birthMonth = in.ConsumeIntegral<int16_t>();
    r.birthDay = in.ConsumeIntegral<int16_t>();
    r.birthHour = in.ConsumeIntegral<int16_t>();
    r.birthMinute = in.ConsumeIntegral<int16_t>();
    r.gender = in.ConsumeIntegral<int16_t>();
    r.reserved108 = in.ConsumeIntegral<int16_t>();
    r.flags = in.ConsumeIntegral<uint16_t>();
    r.reserved113 = in.ConsumeIntegral<uint16_t>();
    r.name = Text(in);
    r.contact = Text(in);
    r.memo = Text(in);
    return r;
}

const std::u16string& FieldOf(const twf::PersonRecord& r, twf::RecordField field)
{
    return field == twf::RecordField::Name ? r.name : field == twf::RecordField::Contact ? r.contact : r.memo;
}

void CheckAgainstModel(Handle& h, const Model& model)
{
    FUZZ_CHECK(h.store.Count() == static_cast<int>(model.records.size()));
    const auto expected = model.Position(h.current);
    FUZZ_CHECK(h.store.CurrentPosition() == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where there is a memory file system: every write here is synced to disk.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/tarnwickfold-fuzz-records-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    g_home = pattern.c_str();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });
    g_file = std::filesystem::path(pattern) / "objectstore.sqlite3";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::error_code ignored;
    std::filesystem::remove(g_file, ignored);
    std::filesystem::remove(g_file.string() + "-journal", ignored);
    std::filesystem::remove(g_file.string() + "-wal", ignored);
    std::filesystem::remove(g_file.string() + "-shm", ignored);

    Handle handles[2];
    Model model;
    model.records.push_back({model.nextUid++, twf::InitialPersonRecord()});
    for (Handle& h : handles) FUZZ_CHECK(h.store.OpenOrCreateStore(g_file));

    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        Handle& h = handles[in.ConsumeIntegralInRange<int>(0, 1)];
        const std::size_t shownBefore = h.messages.Count();
        const int count = static_cast<int>(model.records.size());
        bool expectMessage = false;
        switch (in.ConsumeIntegralInRange<int>(0, 8)) {
            case 0: {  // add
                const twf::PersonRecord r = Record(in);
                FUZZ_CHECK(h.store.AddRecord(r) != 0);
                model.records.push_back({model.nextUid, r});
                h.current = model.nextUid++;
                break;
            }
            case 1: {  // add several in one go
                std::vector<twf::PersonRecord> batch(in.ConsumeIntegralInRange<std::size_t>(0, 3));
                for (auto& r : batch) r = Record(in);
                FUZZ_CHECK(h.store.AddRecords(batch));
                for (const auto& r : batch) {
                    model.records.push_back({model.nextUid, r});
                    h.current = model.nextUid++;
                }
                break;
            }
            case 2: {  // replace the current record
                const twf::PersonRecord r = Record(in);
                const auto position = model.Position(h.current);
                FUZZ_CHECK(h.store.ReplaceRecord(r) == position.has_value());
                if (position) {
                    model.records[*position].record = r;
                } else {
                    h.current.reset();
                    expectMessage = true;
                }
                break;
            }
            case 3: {  // delete at a position
                const int position = in.ConsumeIntegralInRange<int>(-1, count);
                const bool possible = position >= 0 && position < count && count > 1;
                FUZZ_CHECK(h.store.DeleteRecordAt(position) == possible);
                if (possible) {
                    const int uid = model.records[position].uid;
                    model.records.erase(model.records.begin() + position);
                    if (h.current == uid) h.current.reset();
                } else {
                    expectMessage = true;
                }
                break;
            }
            case 4: {  // read at a position
                const int position = in.ConsumeIntegralInRange<int>(-1, count);
                const auto read = h.store.ReadRecordAt(position);
                if (position >= 0 && position < count) {
                    FUZZ_CHECK(read.has_value() && *read == model.records[position].record);
                    h.current = model.records[position].uid;
                } else {
                    FUZZ_CHECK(!read.has_value());
                    h.current.reset();
                }
                break;
            }
            case 5: {  // the name at a position, which moves nothing
                const int position = in.ConsumeIntegralInRange<int>(-1, count);
                const auto name = h.store.NameAt(position);
                if (position >= 0 && position < count) {
                    FUZZ_CHECK(name.has_value() && *name == model.records[position].record.name);
                } else {
                    FUZZ_CHECK(!name.has_value());
                }
                break;
            }
            case 6: {  // find
                const std::u16string text = Text(in);
                const auto field = static_cast<twf::RecordField>(in.ConsumeIntegralInRange<int>(0, 2));
                const int start = in.ConsumeIntegralInRange<int>(-2, count + 1);
                std::optional<int> expected;
                if (!text.empty()) {
                    for (int p = std::max(start, 0); p < count && !expected; ++p)
                        if (FieldOf(model.records[p].record, field).find(text) != std::u16string::npos) expected = p;
                }
                FUZZ_CHECK(h.store.FindRecord(text, field, start) == expected);
                break;
            }
            case 7: {  // close and open again: the records stay, the current record does not
                h.store.Close();
                FUZZ_CHECK(!h.store.IsOpen());
                FUZZ_CHECK(h.store.OpenOrCreateStore(g_file));
                h.current.reset();
                break;
            }
            default:  // read every record through this handle
                for (int p = 0; p < count; ++p) {
                    const auto read = h.store.ReadRecordAt(p);
                    FUZZ_CHECK(read.has_value() && *read == model.records[p].record);
                    h.current = model.records[p].uid;
                }
                break;
        }
        FUZZ_CHECK(h.messages.Count() == shownBefore + (expectMessage ? 1 : 0));
        if (expectMessage && shownBefore < twf::RecordingMessageBox::kCapacity)
            FUZZ_CHECK(h.messages.At(shownBefore) == twf::kDatabaseErrorMessage);
        for (Handle& each : handles) CheckAgainstModel(each, model);
    }
    return 0;
}
