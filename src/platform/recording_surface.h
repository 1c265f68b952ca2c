#pragma once
// A surface that paints nothing and records every call as a readable item, so tests can ask what
// was drawn, where and in which colour ("text 紫 at (164,22) in (0,0,255)"). A test tool: it keeps
// its items in a vector.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace twf {

enum class RecordedKind : int16_t {
    FillRect,             // rect, colour
    FrameRect,            // rect, colour
    SetPen,               // colour
    MoveTo,               // x, y
    LineTo,               // fromX, fromY → x, y in colour (the pen)
    SetTextColour,        // colour
    SetBackgroundMode,    // mode
    SetBackgroundColour,  // colour
    DrawText,             // text in rect with align; colour, mode and background in force
    CopyBitmap,           // bitmap, source (srcX, srcY, w, h) to rect; drawn false when it failed to load
};

struct RecordedItem {
    RecordedKind kind = RecordedKind::FillRect;
    Rect rect{};
    int16_t x = 0, y = 0;
    int16_t fromX = 0, fromY = 0;
    std::u16string text;
    Rgb colour{};
    Rgb background{};
    TextAlign align = TextAlign::Left;
    BackgroundMode mode = BackgroundMode::Transparent;
    BitmapId bitmap = BitmapId::GlyphStrip;
    int16_t srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool drawn = true;

    // The rectangle this item may have touched: for left-aligned text that runs to the edge of the
    // canvas, `charWidth` per UTF-16 unit and `lineHeight` down from its point; for a line, the box
    // of its two ends (the end point excluded); empty for state changes.
    Rect Reach(int charWidth = 13, int lineHeight = 12) const;
};

std::string Describe(const RecordedItem& item);
void PrintTo(const RecordedItem& item, std::ostream* os);

class RecordingSurface final : public Surface {
public:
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

    // Makes every copy from `bitmap` fail, as when its resource cannot be loaded.
    void FailBitmap(BitmapId bitmap, bool fail = true);

    const std::vector<RecordedItem>& Items() const { return items_; }
    void Clear() { items_.clear(); }

    // Every item of a kind, in call order.
    std::vector<const RecordedItem*> Of(RecordedKind kind) const;
    // The text items whose rectangle starts at (x, y), in call order.
    std::vector<const RecordedItem*> TextsAt(int x, int y) const;
    // The first text item with exactly this text whose rectangle starts at (x, y), or null.
    const RecordedItem* FindText(std::u16string_view text, int x, int y) const;
    // The first text item with exactly this text and rectangle, or null.
    const RecordedItem* FindText(std::u16string_view text, Rect r) const;
    // The first text item with exactly this text anywhere, or null.
    const RecordedItem* FindText(std::u16string_view text) const;
    // The first fill or frame (by kind) of exactly this rectangle, or null.
    const RecordedItem* FindRect(RecordedKind kind, Rect r) const;
    // The drawn bitmap copies from `bitmap` to (x, y), in call order.
    std::vector<const RecordedItem*> BitmapsAt(BitmapId bitmap, int x, int y) const;
    // Position of an item in the call order (for checking what is drawn over what).
    std::size_t IndexOf(const RecordedItem* item) const;

    // One line per item.
    std::string Dump() const;

private:
    RecordedItem& Add(RecordedKind kind);

    std::vector<RecordedItem> items_;
    Rgb pen_{};
    Rgb textColour_{};
    Rgb backgroundColour_{255, 255, 255};
    BackgroundMode mode_ = BackgroundMode::Opaque;
    int16_t penX_ = 0, penY_ = 0;
    bool failZiDou_ = false, failGlyphStrip_ = false;
};

}  // namespace twf
