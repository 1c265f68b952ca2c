#pragma once
// The canvas in simplified characters: a surface that converts every text the painter draws on it
// and passes it, with every other drawing operation and the user's own texts as typed, to the
// surface below. A converted text has as many characters as the traditional one, so the chart's
// layout stays as it is. Nothing is allocated.

#include "platform/surface.h"

namespace twf {

class SimplifiedSurface final : public Surface {
public:
    explicit SimplifiedSurface(Surface& target) : target_(target) {}

    void FillRect(Rect r, Rgb colour) override { target_.FillRect(r, colour); }
    void FrameRect(Rect r, Rgb colour) override { target_.FrameRect(r, colour); }
    void SetPen(Rgb colour) override { target_.SetPen(colour); }
    void MoveTo(int x, int y) override { target_.MoveTo(x, y); }
    void LineTo(int x, int y) override { target_.LineTo(x, y); }
    void SetTextColour(Rgb colour) override { target_.SetTextColour(colour); }
    void SetBackgroundMode(BackgroundMode mode) override { target_.SetBackgroundMode(mode); }
    void SetBackgroundColour(Rgb colour) override { target_.SetBackgroundColour(colour); }
    void DrawText(std::u16string_view text, Rect r, TextAlign align) override;
    void DrawTypedText(std::u16string_view text, Rect r, TextAlign align) override
    {
        target_.DrawTypedText(text, r, align);
    }
    bool CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y) override
    {
        return target_.CopyBitmapAnd(bitmap, srcX, srcY, w, h, x, y);
    }

private:
    Surface& target_;
};

}  // namespace twf
