// The icon theme's PNG files made at the build are the program icon, enlarged block by block.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "platform/qt/bitmaps.h"

namespace twf {
namespace {

#ifdef TWF_ICON_DIR
TEST(InstalledIcon, EverySizeIsTheProgramIconInBlocks)
{
    const QImage icon = LoadProgramIcon().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (int side : {32, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const QString path = QStringLiteral(TWF_ICON_DIR "/%1x%1/apps/tarnwickfold.png").arg(side);
        const QImage png = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), QSize(side, side)) << path.toStdString();
        const int block = side / 32;
        int differing = 0, transparent = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb expected = icon.pixel(x / block, y / block);
                const QRgb actual = png.pixel(x, y);
                if (qAlpha(expected) == 0 && qAlpha(actual) == 0) {
                    ++transparent;
                    continue;
                }
                if (actual != expected) ++differing;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_LT(transparent, side * side);  // there is a picture, not only ground
    }
}
#endif

}  // namespace
}  // namespace twf
