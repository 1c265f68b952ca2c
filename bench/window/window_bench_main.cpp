// tarnwickfold-window-bench: the window program's own work measured as a user meets it, from the
// input to the painted frame, under the offscreen platform on a 3840 × 2160 screen (so that the
// chart and the analysis panel fit beside each other at every factor). It takes Google
// Benchmark's flags. The registry, the profile and the record store live in a temporary folder
// that is removed at the end; the user's files are never read.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TWF_BENCH_SCREEN, 0);
    std::string home = (std::filesystem::temp_directory_path() / "tarnwickfold-window-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) return 1;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    int status = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}
