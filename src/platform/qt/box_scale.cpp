#include "platform/qt/box_scale.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace twf {
namespace {

// A box's text wraps only beyond this many pixels a factor (its own rule would wrap it at about
// 500 pixels whatever the font, a few characters a line at the larger factors).
constexpr int kOneLineWidth = 420;
constexpr int kIconSide = 32;

}  // namespace

QFont ScaledWidgetFont(int widgetScale)
{
    QFont font = QApplication::font();
    if (widgetScale > 1) font.setPixelSize(QFontInfo(font).pixelSize() * widgetScale);
    return font;
}

void ScaleLayoutGaps(QLayout* layout, int widgetScale)
{
    if (!layout || widgetScale <= 1) return;
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left() * widgetScale, margins.top() * widgetScale, margins.right() * widgetScale,
                               margins.bottom() * widgetScale);
    if (layout->spacing() > 0) layout->setSpacing(layout->spacing() * widgetScale);
}

void ScaleMessageBox(QMessageBox& box, int widgetScale)
{
    const int scale = std::clamp(widgetScale, 1, 4);
    if (scale == 1) return;
    const QFont font = ScaledWidgetFont(scale);
    box.setFont(font);
    if (box.icon() != QMessageBox::NoIcon) {
        const QStyle::StandardPixmap which = box.icon() == QMessageBox::Warning    ? QStyle::SP_MessageBoxWarning
                                             : box.icon() == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical
                                             : box.icon() == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                                                                   : QStyle::SP_MessageBoxInformation;
        // The style may have no larger picture: the one it has, enlarged.
        const int side = kIconSide * scale;
        QPixmap icon = box.style()->standardIcon(which, nullptr, &box).pixmap(side);
        if (icon.width() < side) icon = icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        box.setIconPixmap(icon);
    }
    ScaleLayoutGaps(box.layout(), scale);
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int widest = 0;
        for (const QString& line : box.text().split(QLatin1Char('\n')))
            widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
        text->setMinimumWidth(std::min(widest, kOneLineWidth * scale));
    }
}

}  // namespace twf
