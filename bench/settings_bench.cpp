// Loading the settings from a registry file that holds many values besides the program's own
// (other programs' values, or a file grown by hand): the time grows with the size of the file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/clock.h"
#include "platform/registry_text.h"
#include "settings/settings_store.h"

namespace {

// A registry file of `values` values in a temporary configuration folder of its own, which
// XDG_CONFIG_HOME points at while it lives.
class ManyValues {
public:
    explicit ManyValues(int values)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tarnwickfold-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        folder_ = folder;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        const std::filesystem::path file = folder_ / "tarnwickfold" / "registry.reg";
        std::filesystem::create_directories(file.parent_path());
        std::string text = std::string(twf::kRegistryHeader) + "\n\n[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n";
        text += "\"ZYear\"=dword:000007c0\n\"ZName\"=\"王小明\"\n";
        for (int i = 0; i < values; ++i)
            text += "\"Other" + std::to_string(i) + "\"=\"value " + std::to_string(i) + "\"\n";
        std::ofstream(file, std::ios::binary) << text;
        ready_ = true;
    }
    ~ManyValues()
    {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    bool Ready() const { return ready_; }

private:
    std::filesystem::path folder_;
    bool ready_ = false;
};

void BM_LoadSettingsAmongManyValues(benchmark::State& state)
{
    const ManyValues file(static_cast<int>(state.range(0)));
    if (!file.Ready()) return state.SkipWithError("the file could not be made");
    const twf::FixedClock clock(twf::SystemTime{2024, 3, 5, 15, 10, 20, 0, 0});
    for (auto _ : state) {
        twf::ChartSettings settings;
        twf::ChartState chart;
        benchmark::DoNotOptimize(twf::LoadSettings(settings, chart, clock));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSettingsAmongManyValues)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
