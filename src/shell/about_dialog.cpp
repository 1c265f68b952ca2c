#include "shell/about_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "model/palette.h"
#include "model/qt/shown_text.h"
#include "platform/qt/bitmaps.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_colour.h"
#include "shell/close_button.h"

namespace twf {
namespace {

QLabel* Static(QWidget* parent, int id, const QString& text, QRect rect, const QColor& colour, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("static%1").arg(id));
    label->setGeometry(rect);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* parent, int scale) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("關於 Quorvalenti 紫微斗數"));
    setFixedSize(DluRect(0, 0, 123, 101, scale).size());
    setModal(true);
    const QFont font = ShownChartFont(scale);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon128"));
    icon->setGeometry(DluRect(17, 14, 20, 20, scale));
    const QImage image = LoadProgramIcon();
    if (!image.isNull())
        icon->setPixmap(
            QPixmap::fromImage(image.scaled(image.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation)));

    Static(this, 1064, QStringLiteral("紫微斗數"), DluRect(46, 15, 50, 8, scale), ToQColor(Palette::blue), font);
    QLabel* edition = Static(this, 1065, QStringLiteral("專業版 2.0"), DluRect(10, 30, 102, 8, scale),
                             ToQColor(Palette::magenta), font);
    edition->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    AddCloseButton(this, QStringLiteral("buttonClose"), DluRect(49, 84, 24, 12, scale), font);
}

// The handheld's box carries its OK in the caption; here Enter does what that OK did.
void CAboutDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace twf
