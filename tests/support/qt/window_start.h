#pragma once
// Starting the real window in tests: a fixed now for the program's clock, whether the run is the
// one on a real X server, and the sample chart reached as a user would reach it.

#include <QAction>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"

namespace twf::test {

inline std::unique_ptr<Clock> Today() { return std::make_unique<FixedClock>(Moment(2026, 12, 18, 9, 30)); }

// Whether the tests run under Xvfb (TWF_TEST_SCREEN=xvfb) rather than offscreen.
inline bool OnXvfb()
{
    const char* screen = std::getenv("TWF_TEST_SCREEN");
    return screen && std::string(screen) == "xvfb";
}

// The chart of a man born 1984-02-04 23:19, through the hour step as a user would reach it.
inline void ChartTheMan(CTarnwickfoldApp& app)
{
    app.State().birthTime = Moment(1984, 2, 4, 21, 19);
    app.MainFrame()->HourStepForwardAction()->trigger();
    ASSERT_EQ(app.State().birthTime.hour, 23);
}

}  // namespace twf::test
