#pragma once
// Sharing the chart: saving it as a PNG file at a chosen factor and copying it to the clipboard.
// What is saved or copied is the chart alone as the painter paints it (RenderChartPicture): the
// screen shows the same, with the button strip above it and the blank foot below.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

#include "model/chart_settings.h"
#include "model/chart_state.h"

class QWidget;

namespace twf {

struct PictureRequest {
    QString path;
    int scale = 1;              // [1, 4]
    bool withAnalysis = false;  // the analysis panel's arrows and marks over the chart, the panel beside it
};

// A picture of the reading chart: where, how large, and whether with the analysis panel's flow
// and flights on it and the panel beside it.
struct ReadingPictureRequest {
    QString path;
    QSize size;  // pixels
    bool withAnalysis = false;
};

// What the save command knows when it asks.
struct PictureQuestion {
    int scale = 1;        // the factor on screen, offered first [1, 4]
    int widgetScale = 1;  // the dialogs' factor, as the window's [1, 4]
    QString folder;       // the folder saved in last; empty for none
    QString fileName;     // the file name offered (PictureFileName)
};

// Asks where to save and at which factor; none when the user cancels. The window program asks
// with a factor list and a standard file dialog; tests answer directly.
using PictureAsker = std::function<std::optional<PictureRequest>(QWidget* parent, const PictureQuestion& question)>;
// For the reading chart, `shown` its size on screen.
using ReadingPictureAsker =
    std::function<std::optional<ReadingPictureRequest>(QWidget* parent, const PictureQuestion& question, QSize shown)>;
// Tells the user that something failed (the text is complete and in Chinese).
using FailureReporter = std::function<void(QWidget* parent, const QString& text)>;
// Asks for the file to write, offering `proposed` (a path); none when the user cancels.
using SaveFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& proposed)>;

// The standard file dialog for PNG files, opened on `proposed`.
std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& proposed);

// The factor list (with the choice to include the analysis panel, off), then the file chooser,
// opened on the question's file name in its folder when that is one, else in the pictures folder;
// ".png" is added to a name without a suffix.
std::optional<PictureRequest> AskPictureFile(QWidget* parent, const PictureQuestion& question,
                                             const SaveFileChooser& chooseFile = ChooseSaveFile);

// The same for the reading chart: its size on screen first, then squares of 1000 to 3200 pixels.
std::optional<ReadingPictureRequest> AskReadingPictureFile(QWidget* parent, const PictureQuestion& question,
                                                           QSize shown,
                                                           const SaveFileChooser& chooseFile = ChooseSaveFile);

// The file name offered for a chart: the person's name with ".png", or "紫微斗數命盤.png" for a
// chart without a name; characters a file name cannot hold become "_".
QString PictureFileName(const QString& personName);

// The file the save dialog proposes: `fileName` (the chart's default name when empty) in `folder`
// when that is an existing folder, else in the user's pictures folder (the home folder without one).
QString ProposedPicturePath(const QString& folder, const QString& fileName = QString());
// A modal box with the text and "確定", as large as the dialogs of the chart window it is shown
// over (its widget factor).
void ReportFailure(QWidget* parent, const QString& text);

// The path with ".png" added when its file name has no suffix.
QString WithPngSuffix(const QString& path);

// Writes the image as PNG to `path`, replacing the file only once the whole picture is written.
// None on success, else the message for the user: "無法儲存圖片：" with the reason and the path.
std::optional<QString> SavePicture(const QImage& image, const QString& path);

// Paints the chart at the request's factor and saves it; as SavePicture.
std::optional<QString> SaveChartPicture(const ChartState& state, const ChartSettings& settings,
                                        const PictureRequest& request);

// Puts the chart painted at `scale` on the clipboard. False when the picture cannot be made.
bool CopyChartPicture(const ChartState& state, const ChartSettings& settings, int scale);

}  // namespace twf
