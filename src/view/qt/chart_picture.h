#pragma once
// Sharing the chart: saving it as a PNG file at a chosen factor and copying it to the clipboard.
// What is saved or copied is the chart alone as the painter paints it (RenderChartPicture): the
// screen shows the same, with the button strip above it and the blank foot below.

#include <QImage>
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

// Asks where to save and at which factor, starting from `currentScale` and in `folder` (the one
// saved in last; empty for none); none when the user cancels. The window program asks with a
// factor list and a standard file dialog; tests answer directly.
using PictureAsker =
    std::function<std::optional<PictureRequest>(QWidget* parent, int currentScale, const QString& folder)>;
// Tells the user that something failed (the text is complete and in Chinese).
using FailureReporter = std::function<void(QWidget* parent, const QString& text)>;

// The factor list (with the choice to include the analysis panel, off), then the file dialog (PNG
// files; ".png" is added to a name without a suffix), opened in `folder` when it is one, else in
// the pictures folder.
std::optional<PictureRequest> AskPictureFile(QWidget* parent, int currentScale, const QString& folder);

// The file the save dialog proposes: the chart's default name in `folder` when that is an existing
// folder, else in the user's pictures folder (the home folder without one).
QString ProposedPicturePath(const QString& folder);
// A modal box with the text and "確定".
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
