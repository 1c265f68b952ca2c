#pragma once
// The keyboard focus, plainly visible: a two-pixel frame in one strong colour around the focused
// button, list row or other control. FocusFrameStyle draws it for the widgets the application's
// style paints; widgets painted from a style sheet add FocusFrameRule to theirs.

#include <QColor>
#include <QProxyStyle>
#include <QString>

namespace twf {

QColor FocusColour();
inline constexpr int kFocusFrameWidth = 2;  // pixels at every factor

// The style-sheet rule that frames `selector` (for example "QPushButton") while it has the focus.
QString FocusFrameRule(const QString& selector);

class FocusFrameStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // On the style of that name (the platform's default when empty or unknown).
    explicit FocusFrameStyle(const QString& baseStyle = QString());

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes FocusFrameStyle the application's style, on the style in force; once is enough.
void InstallFocusFrameStyle();

}  // namespace twf
