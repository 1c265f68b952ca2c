#include "platform/qt/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace twf {
namespace {

void DrawFocusFrame(QPainter* painter, const QRect& rect)
{
    if (!painter || rect.width() < 2 * kFocusFrameWidth || rect.height() < 2 * kFocusFrameWidth) return;
    const QColor colour = FocusColour();
    const int w = kFocusFrameWidth;
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    painter->fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter->fillRect(QRect(rect.left(), rect.top(), w, rect.height()), colour);
    painter->fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), colour);
}

}  // namespace

// Orange stands out on the program's white, pale green, pale yellow and blue alike.
QColor FocusColour() { return QColor(255, 128, 0); }

QString FocusFrameRule(const QString& selector)
{
    return QStringLiteral("%1:focus { border: %2px solid rgb(%3, %4, %5); }")
        .arg(selector)
        .arg(kFocusFrameWidth)
        .arg(FocusColour().red())
        .arg(FocusColour().green())
        .arg(FocusColour().blue());
}

FocusFrameStyle::FocusFrameStyle(const QString& baseStyle)
    : QProxyStyle(baseStyle.isEmpty() ? nullptr : QStyleFactory::create(baseStyle))
{
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    // The focused row of a list, a check box's or radio button's text, and whatever else asks for
    // a focus rectangle.
    if (element == PE_FrameFocusRect) {
        if (option) DrawFocusFrame(painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // A push button: around its whole face, whatever the base style shows of its focus.
    if (element == CE_PushButton && option && (option->state & State_HasFocus)) DrawFocusFrame(painter, option->rect);
}

void InstallFocusFrameStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (qobject_cast<FocusFrameStyle*>(QApplication::style())) return;
    QApplication::setStyle(new FocusFrameStyle(QApplication::style()->name()));
}

}  // namespace twf
