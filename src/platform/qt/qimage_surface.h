#pragma once
// The drawing surface on a QImage of Format_RGB32. Coordinates are canvas pixels of the 240×320
// screen; at scale factor N every canvas pixel is an N×N block of the image, so fills, frames and
// 1-pixel lines scale as blocks, bitmaps are enlarged pixel by pixel and text uses an N × 12-pixel
// font. The image is painted from construction until the surface is destroyed.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <array>
#include <functional>
#include <optional>

#include "platform/qt/chart_font.h"
#include "platform/surface.h"

namespace twf {

class QImageSurface final : public Surface {
public:
    // Gives the bitmap of that number, or a null image when it cannot be loaded.
    using BitmapLoader = std::function<QImage(BitmapId)>;

    static constexpr int kMinScale = 1;
    static constexpr int kMaxScale = 4;

    // `image` must be Format_RGB32 and stay alive while the surface does. `scale` is clamped to
    // [1, 4]. Without a loader the bitmaps come from the program's resources.
    QImageSurface(QImage& image, int scale, BitmapLoader loader = {});
    // The same with text in the chart font's glyph forms `forms` (Taiwan's unless said).
    QImageSurface(QImage& image, int scale, GlyphForms forms, BitmapLoader loader = {});
    ~QImageSurface() override;
    QImageSurface(const QImageSurface&) = delete;
    QImageSurface& operator=(const QImageSurface&) = delete;

    int Scale() const { return scale_; }
    GlyphForms Forms() const { return forms_; }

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
    // Fills canvas pixels [left, right) × [top, bottom).
    void FillCanvas(int left, int top, int right, int bottom, const QColor& colour);
    const QImage* Bitmap(BitmapId id);

    QImage& image_;
    int scale_;
    GlyphForms forms_;
    BitmapLoader loader_;
    QPainter painter_;
    QColor pen_{0, 0, 0};
    QColor textColour_{0, 0, 0};
    QColor backgroundColour_{255, 255, 255};
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;  // the handheld's initial mode
    int penX_ = 0, penY_ = 0;
    // Bitmaps loaded during this surface's life; an empty image marks one that failed to load.
    std::array<std::optional<QImage>, 2> bitmaps_{};
};

}  // namespace twf
