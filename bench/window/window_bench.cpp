#include "window_bench.h"

#include <QAction>

#include <string>
#include <vector>

#include "platform/message_box.h"
#include "records/record_store.h"
#include "shell/main_frame.h"
#include "view/qt/chart_view.h"

namespace twf::bench {

std::unique_ptr<Clock> BenchClock()
{
    SystemTime now{};
    now.year = 2026;
    now.month = 12;
    now.day = 18;
    now.hour = 9;
    now.minute = 30;
    return std::make_unique<FixedClock>(now);
}

std::unique_ptr<CTarnwickfoldApp> StartProgram(benchmark::State& state, int scale)
{
    auto app = std::make_unique<CTarnwickfoldApp>(BenchClock(), scale);
    if (!app->InitInstance()) {
        state.SkipWithError("the window could not be made");
        return nullptr;
    }
    // A man born 1984-02-04 23:19, reached through the hour step.
    app->State().birthTime.year = 1984;
    app->State().birthTime.month = 2;
    app->State().birthTime.day = 4;
    app->State().birthTime.hour = 21;
    app->State().birthTime.minute = 19;
    app->MainFrame()->HourStepForwardAction()->trigger();
    PaintPendingFrames();
    return app;
}

bool EnsurePeople(int people)
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    if (!store.OpenOrCreateStore()) return false;
    if (store.Count() >= people) return true;
    std::vector<PersonRecord> added;
    for (int i = store.Count(); i < people; ++i) {
        PersonRecord r;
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
        added.push_back(std::move(r));
    }
    return store.AddRecords(added) && store.Count() == people;
}

}  // namespace twf::bench
