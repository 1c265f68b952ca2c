#pragma once
// The drawing surface on any QPainter, for a device of any resolution: a printer, a PDF, a
// picture. The painter's own transform maps canvas pixels to the device (one unit is one canvas
// pixel); the caller sets it. Fills, frames, lines and text are drawn as vectors, so they stay
// sharp at any resolution; the bitmaps (the digit strips, the month labels, the 子斗 mark) are drawn
// as one filled square per canvas pixel of ink, merged into paths, so they enlarge as exact blocks.
// The AND copy is followed for bitmaps whose ground is white: the white leaves what lies beneath,
// every other pixel is drawn in its own colour over it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/qt/chart_font.h"
#include "platform/surface.h"

namespace twf {

class QPainterSurface final : public Surface {
public:
    using BitmapLoader = std::function<QImage(BitmapId)>;

    // `painter` must be active and stay so while the surface lives; the surface leaves its state
    // as it found it. Without a loader the bitmaps come from the program's resources.
    explicit QPainterSurface(QPainter& painter, BitmapLoader loader = {});
    // The same with text in the chart font's glyph forms `forms` (Taiwan's unless said).
    QPainterSurface(QPainter& painter, GlyphForms forms, BitmapLoader loader = {});
    ~QPainterSurface() override;
    QPainterSurface(const QPainterSurface&) = delete;
    QPainterSurface& operator=(const QPainterSurface&) = delete;

    void FillRect(Rect r, Rgb colour) override;
    void FrameRect(Rect r, Rgb colour) override;

    void SetPen(Rgb colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

    void SetTextColour(Rgb colour) override;
    void SetBackgroundMode(BackgroundMode mode) override;
    void SetBackgroundColour(Rgb colour) override;
    void DrawText(std::u16string_view text, Rect r, TextAlign align) override;

    bool CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y) override;

private:
    // The ink of a part of a bitmap: one path of merged pixel squares per colour, at (0, 0).
    using InkPaths = std::vector<std::pair<QColor, QPainterPath>>;
    const QImage* Bitmap(BitmapId id);
    const InkPaths& Ink(BitmapId id, const QImage& source, int srcX, int srcY, int w, int h);

    QPainter& painter_;
    BitmapLoader loader_;
    QFont font_;
    QColor pen_{0, 0, 0};
    QColor textColour_{0, 0, 0};
    QColor backgroundColour_{255, 255, 255};
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;  // the handheld's initial mode
    int penX_ = 0, penY_ = 0;
    std::array<std::optional<QImage>, 2> bitmaps_{};
    std::map<std::tuple<int, int, int, int, int>, InkPaths> ink_;
};

}  // namespace twf
