#pragma once
// A surface colour at the Qt edge: as a QColor, and as a style-sheet colour.

#include <QColor>
#include <QString>

#include "platform/surface.h"

namespace twf {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

inline QString CssColour(Rgb c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

}  // namespace twf
