#include "view/display_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace twf {
namespace {

constexpr int kCanvasWidth = 240;
constexpr int kCanvasHeight = 320;
// Ratios such as 1.25 or 1.5 multiply to values a rounding error away from whole numbers.
constexpr double kSlack = 1e-9;

int CeilLogical(int devicePixels, double ratio)
{
    return static_cast<int>(std::ceil(devicePixels / UsableDevicePixelRatio(ratio) - kSlack));
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int ClampDisplayScale(int scale) { return std::clamp(scale, kMinDisplayScale, kMaxDisplayScale); }

double UsableDevicePixelRatio(double devicePixelRatio)
{
    return devicePixelRatio >= 1.0 ? devicePixelRatio : 1.0;  // NaN compares false
}

PixelSize ViewSizeAt(int scale, double devicePixelRatio)
{
    scale = ClampDisplayScale(scale);
    return {CeilLogical(kCanvasWidth * scale, devicePixelRatio), CeilLogical(kCanvasHeight * scale, devicePixelRatio)};
}

int ToolImageSizeAt(int scale, double devicePixelRatio, int canvasSide)
{
    return CeilLogical(canvasSide * ClampDisplayScale(scale), devicePixelRatio);
}

PixelSize WindowSizeAt(int scale, double devicePixelRatio, const FrameChrome& chrome)
{
    const PixelSize view = ViewSizeAt(scale, devicePixelRatio);
    scale = ClampDisplayScale(scale);
    const int bars = chrome.barTextHeight[static_cast<std::size_t>(scale - kMinDisplayScale)];
    return {view.width + chrome.width,
            view.height + chrome.height + ToolImageSizeAt(scale, devicePixelRatio, chrome.toolImageSide) + bars};
}

int FitDisplayScale(PixelSize available, double devicePixelRatio, const FrameChrome& chrome)
{
    for (int scale = kMaxDisplayScale; scale > kMinDisplayScale; --scale) {
        const PixelSize window = WindowSizeAt(scale, devicePixelRatio, chrome);
        if (window.width <= available.width && window.height <= available.height) return scale;
    }
    return kMinDisplayScale;
}

int StartDisplayScale(std::optional<int> saved, int fitting)
{
    fitting = ClampDisplayScale(fitting);
    if (!saved || *saved < kMinDisplayScale || *saved > kMaxDisplayScale) return fitting;
    return std::min(*saved, fitting);
}

int SteppedDisplayScale(int scale, int step) { return ClampDisplayScale(ClampDisplayScale(scale) + step); }

PixelPoint CanvasPointAt(double x, double y, int scale, double devicePixelRatio)
{
    scale = ClampDisplayScale(scale);
    const double ratio = UsableDevicePixelRatio(devicePixelRatio);
    const int deviceX = static_cast<int>(std::floor(x * ratio + kSlack));
    const int deviceY = static_cast<int>(std::floor(y * ratio + kSlack));
    return {FloorDiv(deviceX, scale), FloorDiv(deviceY, scale)};
}

int WidgetScaleAt(int scale, double devicePixelRatio)
{
    const long rounded = std::lround(ClampDisplayScale(scale) / UsableDevicePixelRatio(devicePixelRatio));
    return std::max(1, static_cast<int>(rounded));
}

PixelPoint PlaceWindow(std::optional<PixelPoint> saved, PixelSize size, std::span<const PixelRect> screens,
                       PixelRect fallback)
{
    if (saved) {
        const int stripWidth = std::min(kVisibleStripWidth, size.width);
        const int stripHeight = std::min(kVisibleStripHeight, size.height);
        for (const PixelRect& screen : screens) {
            const int left = std::max(saved->x, screen.left);
            const int right = std::min(saved->x + size.width, screen.left + screen.width);
            const bool topOnScreen = saved->y >= screen.top && saved->y + stripHeight <= screen.top + screen.height;
            if (topOnScreen && right - left >= stripWidth) return *saved;
        }
    }
    return {fallback.left + std::max(0, (fallback.width - size.width) / 2),
            fallback.top + std::max(0, (fallback.height - size.height) / 2)};
}

PixelPoint KeepWindowOn(PixelPoint at, PixelSize size, PixelRect area)
{
    // Along each axis: back onto the area by as little as it takes, the top left first.
    const auto keep = [](int from, int length, int start, int extent) {
        return std::max(start, std::min(from, start + extent - length));
    };
    return {keep(at.x, size.width, area.left, area.width), keep(at.y, size.height, area.top, area.height)};
}

}  // namespace twf
