// The one entry point of the benchmark program; the benchmarks live in the other files here.
// Built with the window side, it first starts a QApplication on the offscreen platform, which the
// painter's fonts and the print preview's dialog need.

#include <benchmark/benchmark.h>

#ifdef TARNWICKFOLD_BENCH_QT
#include <QApplication>

#include <cstdlib>
#endif

int main(int argc, char** argv)
{
#ifdef TARNWICKFOLD_BENCH_QT
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
