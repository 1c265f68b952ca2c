#include "platform/qt/chart_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace twf {

QString ChartFontFamily() { return QStringLiteral("AR PL UMing TW"); }

bool ChartFontInstalled() { return QFontDatabase::families().contains(ChartFontFamily()); }

QFont ChartFont(int scale)
{
    QFont font(ChartFontFamily());
    font.setPixelSize(kChartFontPixels * scale);
    font.setStyleHint(QFont::Serif);
    font.setStyleStrategy(scale <= 1 ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setKerning(false);
    return font;
}

}  // namespace twf
