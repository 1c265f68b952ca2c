// Writes the program icon as PNG for the desktop's icon theme, at the build:
//   make_icon_png ICON.xpm SIDE OUT.png
// The 32×32 pixel art is enlarged block by block to SIDE pixels (a multiple of 32), so it stays
// crisp at every size the theme asks for.

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon_png ICON.xpm SIDE OUT.png\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    const int side = std::atoi(argv[2]);
    if (icon.isNull() || icon.width() != icon.height() || side < icon.width() || side % icon.width() != 0) {
        std::fprintf(stderr, "make_icon_png: cannot make a %s-pixel icon of %s\n", argv[2], argv[1]);
        return 1;
    }
    const QImage enlarged =
        icon.convertToFormat(QImage::Format_ARGB32).scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!enlarged.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "make_icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
