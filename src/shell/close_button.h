#pragma once
// The 關閉 button of the about and help boxes: the default button, black on pale green, inverted
// while pressed, and closing its dialog as accepted.

#include <QDialog>
#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace twf {

QPushButton* AddCloseButton(QDialog* dialog, const QString& objectName, QRect geometry, const QFont& font);

}  // namespace twf
