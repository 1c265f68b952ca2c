#include "shell/window_profile.h"

#include <QDir>
#include <QSettings>
#include <QVariant>

#include <cstdlib>

namespace twf {
namespace {

const QString kOrganization = QStringLiteral("Tarnwickfold");
const QString kScaleKey = QStringLiteral("window/scale");
const QString kPositionKey = QStringLiteral("window/position");
const QString kPictureFolderKey = QStringLiteral("pictures/folder");
const QString kPanelShownKey = QStringLiteral("panel/shown");
const QString kPanelWidthKey = QStringLiteral("panel/width");
const QString kSearchQueriesKey = QStringLiteral("panel/searchQueries");
const QString kReadingShownKey = QStringLiteral("reading/shown");
const QString kReadingSizeKey = QStringLiteral("reading/size");
const QString kBrightnessSymbolsKey = QStringLiteral("reading/brightnessSymbols");
const QString kSheetFolderKey = QStringLiteral("sheet/folder");
const QString kSheetPaperKey = QStringLiteral("sheet/paper");
const QString kSheetOrientationKey = QStringLiteral("sheet/orientation");
const QString kSheetFaceKey = QStringLiteral("sheet/face");
const QString kSheetPageTwoKey = QStringLiteral("sheet/pageTwo");
const QString kPortrait = QStringLiteral("portrait");
const QString kLandscape = QStringLiteral("landscape");

QString Word(std::string_view word) { return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())); }

// The sheet's options as saved: each value that is there and one of its words, over the defaults;
// none when no value is there.
std::optional<SheetOptions> SheetOptionsOf(const QSettings& settings)
{
    if (!settings.contains(kSheetPaperKey) && !settings.contains(kSheetOrientationKey) &&
        !settings.contains(kSheetFaceKey) && !settings.contains(kSheetPageTwoKey))
        return std::nullopt;
    SheetOptions options;
    const std::string paper = settings.value(kSheetPaperKey).toString().toStdString();
    if (const auto chosen = SheetPaperOfKeyword(paper)) options.paper = *chosen;
    if (settings.value(kSheetOrientationKey).toString() == kLandscape)
        options.orientation = SheetOrientation::Landscape;
    const std::string face = settings.value(kSheetFaceKey).toString().toStdString();
    if (const auto chosen = SheetFaceOfKeyword(face)) options.face = *chosen;
    const QVariant pageTwo = settings.value(kSheetPageTwoKey);
    if (pageTwo.isValid()) options.pageTwo = pageTwo.toBool();
    return options;
}

}  // namespace

std::optional<QString> WindowProfilePath()
{
    QString base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && QDir::isAbsolutePath(QString::fromLocal8Bit(config))) {
        base = QString::fromLocal8Bit(config);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::nullopt;
        base = QDir(QString::fromLocal8Bit(home)).filePath(QStringLiteral(".config"));
    }
    return QDir(base).filePath(kOrganization + QLatin1Char('/') + kOrganization + QStringLiteral(".conf"));
}

WindowProfile LoadWindowProfile()
{
    WindowProfile profile;
    const auto path = WindowProfilePath();
    if (!path) return profile;
    const QSettings settings(*path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return profile;
    bool ok = false;
    const int scale = settings.value(kScaleKey).toInt(&ok);
    if (ok) profile.scale = scale;
    const QVariant position = settings.value(kPositionKey);
    if (position.canConvert<QPoint>() && position.userType() == QMetaType::QPoint)
        profile.position = position.toPoint();
    const QVariant folder = settings.value(kPictureFolderKey);
    if (folder.userType() == QMetaType::QString) profile.pictureFolder = folder.toString();
    const QVariant shown = settings.value(kPanelShownKey);
    if (shown.isValid()) profile.panelShown = shown.toBool();
    const int width = settings.value(kPanelWidthKey).toInt(&ok);
    if (ok && width > 0) profile.panelWidth = width;
    const QVariant sheetFolder = settings.value(kSheetFolderKey);
    if (sheetFolder.userType() == QMetaType::QString) profile.sheetFolder = sheetFolder.toString();
    profile.sheetOptions = SheetOptionsOf(settings);
    // A list of texts; anything else kept under the key is left out.
    const QVariant queries = settings.value(kSearchQueriesKey);
    if (queries.userType() == QMetaType::QStringList) profile.searchQueries = queries.toStringList();
    if (queries.userType() == QMetaType::QString) profile.searchQueries = QStringList{queries.toString()};
    const QVariant reading = settings.value(kReadingShownKey);
    if (reading.isValid()) profile.readingShown = reading.toBool();
    const QVariant size = settings.value(kReadingSizeKey);
    if (size.userType() == QMetaType::QSize && size.toSize().isValid()) profile.readingSize = size.toSize();
    const QVariant symbols = settings.value(kBrightnessSymbolsKey);
    if (symbols.isValid()) profile.brightnessSymbols = symbols.toBool();
    return profile;
}

bool SaveWindowProfile(int scale, QPoint position)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kScaleKey, scale);
    settings.setValue(kPositionKey, position);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SavePictureFolder(const QString& folder)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kPictureFolderKey, folder);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SaveSheetFolder(const QString& folder)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kSheetFolderKey, folder);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SaveSheetOptions(const SheetOptions& options)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kSheetPaperKey, Word(SheetPaperKeywords[static_cast<std::size_t>(options.paper)]));
    settings.setValue(kSheetOrientationKey,
                      options.orientation == SheetOrientation::Landscape ? kLandscape : kPortrait);
    settings.setValue(kSheetFaceKey, Word(SheetFaceKeywords[static_cast<std::size_t>(options.face)]));
    settings.setValue(kSheetPageTwoKey, options.pageTwo);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SaveAnalysisPanel(bool shown, int width)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kPanelShownKey, shown);
    settings.setValue(kPanelWidthKey, width);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SaveSearchQueries(const QStringList& queries)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kSearchQueriesKey, queries);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SaveReadingFace(bool shown, QSize size, bool brightnessSymbols)
{
    const auto path = WindowProfilePath();
    if (!path) return false;
    QSettings settings(*path, QSettings::IniFormat);
    settings.setValue(kReadingShownKey, shown);
    if (size.isValid()) settings.setValue(kReadingSizeKey, size);
    settings.setValue(kBrightnessSymbolsKey, brightnessSymbols);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace twf
