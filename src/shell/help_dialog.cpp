#include "shell/help_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "model/palette.h"
#include "platform/qt/bitmaps.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_colour.h"
#include "shell/close_button.h"

namespace twf {
namespace {

const QColor kGround = ToQColor(Palette::paper);

// The window's commands beyond the handheld's, below the picture, in dialog units.
constexpr int kWindowTextTop = 124;
constexpr int kWindowTextHeight = 30;

const QString kWindowText = QStringLiteral(
    "放大 Ctrl++　縮小 Ctrl+−\n"
    "1×～4× Ctrl+1～Ctrl+4\n"
    "另存圖片 Ctrl+S　複製圖片 Ctrl+C\n"
    "前一時辰 Alt+←　後一時辰 Alt+→");

}  // namespace

CHelpDialog::CHelpDialog(QWidget* parent, int scale) : QDialog(parent), scale_(scale)
{
    setWindowTitle(QStringLiteral("說明"));
    setFixedSize(DluRect(0, 0, 125, 137 + kWindowTextHeight, scale).size());
    setModal(true);
    const QFont font = ChartFont(scale);

    auto* text = new QLabel(QStringLiteral("紀錄：由數據庫存取日期時間\n設定：修改系統設定\n"
                                           "現在：輸入現在的日期時間\n輸入：輸入指定的日期時間"),
                            this);
    text->setObjectName(QStringLiteral("static1142"));
    text->setGeometry(DluRect(4, 1, 119, 33, scale));
    text->setFont(font);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ToQColor(Palette::blue));
    palette.setColor(QPalette::Window, kGround);
    text->setPalette(palette);
    text->setAutoFillBackground(true);

    // The picture control takes the size of its bitmap.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("static1143"));
    const QRect place = DluRect(0, 34, 125, 89, scale);
    const QImage bitmap = LoadBitmapResource(kHelpBitmap);
    if (bitmap.isNull()) {
        picture->setGeometry(place);
    } else {
        const QImage shown = bitmap.scaled(bitmap.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
        picture->setGeometry(QRect(place.topLeft(), shown.size()));
        picture->setPixmap(QPixmap::fromImage(shown));
    }

    auto* keys = new QLabel(kWindowText, this);
    keys->setObjectName(QStringLiteral("windowCommands"));
    keys->setGeometry(DluRect(4, kWindowTextTop, 119, kWindowTextHeight, scale));
    keys->setFont(font);
    keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keys->setPalette(palette);
    keys->setAutoFillBackground(true);

    AddCloseButton(this, QStringLiteral("button1"), DluRect(51, 124 + kWindowTextHeight, 24, 12, scale), font);
}

void CHelpDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 240 * scale_, 300 * scale_), kGround);
}

}  // namespace twf
