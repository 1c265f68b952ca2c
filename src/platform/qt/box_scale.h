#pragma once
// The window's message boxes and small dialogs at its factor: at factor N the text is N times the
// usual size, the icon, margins and gaps N times as large, and a box's text keeps to one line as
// long as it reasonably can, as the window's dialogs and bars grow with the factor.

#include <QFont>

class QLayout;
class QMessageBox;

namespace twf {

// The usual font of boxes and bars at a widget factor: its pixel size times the factor (at 1 the
// font as it is).
QFont ScaledWidgetFont(int widgetScale);

// The margins and gaps of a layout, as the style gives them at factor 1, times the factor.
void ScaleLayoutGaps(QLayout* layout, int widgetScale);

// Gives a box, before it is shown, the font, icon and least text width of `widgetScale` [1, 4].
void ScaleMessageBox(QMessageBox& box, int widgetScale);

}  // namespace twf
