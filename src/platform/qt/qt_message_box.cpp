#include "platform/qt/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "platform/qt/box_scale.h"
#include "platform/qt/modal_run.h"

namespace twf {

void QtMessageBox::Show(std::u16string_view text)
{
    QMessageBox box(parent_.data());
    box.setWindowTitle(QStringLiteral("紫微斗數"));
    box.setIcon(QMessageBox::NoIcon);
    box.setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    QPushButton* ok = box.addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ScaleMessageBox(box, scale_);
    RunModal(box);
}

}  // namespace twf
