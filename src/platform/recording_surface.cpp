#include "platform/recording_surface.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "platform/utf8.h"

namespace twf {

namespace {

int16_t I16(int v) { return static_cast<int16_t>(v); }

// By RecordedKind.
constexpr const char* kKindNames[] = {
    "fill", "frame", "pen", "move", "line", "text colour", "background mode", "background colour", "text", "bitmap"};

const char* KindName(RecordedKind kind) { return kKindNames[static_cast<int>(kind)]; }

void PutColour(std::ostream& os, Rgb c) { os << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')'; }

void PutRect(std::ostream& os, Rect r)
{
    os << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
}

}  // namespace

Rect RecordedItem::Reach(int charWidth, int lineHeight) const
{
    switch (kind) {
        case RecordedKind::FillRect:
        case RecordedKind::FrameRect:
        case RecordedKind::CopyBitmap:
            return rect;
        case RecordedKind::LineTo:
            return Rect{I16(std::min(fromX, x)), I16(std::min(fromY, y)), I16(std::max(fromX, x) + 1),
                        I16(std::max(fromY, y) + 1)};
        case RecordedKind::DrawText: {
            const int width = std::min<int>(rect.right - rect.left, charWidth * static_cast<int>(text.size()));
            const int bottom = std::min<int>(rect.bottom, rect.top + lineHeight);
            int left = rect.left;
            if (align == TextAlign::Right) left = rect.right - width;
            if (align == TextAlign::Centre) left = rect.left + (rect.right - rect.left - width) / 2;
            return Rect{I16(left), rect.top, I16(left + width), I16(bottom)};
        }
        default:
            return Rect{};
    }
}

std::string Describe(const RecordedItem& item)
{
    std::ostringstream os;
    os << KindName(item.kind);
    switch (item.kind) {
        case RecordedKind::FillRect:
        case RecordedKind::FrameRect:
            os << ' ';
            PutRect(os, item.rect);
            os << " in ";
            PutColour(os, item.colour);
            break;
        case RecordedKind::SetPen:
        case RecordedKind::SetTextColour:
        case RecordedKind::SetBackgroundColour:
            os << ' ';
            PutColour(os, item.colour);
            break;
        case RecordedKind::MoveTo:
            os << " to (" << item.x << ',' << item.y << ')';
            break;
        case RecordedKind::LineTo:
            os << " (" << item.fromX << ',' << item.fromY << ")-(" << item.x << ',' << item.y << ") in ";
            PutColour(os, item.colour);
            break;
        case RecordedKind::SetBackgroundMode:
            os << (item.mode == BackgroundMode::Opaque ? " opaque" : " transparent");
            break;
        case RecordedKind::DrawText:
            os << ' ' << ToUtf8(item.text) << " at (" << item.rect.left << ',' << item.rect.top << ')';
            if (item.rect.right != 240 || item.rect.bottom != 320 || item.align != TextAlign::Left) {
                os << (item.align == TextAlign::Left    ? " left"
                       : item.align == TextAlign::Right ? " right"
                                                        : " centred");
                os << " in ";
                PutRect(os, item.rect);
            }
            os << " in ";
            PutColour(os, item.colour);
            if (item.mode == BackgroundMode::Opaque) {
                os << " on ";
                PutColour(os, item.background);
            }
            break;
        case RecordedKind::CopyBitmap:
            os << ' ' << static_cast<int>(item.bitmap) << " [" << item.srcX << ',' << item.srcY << ' ' << item.srcW
               << 'x' << item.srcH << "] at (" << item.rect.left << ',' << item.rect.top << ')';
            if (!item.drawn) os << " (not loaded)";
            break;
    }
    return os.str();
}

void PrintTo(const RecordedItem& item, std::ostream* os) { *os << Describe(item); }

RecordedItem& RecordingSurface::Add(RecordedKind kind)
{
    RecordedItem& item = items_.emplace_back();
    item.kind = kind;
    return item;
}

void RecordingSurface::FillRect(Rect r, Rgb colour)
{
    RecordedItem& item = Add(RecordedKind::FillRect);
    item.rect = r;
    item.colour = colour;
}

void RecordingSurface::FrameRect(Rect r, Rgb colour)
{
    RecordedItem& item = Add(RecordedKind::FrameRect);
    item.rect = r;
    item.colour = colour;
}

void RecordingSurface::SetPen(Rgb colour)
{
    pen_ = colour;
    Add(RecordedKind::SetPen).colour = colour;
}

void RecordingSurface::MoveTo(int x, int y)
{
    penX_ = I16(x);
    penY_ = I16(y);
    RecordedItem& item = Add(RecordedKind::MoveTo);
    item.x = penX_;
    item.y = penY_;
}

void RecordingSurface::LineTo(int x, int y)
{
    RecordedItem& item = Add(RecordedKind::LineTo);
    item.fromX = penX_;
    item.fromY = penY_;
    item.x = I16(x);
    item.y = I16(y);
    item.colour = pen_;
    penX_ = item.x;
    penY_ = item.y;
}

void RecordingSurface::SetTextColour(Rgb colour)
{
    textColour_ = colour;
    Add(RecordedKind::SetTextColour).colour = colour;
}

void RecordingSurface::SetBackgroundMode(BackgroundMode mode)
{
    mode_ = mode;
    Add(RecordedKind::SetBackgroundMode).mode = mode;
}

void RecordingSurface::SetBackgroundColour(Rgb colour)
{
    backgroundColour_ = colour;
    Add(RecordedKind::SetBackgroundColour).colour = colour;
}

void RecordingSurface::DrawText(std::u16string_view text, Rect r, TextAlign align)
{
    RecordedItem& item = Add(RecordedKind::DrawText);
    item.text.assign(text);
    item.rect = r;
    item.align = align;
    item.colour = textColour_;
    item.background = backgroundColour_;
    item.mode = mode_;
}

bool RecordingSurface::CopyBitmapAnd(BitmapId bitmap, int srcX, int srcY, int w, int h, int x, int y)
{
    const bool fails = bitmap == BitmapId::ZiDouGlyph ? failZiDou_ : failGlyphStrip_;
    RecordedItem& item = Add(RecordedKind::CopyBitmap);
    item.bitmap = bitmap;
    item.srcX = I16(srcX);
    item.srcY = I16(srcY);
    item.srcW = I16(w);
    item.srcH = I16(h);
    item.rect = Rect{I16(x), I16(y), I16(x + w), I16(y + h)};
    item.drawn = !fails;
    return !fails;
}

void RecordingSurface::FailBitmap(BitmapId bitmap, bool fail)
{
    (bitmap == BitmapId::ZiDouGlyph ? failZiDou_ : failGlyphStrip_) = fail;
}

std::vector<const RecordedItem*> RecordingSurface::Of(RecordedKind kind) const
{
    std::vector<const RecordedItem*> out;
    for (const RecordedItem& item : items_)
        if (item.kind == kind) out.push_back(&item);
    return out;
}

std::vector<const RecordedItem*> RecordingSurface::TextsAt(int x, int y) const
{
    std::vector<const RecordedItem*> out;
    for (const RecordedItem& item : items_)
        if (item.kind == RecordedKind::DrawText && item.rect.left == x && item.rect.top == y) out.push_back(&item);
    return out;
}

const RecordedItem* RecordingSurface::FindText(std::u16string_view text, int x, int y) const
{
    for (const RecordedItem& item : items_)
        if (item.kind == RecordedKind::DrawText && item.text == text && item.rect.left == x && item.rect.top == y)
            return &item;
    return nullptr;
}

const RecordedItem* RecordingSurface::FindText(std::u16string_view text, Rect r) const
{
    for (const RecordedItem& item : items_)
        if (item.kind == RecordedKind::DrawText && item.text == text && item.rect == r) return &item;
    return nullptr;
}

const RecordedItem* RecordingSurface::FindText(std::u16string_view text) const
{
    for (const RecordedItem& item : items_)
        if (item.kind == RecordedKind::DrawText && item.text == text) return &item;
    return nullptr;
}

const RecordedItem* RecordingSurface::FindRect(RecordedKind kind, Rect r) const
{
    for (const RecordedItem& item : items_)
        if (item.kind == kind && item.rect == r) return &item;
    return nullptr;
}

std::vector<const RecordedItem*> RecordingSurface::BitmapsAt(BitmapId bitmap, int x, int y) const
{
    std::vector<const RecordedItem*> out;
    for (const RecordedItem& item : items_)
        if (item.kind == RecordedKind::CopyBitmap && item.drawn && item.bitmap == bitmap && item.rect.left == x &&
            item.rect.top == y)
            out.push_back(&item);
    return out;
}

std::size_t RecordingSurface::IndexOf(const RecordedItem* item) const
{
    return static_cast<std::size_t>(item - items_.data());
}

std::string RecordingSurface::Dump() const
{
    std::string out;
    for (const RecordedItem& item : items_) {
        out += Describe(item);
        out += '\n';
    }
    return out;
}

}  // namespace twf
