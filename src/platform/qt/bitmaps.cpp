#include "platform/qt/bitmaps.h"

#include <QString>

#include <map>

// Outside any namespace, as the resource initialiser requires; it also keeps the linker from
// dropping the compiled resources out of the static library.
static void RegisterTarnwickfoldResources() { Q_INIT_RESOURCE(tarnwickfold); }

namespace twf {
namespace {

QString BitmapPath(int id)
{
    switch (id) {
        case kToolBarBitmap:
            return QStringLiteral(":/tarnwickfold/toolbar.xpm");
        case kHelpBitmap:
            return QStringLiteral(":/tarnwickfold/help_picture.xpm");
        case kToolBarBitmapSimplified:
            return QStringLiteral(":/tarnwickfold/toolbar_simplified.xpm");
        case kHelpBitmapSimplified:
            return QStringLiteral(":/tarnwickfold/help_picture_simplified.xpm");
        case kZiDouBitmap:
            return QStringLiteral(":/tarnwickfold/zidou_glyph.xpm");
        case kGlyphStripBitmap:
            return QStringLiteral(":/tarnwickfold/glyph_strip.xpm");
        default:
            return {};
    }
}

QImage ReadRgb32(const QString& path)
{
    if (path.isEmpty()) return {};
    InitResources();
    QImage image(path);
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void InitResources()
{
    static const bool registered = [] {
        RegisterTarnwickfoldResources();
        return true;
    }();
    (void)registered;
}

// Decoded once per run: the resources are compiled in and never change, and decoding the glyph
// strip on every paint would cost more than the paint. QImage copies share the pixels.
QImage LoadBitmapResource(int id)
{
    static std::map<int, QImage> decoded;
    const auto found = decoded.find(id);
    if (found != decoded.end()) return found->second;
    return decoded.emplace(id, ReadRgb32(BitmapPath(id))).first->second;
}

QImage LoadProgramIcon()
{
    InitResources();
    return QImage(QStringLiteral(":/tarnwickfold/tarnwickfold.xpm"));  // keeps its transparent ground
}

}  // namespace twf
