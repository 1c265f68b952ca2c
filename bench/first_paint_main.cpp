// tarnwickfold-first-paint: how long the window program takes from the start of its process to
// its first painted chart, and how much memory it holds by then.
//
//   tarnwickfold-first-paint [RUNS]
//
// Starts itself RUNS times (default 10) as a child that builds the program exactly as its main
// does (QApplication, CTarnwickfoldApp, InitInstance), waits for the chart view's first paint
// event to finish and quits. The child's time is counted from just before it is started, so the
// loading of the program and its libraries is included; its peak resident memory comes from the
// kernel's account of the finished child. The children use a temporary XDG_CONFIG_HOME and
// XDG_DATA_HOME, so the user's registry is never read or written. Without a display set, the
// offscreen platform is used.

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/tarnwickfold_app.h"
#include "view/qt/chart_view.h"

namespace {

constexpr const char* kStartVariable = "TARNWICKFOLD_FIRST_PAINT_START_NS";

long long MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Quits the event loop once the first paint of the watched widget has been handled.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(long long startNs) : startNs_(startNs) {}
    long long elapsedNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && elapsedNs < 0 && !queued_) {
            queued_ = true;
            // Runs after the paint event (and its flush) is done.
            QTimer::singleShot(0, this, [this] {
                elapsedNs = MonotonicNs() - startNs_;
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long startNs_;
    bool queued_ = false;
};

int RunChild(int argc, char** argv, long long startNs)
{
    QApplication app(argc, argv);
    twf::CTarnwickfoldApp program;
    FirstPaintWatch watch(startNs);
    // The view exists only after InitInstance, which also shows the frame; the first paint comes
    // from the event loop afterwards.
    if (!program.InitInstance() || program.View() == nullptr) return 3;
    program.View()->installEventFilter(&watch);
    QTimer::singleShot(10000, &app, [] { QApplication::exit(4); });
    const int status = QApplication::exec();
    program.ExitInstance();
    if (status != 0 || watch.elapsedNs < 0) return status == 0 ? 5 : status;
    std::printf("%.3f\n", static_cast<double>(watch.elapsedNs) / 1e6);
    return 0;
}

struct Run {
    double firstPaintMs;
    long peakKb;
};

bool RunOnce(const char* self, const std::filesystem::path& home, Run& run)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const std::string start = std::to_string(MonotonicNs());
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv(kStartVariable, start.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        execl(self, self, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char text[64] = {};
    std::size_t length = 0;
    for (ssize_t n; length + 1 < sizeof text && (n = read(pipeFds[0], text + length, sizeof text - 1 - length)) > 0;)
        length += static_cast<std::size_t>(n);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tarnwickfold-first-paint: the child ended with status %d\n", status);
        return false;
    }
    run.firstPaintMs = std::atof(text);
    run.peakKb = usage.ru_maxrss;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const char* start = std::getenv(kStartVariable)) return RunChild(argc, argv, std::atoll(start));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char pattern[] = "/tmp/tarnwickfold-first-paint-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::filesystem::path home = pattern;
    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        Run run{};
        if (!RunOnce("/proc/self/exe", home, run)) break;
        std::printf("run %d: first paint %.1f ms, peak resident %.1f MB\n", i + 1, run.firstPaintMs,
                    static_cast<double>(run.peakKb) / 1024.0);
        results.push_back(run);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (results.size() != static_cast<std::size_t>(runs)) return 1;
    std::sort(results.begin(), results.end(),
              [](const Run& a, const Run& b) { return a.firstPaintMs < b.firstPaintMs; });
    const Run& median = results[results.size() / 2];
    long peak = 0;
    for (const Run& r : results) peak = std::max(peak, r.peakKb);
    std::printf("median first paint %.1f ms (fastest %.1f, slowest %.1f); largest peak resident %.1f MB\n",
                median.firstPaintMs, results.front().firstPaintMs, results.back().firstPaintMs,
                static_cast<double>(peak) / 1024.0);
    return 0;
}
