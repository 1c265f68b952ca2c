#pragma once
// Text measured in the chart font (AR PL UMing TW) as Qt lays it out unhinted, which is how the
// printed sheet draws it: advances scale with the font size, so one measurement serves every size.

#include <QFont>

#include <string>
#include <unordered_map>

#include "platform/text_measure.h"

namespace twf {

// The chart font for printing at a size in whole units of a device (its em height): unhinted,
// without kerning, so that text drawn with it is as wide as ChartTextMeasure says.
QFont PrintFont(int pixels);

class ChartTextMeasure final : public TextMeasure {
public:
    ChartTextMeasure();
    double Advance(std::u16string_view text, double size) const override;

private:
    QFont font_;
    // Advances at the measuring size, by text: a sheet measures the same characters many times.
    mutable std::unordered_map<std::u16string, double> advances_;
};

}  // namespace twf
