#pragma once
// How wide a text is in the program's chart font, for layouts made without a window (the printed
// sheet): the advance of one line at a font size, in the size's own unit. The Qt implementation
// measures the chart font; tests give fixed widths.

#include <string_view>

namespace twf {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of `text` on one line at font size `size` (the em height), in the unit of `size`.
    virtual double Advance(std::u16string_view text, double size) const = 0;
};

}  // namespace twf
