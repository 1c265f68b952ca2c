#pragma once
// A chart as the program starts it, for tests of what the view draws: a temporary home, a fixed
// now, and a first update that loads the built-in settings and fills the calendar's day numbers.

#include <cstddef>

#include <gtest/gtest.h>

#include "engine/recompute.h"
#include "model/chart_settings.h"
#include "model/chart_state.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/chart_geometry.h"
#include "view/qt/chart_view.h"
#include "view/tap_handler.h"

namespace twf::test {

class StartedChart : public ::testing::Test {
protected:
    TempHome home;
    FixedClock clock{Moment(2026, 12, 18, 9, 30)};
    RecordingMessageBox messages;
    ChartState state{};
    ChartSettings settings{};

    void SetUp() override
    {
        CTarnwickfoldView view(state, settings, clock, messages);
        view.OnInitialUpdate();
    }

    // Casts the chart of 1984-02-04 23:30.
    void CastSample() { ASSERT_TRUE(Recompute(state, settings, clock, messages, Moment(1984, 2, 4, 23, 30))); }

    // Taps the canvas at (dx, dy) from the top left of a palace's cell.
    static void Tap(ChartState& s, int palace, int dx, int dy)
    {
        const Point o = cellOrigin[static_cast<std::size_t>(palace)];
        HandleTap(s, o.x + dx, o.y + dy);
    }
};

}  // namespace twf::test
