// A program killed while it saves its settings leaves a registry file that opens whole and holds
// either the settings saved before or the ones being saved, never a mixture.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/registry_text.h"
#include "settings/settings_model.h"
#include "settings/settings_store.h"
#include "support/moments.h"
#include "support/temp_home.h"

namespace twf {
namespace {

struct Saved {
    ChartSettings settings;
    ChartState state;
};

// Two sets that differ in every value the registry keeps.
Saved MakeSaved(int which)
{
    Saved s;
    UnpackOptions(which == 0 ? ZhongzhouDefaults : GeneralDefaults, s.settings);
    UnpackStarFlags(DefaultStarFlags, s.settings);
    if (which == 1) {
        for (std::size_t i = 0; i < s.settings.showStar.size(); i += 3) s.settings.showStar[i] = 0;
        s.settings.leapMonthRule = LeapMonthRule::NextMonth;
        s.settings.brightnessSchool = 1;
    }
    s.settings.colourMode = static_cast<int16_t>(1 - which);
    ApplySettings(s.settings);
    s.state.birthTime = which == 0 ? test::Moment(1984, 2, 4, 23, 30) : test::Moment(2001, 10, 10, 7, 5);
    s.state.gender = static_cast<int16_t>(which);
    s.state.boardMode = static_cast<int16_t>(which == 0 ? 1 : 2);
    s.state.personName.assign(which == 0 ? std::u16string_view(u"司馬相如") : std::u16string_view(u"王\"小\"明\n𠀀"));
    s.state.compoundSurname = static_cast<int16_t>(1 - which);
    s.state.recordIndex = which == 0 ? 7 : 123456;
    return s;
}

bool SameAsSaved(const Saved& loaded, const Saved& saved)
{
    const SystemTime& a = loaded.state.birthTime;
    const SystemTime& b = saved.state.birthTime;
    return PackOptions(loaded.settings) == PackOptions(saved.settings) &&
           PackStarFlags(loaded.settings) == PackStarFlags(saved.settings) &&
           loaded.settings.colourMode == saved.settings.colourMode && a.year == b.year && a.month == b.month &&
           a.day == b.day && a.hour == b.hour && a.minute == b.minute && loaded.state.gender == saved.state.gender &&
           loaded.state.boardMode == saved.state.boardMode && loaded.state.personName == saved.state.personName &&
           loaded.state.compoundSurname == saved.state.compoundSurname &&
           loaded.state.recordIndex == saved.state.recordIndex;
}

TEST(SettingsStoreKilled, KilledWhileSavingLeavesTheOldOrTheNewSettings)
{
    test::TempHome home;
    const Saved sets[2] = {MakeSaved(0), MakeSaved(1)};
    ASSERT_FALSE(SameAsSaved(sets[0], sets[1]));
    ASSERT_TRUE(SaveSettings(sets[0].settings, sets[0].state));
    const auto file = home.ConfigDir() / "tarnwickfold" / "registry.reg";

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(200, 8000);  // microseconds
    int seen[2] = {0, 0};
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1;; ++i) {
                const Saved& s = sets[i % 2];
                if (!SaveSettings(s.settings, s.state)) _exit(2);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);

        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = ParseRegistryText(text.str());
        ASSERT_TRUE(doc) << "round " << round << ": the file does not parse";
        ASSERT_EQ(doc->sections.size(), 1u);
        EXPECT_EQ(doc->sections[0].entries.size(), 12u);

        Saved loaded;
        LoadSettings(loaded.settings, loaded.state, FixedClock(test::Moment(2024, 3, 15, 10, 20)));
        const int which = SameAsSaved(loaded, sets[0]) ? 0 : SameAsSaved(loaded, sets[1]) ? 1 : -1;
        ASSERT_NE(which, -1) << "round " << round << ": neither set\n" << text.str();
        ++seen[which];
    }
    RecordProperty("old_then_new", std::to_string(seen[0]) + "/" + std::to_string(seen[1]));
}

}  // namespace
}  // namespace twf
