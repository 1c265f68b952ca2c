// The one entry point of the benchmark program; the benchmarks live in the other files here.
// Built with the window side, it first starts a QGuiApplication on the offscreen platform, which
// the painter's fonts need.

#include <benchmark/benchmark.h>

#ifdef TARNWICKFOLD_BENCH_QT
#include <QGuiApplication>

#include <cstdlib>
#endif

int main(int argc, char** argv)
{
#ifdef TARNWICKFOLD_BENCH_QT
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
