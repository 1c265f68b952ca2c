#pragma once
// How big the 240×320 chart is shown on a desktop screen, and where the window goes.
//
// The chart is painted at an integer scale factor: every canvas pixel becomes a scale × scale
// block of device pixels. On a screen whose device pixel ratio is d, widgets are laid out in
// logical pixels of d device pixels each, so the view is scale / d logical pixels per canvas pixel
// and the painted image is shown 1:1 in device pixels. All sizes here are logical pixels unless
// they say otherwise.

#include <array>
#include <optional>
#include <span>

namespace twf {

inline constexpr int kMinDisplayScale = 1;
inline constexpr int kMaxDisplayScale = 4;

struct PixelSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// What the frame adds around the chart view: window decorations and the bars' margins (a fixed
// part), the tool bar, whose images of `toolImageSide` canvas pixels grow with the scale, and the
// text lines of the menu bar and the status bar, `barTextHeight` logical pixels at scale 1 to 4.
struct FrameChrome {
    int width = 0;
    int height = 0;
    int toolImageSide = 16;
    std::array<int, 4> barTextHeight{};
};

int ClampDisplayScale(int scale);  // [1, 4]

// A device pixel ratio as the rules use it: at least 1 (a ratio below 1 or not a number is 1).
double UsableDevicePixelRatio(double devicePixelRatio);

// The view's logical size: 240 × scale and 320 × scale device pixels, rounded up.
PixelSize ViewSizeAt(int scale, double devicePixelRatio);

// The side of a tool image in logical pixels at that scale, rounded up.
int ToolImageSizeAt(int scale, double devicePixelRatio, int canvasSide = 16);

// The frame's outer size with the view at that scale.
PixelSize WindowSizeAt(int scale, double devicePixelRatio, const FrameChrome& chrome);

// The largest scale in [1, 4] whose window fits in `available`; 1 when none does.
int FitDisplayScale(PixelSize available, double devicePixelRatio, const FrameChrome& chrome);

// The scale to open at: the saved one (none, or out of [1, 4], counts as none) as long as it fits,
// else the largest that fits.
int StartDisplayScale(std::optional<int> saved, int fitting);

// One step up (+1) or down (−1), kept in [1, 4].
int SteppedDisplayScale(int scale, int step);

// The canvas pixel under a logical position in the view (positions may be fractional).
PixelPoint CanvasPointAt(double x, double y, int scale, double devicePixelRatio);

// The factor for things laid out in logical pixels (form buttons, dialogs): the scale in logical
// pixels, rounded to the nearest whole factor, at least 1.
int WidgetScaleAt(int scale, double devicePixelRatio);

// Where a window of `size` opens: at `saved` when the strip along its top (its title bar), at
// least kVisibleStrip pixels of it, lies on one of the screens' available areas; else centred in
// `fallback` (its top left kept on it when the window is larger).
inline constexpr int kVisibleStripWidth = 64;
inline constexpr int kVisibleStripHeight = 16;
PixelPoint PlaceWindow(std::optional<PixelPoint> saved, PixelSize size, std::span<const PixelRect> screens,
                       PixelRect fallback);

// Where a window of `size` at `at` goes so that all of it lies on `area` (its screen's available
// area): moved by as little as it takes; a window larger than the area keeps its top left on it.
PixelPoint KeepWindowOn(PixelPoint at, PixelSize size, PixelRect area);

}  // namespace twf
