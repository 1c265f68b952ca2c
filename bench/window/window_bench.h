#pragma once
// What the window benchmarks share: the program started as its main starts it, the frame painted
// as the event loop paints it, and a store of many people.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <memory>

#include "platform/clock.h"
#include "shell/tarnwickfold_app.h"

namespace twf::bench {

// The present moment of every window benchmark.
std::unique_ptr<Clock> BenchClock();

// Handles the window system's events and every event posted so far, and those they post: the
// layout requests and then the update requests, whose handling paints what changed into the
// window and hands the frame on, as the event loop does before it waits again.
inline void PaintPendingFrames()
{
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The program at `scale` with the sample chart, its window shown and painted once.
std::unique_ptr<CTarnwickfoldApp> StartProgram(benchmark::State& state, int scale);

// A record store of `people` records in the benchmark's data folder (made once per size).
bool EnsurePeople(int people);

}  // namespace twf::bench
