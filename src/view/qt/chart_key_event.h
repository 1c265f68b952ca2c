#pragma once
// The keys that move over the chart and step through its periods, as either face of the chart
// reads them from a key press: the arrows, Enter (either key) and Backspace, without modifiers
// (Alt with an arrow is the hour step).

#include <QKeyEvent>

#include <optional>

#include "view/chart_keys.h"

namespace twf {

inline std::optional<ChartKey> ChartKeyOf(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (event.key()) {
        case Qt::Key_Left:
            return ChartKey::Left;
        case Qt::Key_Right:
            return ChartKey::Right;
        case Qt::Key_Up:
            return ChartKey::Up;
        case Qt::Key_Down:
            return ChartKey::Down;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ChartKey::Enter;
        case Qt::Key_Backspace:
            return ChartKey::Back;
        default:
            return std::nullopt;
    }
}

}  // namespace twf
