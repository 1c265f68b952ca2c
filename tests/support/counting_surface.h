#pragma once
// A drawing surface that takes every call and keeps only counts, so it allocates nothing itself:
// for measuring what the painter allocates.

#include "platform/surface.h"

namespace twf::test {

class CountingSurface final : public Surface {
public:
    void FillRect(Rect, Rgb) override { ++calls; }
    void FrameRect(Rect, Rgb) override { ++calls; }
    void SetPen(Rgb) override { ++calls; }
    void MoveTo(int, int) override { ++calls; }
    void LineTo(int, int) override { ++calls; }
    void SetTextColour(Rgb) override { ++calls; }
    void SetBackgroundMode(BackgroundMode) override { ++calls; }
    void SetBackgroundColour(Rgb) override { ++calls; }
    void DrawText(std::u16string_view text, Rect, TextAlign) override
    {
        ++calls;
        texts += static_cast<long>(text.size());
    }
    bool CopyBitmapAnd(BitmapId, int, int, int, int, int, int) override { return ++calls > 0; }

    long calls = 0;
    long texts = 0;  // UTF-16 units drawn
};

}  // namespace twf::test
