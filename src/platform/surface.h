#pragma once
// The drawing operations the chart painter uses, with the handheld's conventions, on the fixed
// 240×320 canvas (0, 0 at the top left):
// - rectangles include their left and top edges and exclude their right and bottom edges;
// - a frame is a 1-pixel border drawn inside its rectangle;
// - a line is drawn with the current pen and does not draw its end point;
// - text is drawn top-aligned in its rectangle, on one line, clipped to the rectangle (the bottom
//   row of the glyphs is never lost when the font is taller than the rectangle);
// - bitmaps are copied with AND (source AND destination), so their white is transparent.
// Implementations: QImage (the window and --png) and a recording surface for tests.

#include <cstdint>
#include <string_view>

namespace twf {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

struct Rect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(Rect, Rect) = default;
};

enum class TextAlign : int16_t { Left, Centre, Right };
enum class BackgroundMode : int16_t { Transparent, Opaque };

// The bitmap resources, by their resource numbers.
enum class BitmapId : int16_t { ZiDouGlyph = 169, GlyphStrip = 171 };

class Surface {
public:
    virtual ~Surface() = default;

    virtual void FillRect(Rect r, Rgb colour) = 0;
    virtual void FrameRect(Rect r, Rgb colour) = 0;

    virtual void SetPen(Rgb colour) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    virtual void SetTextColour(Rgb colour) = 0;
    virtual void SetBackgroundMode(BackgroundMode mode) = 0;
    virtual void SetBackgroundColour(Rgb colour) = 0;
    // Text in the rectangle, aligned horizontally as asked, top-aligned, clipped to it.
    virtual void DrawText(std::u16string_view text, Rect r, TextAlign align) = 0;
    // Text at (x, y): left-aligned in the rectangle (x, y)–(240, 320).
    void DrawTextAt(std::u16string_view text, int x, int y)
    {
        DrawText(text, Rect{static_cast<int16_t>(x), static_cast<int16_t>(y), 240, 320}, TextAlign::Left);
    }
    // A text the user typed (a person's name), drawn as DrawText draws it. A surface that shows the
    // program's own texts in another script passes this one on as typed.
    virtual void DrawTypedText(std::u16string_view text, Rect r, TextAlign align) { DrawText(text, r, align); }

    // Copies the w×h pixels at (srcX, srcY) of the bitmap to (x, y) with AND. Returns false, and
    // draws nothing, when the bitmap cannot be loaded.
    virtual bool CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y) = 0;
};

}  // namespace twf
