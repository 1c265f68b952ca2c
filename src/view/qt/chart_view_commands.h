#pragma once
// Connects the chart view's buttons, tool buttons and taps to the view commands: runs the modal
// dialogs, hands what they confirm to the command rules, and repaints. It also shares the chart:
// saves it as a picture and copies it to the clipboard.

#include <QObject>

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

#include "records/record_browser_rules.h"
#include "view/chart_keys.h"
#include "view/qt/chart_picture.h"
#include "view/reading_clicks.h"

namespace twf {

class CTarnwickfoldView;

class ChartViewCommands : public QObject {
    Q_OBJECT

public:
    // `runHelp` shows the help dialog modally (it belongs to the shell).
    ChartViewCommands(CTarnwickfoldView& view, std::function<void()> runHelp);

    // Runs one command as its button would.
    void Run(int commandId);

    // "另存圖片…": asks for a file and a factor (the view's by default) and saves the chart there as
    // PNG; a failure is reported. True when a picture was saved.
    bool SavePicture();
    // "複製圖片": the chart at the view's factor onto the clipboard; a failure is reported.
    bool CopyPicture();
    // Replace the file dialog and the message box (tests).
    void SetPictureAsker(PictureAsker asker) { askPicture_ = std::move(asker); }
    // The folder the save dialog opens in; a successful save makes the picture's folder the next.
    void SetPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    // Adds what the analysis panel shows to a chart picture made at `scale`; a save that asks for
    // it uses it, and copies use it too from then on in the run.
    using PictureExtras = std::function<QImage(const QImage& chart, int scale)>;
    void SetPictureExtras(PictureExtras extras) { pictureExtras_ = std::move(extras); }
    const QString& PictureFolder() const { return pictureFolder_; }

    // The reading face, while the window shows it: its size on screen (none while the canvas is
    // shown) and its picture at a size, with or without what the analysis panel adds. Saving and
    // copying then take the reading chart.
    struct ReadingPictures {
        std::function<std::optional<QSize>()> shownSize;
        std::function<QImage(QSize size, bool withAnalysis)> render;
    };
    void SetReadingPictures(ReadingPictures pictures) { readingPictures_ = std::move(pictures); }
    void SetReadingPictureAsker(ReadingPictureAsker asker) { askReadingPicture_ = std::move(asker); }

    // One of the chart's keys on either face, or a click on the reading chart: the selection
    // changes by the rules the taps follow, and the chart repaints.
    bool HandleKey(ChartKey key);
    bool HandleReadingClick(const ReadingHit& hit);

signals:
    // A picture was saved in `folder` (absolute).
    void pictureFolderChanged(const QString& folder);
    // A command or a tap may have changed the chart or its period selection; the view repaints.
    void chartChanged();
    // 設定 was confirmed: the chart was cast again under the new settings (and stands at the natal
    // level). Announced just before chartChanged.
    void settingsChanged();

public:
    void SetFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

private:
    void OnTap(int x, int y);
    void SelectionChanged();
    std::optional<QSize> ReadingShown() const;

    CTarnwickfoldView& view_;
    std::function<void()> runHelp_;
    // The record handed over last; it outlives each run of the record browser.
    RecordHandover handover_;
    PictureAsker askPicture_ = [](QWidget* parent, const PictureQuestion& question) {
        return AskPictureFile(parent, question);
    };
    FailureReporter reportFailure_ = ReportFailure;
    QString pictureFolder_;
    PictureExtras pictureExtras_;
    bool picturesWithAnalysis_ = false;
    ReadingPictures readingPictures_;
    ReadingPictureAsker askReadingPicture_ = [](QWidget* parent, const PictureQuestion& question, QSize shown) {
        return AskReadingPictureFile(parent, question, shown);
    };
};

}  // namespace twf
