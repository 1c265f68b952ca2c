#pragma once
// The window's own profile: the chosen display factor, where the window was, the folder of the
// last saved picture, the analysis panel's state and the chart sheet's folder and options, kept by Qt's
// settings in the program's profile storage ("Tarnwickfold"), apart from the chart settings in the
// registry. On Linux the file is $XDG_CONFIG_HOME/Tarnwickfold/Tarnwickfold.conf (default
// ~/.config); it is looked up on every load and save, so a changed XDG_CONFIG_HOME is followed.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "view/sheet_options.h"

namespace twf {

struct WindowProfile {
    std::optional<int> scale;                  // as saved: the caller checks it against the screen
    std::optional<QPoint> position;            // the frame's top left, window decorations included
    QString pictureFolder;                     // where the last picture was saved; empty for none
    std::optional<bool> panelShown;            // the analysis panel beside the chart
    std::optional<int> panelWidth;             // its width in logical pixels at factor 1
    QString sheetFolder;                       // where the last chart sheet was exported as PDF; empty for none
    std::optional<SheetOptions> sheetOptions;  // the sheet's options chosen last
    QStringList searchQueries;                 // the panel's last search queries, most recent first
    // The reading face: whether it is shown, the window's size with it, and its brightness as
    // symbols; none of them is written until the reading face is first chosen.
    std::optional<bool> readingShown;
    std::optional<QSize> readingSize;
    std::optional<bool> brightnessSymbols;
};

// The profile file, or none when neither XDG_CONFIG_HOME nor HOME names a folder.
std::optional<QString> WindowProfilePath();

// What is saved; nothing for a missing or unreadable file or value.
WindowProfile LoadWindowProfile();
// False when the file cannot be written.
bool SaveWindowProfile(int scale, QPoint position);
// Keeps the folder the save dialog opens in next; the rest of the profile stays. False when the
// file cannot be written.
bool SavePictureFolder(const QString& folder);
// Keeps the folder of the last exported sheet, and the sheet's options; the rest of the profile
// stays. False when the file cannot be written.
bool SaveSheetFolder(const QString& folder);
bool SaveSheetOptions(const SheetOptions& options);
// Keeps whether the analysis panel is shown and its width; the rest of the profile stays. False
// when the file cannot be written.
bool SaveAnalysisPanel(bool shown, int width);
// Keeps the analysis panel's last search queries; the rest of the profile stays. False when the
// file cannot be written.
bool SaveSearchQueries(const QStringList& queries);
// Keeps the reading face's state; the rest of the profile stays. False when the file cannot be
// written.
bool SaveReadingFace(bool shown, QSize size, bool brightnessSymbols);

}  // namespace twf
