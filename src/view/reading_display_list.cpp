#include "view/reading_display_list.h"

namespace twf {

void ReadingDisplayList::Clear() noexcept
{
    boxCount_ = lineCount_ = textCount_ = unitCount_ = 0;
    width = height = 0;
    overflowed = false;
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
