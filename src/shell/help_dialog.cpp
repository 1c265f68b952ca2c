#include "shell/help_dialog.h"

#include <QLabel>
#include <QPainter>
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

const QColor kGround = ToQColor(Palette::paper);

// Beside the template, in dialog units: every mouse action and key of the window, and what the
// marks of the copied text mean.
constexpr int kTemplateHeight = 137;
constexpr int kKeysLeft = 127;
constexpr int kKeysWidth = 120;
// The keys run below the template, for the reading chart's and the search's lines at every factor
// (the chart font's lines grow a little faster than the factor).
constexpr int kKeysHeight = kTemplateHeight + 34;

const QString kWindowText = QStringLiteral(
    "左鍵點宮位：顯示該宮詳細星曜\n"
    "左鍵點宮干支：進入大限流年流月\n"
    "左鍵點中宮：退出選取\n"
    "開分析面板時右鍵點宮位：畫其四化\n"
    "新命盤 Ctrl+N　輸入 F2\n"
    "紀錄 Ctrl+O　設定 Ctrl+,\n"
    "現在 F5　說明 F1　結束 Ctrl+Q\n"
    "五行 Ctrl+E：星曜改標五行\n"
    "天地人 Ctrl+B：切換天地人盤\n"
    "前一時辰 Alt+←　後一時辰 Alt+→\n"
    "放大 Ctrl++ 或 Ctrl+=\n"
    "縮小 Ctrl+−　匯出PDF Ctrl+Shift+E\n"
    "1×～4× Ctrl+1～Ctrl+4\n"
    "另存圖片 Ctrl+S　複製圖片 Ctrl+C\n"
    "複製文字 Ctrl+Shift+C　列印 Ctrl+P\n"
    "分析面板 F9　清除四化箭頭 Esc\n"
    "飛化表：↑↓ 選宮，Enter 畫或清\n"
    "搜尋：面板寫條件，Enter 搜尋\n"
    "搜尋結果 ↑↓ 選段，運限隨之\n"
    "閱讀命盤 Ctrl+R　Backspace 退回\n"
    "方向鍵移宮　Enter 進大限流年流月\n"
    "Tab 移到下一個按鈕\n"
    "複製文字中大限後的＊：目前大限");

}  // namespace

CHelpDialog::CHelpDialog(QWidget* parent, int scale) : QDialog(parent), scale_(scale)
{
    setWindowTitle(QStringLiteral("說明"));
    setFixedSize(DluRect(0, 0, kKeysLeft + kKeysWidth, kKeysHeight, scale).size());
    setModal(true);
    const QFont font = ShownChartFont(scale);

    auto* text = new QLabel(QStringLiteral("紀錄：由資料庫存取日期時間\n設定：修改系統設定\n"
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
    const QImage bitmap =
        LoadBitmapResource(ShownScript() == DisplayScript::Simplified ? kHelpBitmapSimplified : kHelpBitmap);
    if (bitmap.isNull()) {
        picture->setGeometry(place);
    } else {
        const QImage shown = bitmap.scaled(bitmap.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
        picture->setGeometry(QRect(place.topLeft(), shown.size()));
        picture->setPixmap(QPixmap::fromImage(shown));
    }

    auto* keys = new QLabel(kWindowText, this);
    keys->setObjectName(QStringLiteral("windowCommands"));
    keys->setGeometry(DluRect(kKeysLeft, 1, kKeysWidth - 2, kKeysHeight - 2, scale));
    keys->setFont(font);
    keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    keys->setPalette(palette);
    keys->setAutoFillBackground(true);

    AddCloseButton(this, QStringLiteral("button1"), DluRect(51, 124, 24, 12, scale), font);
}

void CHelpDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The template's ground, and the same beside it where the keys stand.
    painter.fillRect(QRect(0, 0, 240 * scale_, 300 * scale_), kGround);
    painter.fillRect(rect(), kGround);
}

}  // namespace twf
