#include "shell/close_button.h"

#include "model/palette.h"
#include "platform/qt/focus_style.h"
#include "platform/qt/qt_colour.h"

namespace twf {

QPushButton* AddCloseButton(QDialog* dialog, const QString& objectName, QRect geometry, const QFont& font)
{
    auto* close = new QPushButton(QStringLiteral("關閉"), dialog);
    close->setObjectName(objectName);
    close->setGeometry(geometry);
    close->setFont(font);
    close->setDefault(true);
    close->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background-color: %2; border: 1px solid %1; padding: 0px; }"
                       "QPushButton:pressed { color: %2; background-color: %1; }")
            .arg(CssColour(Palette::black), CssColour(Palette::paleGreen)) +
        FocusFrameRule(QStringLiteral("QPushButton")));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return close;
}

}  // namespace twf
