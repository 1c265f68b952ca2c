#include "platform/qt/chart_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace twf {

QString ChartFontFamily(GlyphForms forms)
{
    return forms == GlyphForms::Mainland ? QStringLiteral("AR PL UMing CN") : QStringLiteral("AR PL UMing TW");
}

bool ChartFontInstalled(GlyphForms forms) { return QFontDatabase::families().contains(ChartFontFamily(forms)); }

QFont ChartFont(int scale, GlyphForms forms)
{
    QFont font(ChartFontFamily(forms));
    font.setPixelSize(kChartFontPixels * scale);
    font.setStyleHint(QFont::Serif);
    font.setStyleStrategy(scale <= 1 ? QFont::NoAntialias : QFont::PreferAntialias);
    font.setKerning(false);
    return font;
}

}  // namespace twf
