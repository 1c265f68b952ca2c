#include "view/reading_display_list.h"

#include "model/simplified_text.h"

namespace twf {

void ReadingDisplayList::Clear() noexcept
{
    boxCount_ = lineCount_ = textCount_ = unitCount_ = 0;
    width = height = 0;
    overflowed = false;
    script = DisplayScript::Traditional;
}

void ReadingDisplayList::ShowIn(DisplayScript shown) noexcept
{
    if (shown != DisplayScript::Simplified || script == DisplayScript::Simplified) return;
    for (std::size_t i = 0; i < textCount_; ++i) {
        const ReadingText& run = texts_[i];
        if (run.typed) continue;
        const std::span<char16_t> units{units_.data() + run.first, run.length};
        SimplifyText({units.data(), units.size()}, units);
    }
    script = DisplayScript::Simplified;
}

bool ReadingDisplayList::Add(const ReadingBox& box) noexcept
{
    if (boxCount_ >= kMaxBoxes) return !(overflowed = true);
    boxes_[boxCount_++] = box;
    return true;
}

bool ReadingDisplayList::Add(const ReadingLine& line) noexcept
{
    if (lineCount_ >= kMaxLines) return !(overflowed = true);
    lines_[lineCount_++] = line;
    return true;
}

bool ReadingDisplayList::Add(ReadingText run, std::u16string_view text) noexcept
{
    if (textCount_ >= kMaxTexts || text.size() > kMaxUnits - unitCount_) return !(overflowed = true);
    run.first = static_cast<uint16_t>(unitCount_);
    run.length = static_cast<uint16_t>(text.size());
    for (char16_t c : text) units_[unitCount_++] = c;
    texts_[textCount_++] = run;
    return true;
}

}  // namespace twf
