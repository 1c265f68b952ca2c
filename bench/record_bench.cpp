// The record browser over a store of 10,000 people: opening it (the store, the counter and the
// first screen of names), unchanged and after a change, a search through every name, and
// scrolling the whole list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/message_box.h"
#include "platform/object_store_check.h"
#include "records/record_browser_rules.h"
#include "records/record_store.h"

namespace {

constexpr int kPeople = 10000;

// A store of kPeople records in a temporary data folder of its own, made once for the run and
// removed at its end; XDG_DATA_HOME points there, as for the program.
class PeopleStore {
public:
    PeopleStore()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tarnwickfold-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        folder_ = folder;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        twf::RecordingMessageBox messages;
        twf::RecordStore store(messages);
        if (!store.OpenOrCreateStore()) return;
        std::vector<twf::PersonRecord> people;
        people.reserve(kPeople - 1);
        for (int i = 1; i < kPeople; ++i) {
            twf::PersonRecord r;
            r.birthYear = static_cast<int16_t>(1901 + i % 134);
            r.birthMonth = static_cast<int16_t>(1 + i % 12);
            r.birthDay = static_cast<int16_t>(1 + i % 28);
            r.birthHour = static_cast<int16_t>(i % 24);
            r.birthMinute = static_cast<int16_t>(i % 60);
            r.gender = static_cast<int16_t>(i % 2);
            const std::string n = std::to_string(i);
            r.name = u"陳" + std::u16string(n.begin(), n.end());
            r.contact = u"香港九龍彌敦道" + std::u16string(n.begin(), n.end()) + u"號";
            r.memo = u"備註:\r\n一位常客，生於" + std::u16string(n.begin(), n.end());
            people.push_back(std::move(r));
        }
        ready_ = store.AddRecords(people) && store.Count() == kPeople;
    }
    ~PeopleStore()
    {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    bool Ready() const { return ready_; }

private:
    std::filesystem::path folder_;
    bool ready_ = false;
};

PeopleStore& People()
{
    static PeopleStore people;
    return people;
}

// Opening: the store, the record kept in the settings, the counter and the rows of the first
// screen of the list. Range 0: a store whose bytes passed the check before and have not changed
// since; range 1: the first opening after a change, which checks the whole store (SQLite's
// integrity check and every record against its checksum).
void BM_RecordBrowserOpen(benchmark::State& state)
{
    if (!People().Ready()) return state.SkipWithError("the store could not be made");
    const std::filesystem::path print = twf::store_detail::CheckedPrintPath(twf::ObjectStore::DefaultPath());
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            std::error_code ec;
            std::filesystem::remove(print, ec);
            state.ResumeTiming();
        }
        twf::RecordingMessageBox messages;
        twf::RecordStore store(messages);
        int32_t recordIndex = kPeople / 2;
        twf::RecordHandover handover;
        twf::RecordBrowserRules rules(store, messages, {}, recordIndex, handover);
        rules.Start();
        for (int row = recordIndex; row < recordIndex + 12; ++row) benchmark::DoNotOptimize(rules.RowText(row));
        benchmark::DoNotOptimize(rules.Counter());
    }
}
BENCHMARK(BM_RecordBrowserOpen)->ArgName("afterAChange")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A search from the first record that finds the last one (range 0), and one that finds none and
// goes round the whole store (range 1).
void BM_RecordSearch(benchmark::State& state)
{
    if (!People().Ready()) return state.SkipWithError("the store could not be made");
    twf::RecordingMessageBox messages;
    twf::RecordStore store(messages);
    if (!store.OpenOrCreateStore()) return state.SkipWithError("the store could not be opened");
    const std::u16string text = state.range(0) == 0 ? u"陳9999" : u"張";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.FindRecordRound(text, twf::RecordField::Name, 1));
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_RecordSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scrolling the whole list once: the text of every row, as the list asks for it, and the record
// of each screenful shown on the way.
void BM_RecordListScroll(benchmark::State& state)
{
    if (!People().Ready()) return state.SkipWithError("the store could not be made");
    twf::RecordingMessageBox messages;
    twf::RecordStore store(messages);
    int32_t recordIndex = 0;
    twf::RecordHandover handover;
    twf::RecordBrowserRules rules(store, messages, {}, recordIndex, handover);
    rules.Start();
    for (auto _ : state) {
        for (int row = 0; row < rules.RowCount(); ++row) {
            benchmark::DoNotOptimize(rules.RowText(row));
            if (row % 500 == 0) rules.SelectRow(row);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_RecordListScroll)->Unit(benchmark::kMillisecond);

}  // namespace
