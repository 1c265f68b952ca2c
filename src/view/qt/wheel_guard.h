#pragma once

class QWidget;

namespace twf {

// Lets the wheel turn `field` (a line, a drop-down, a date field inside a panel that scrolls) only
// once it has the focus; until then the wheel goes on to the panel, which scrolls, so that
// scrolling past a field changes nothing in it. The field takes the focus by click or Tab.
void TurnByWheelOnlyWithFocus(QWidget* field);

}  // namespace twf
