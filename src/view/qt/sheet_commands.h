#pragma once
// Printing and exporting the chart sheet from the window: 列印… (the print dialog, then the
// printer), 預覽列印… (Qt's print preview, which prints from its own tool bar too) and 匯出 PDF… (a
// file dialog that opens where the last sheet went and proposes the person's name). Each first asks
// for the sheet's options, starting from the last ones chosen. The sheet is the chart the view
// shows, with its period selection, and the flow the analysis panel follows; while the panel is
// shown, the chart on the sheet also has what the panel draws over the chart on the screen, and
// page two ends with the panel's last search.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "view/qt/chart_picture.h"
#include "view/qt/chart_sheet_painter.h"
#include "view/sheet_options.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace twf {

class CTarnwickfoldView;
struct Flow;

class SheetCommands : public QObject {
    Q_OBJECT

public:
    // The flow whose periods page two shows (the analysis panel's).
    using FlowSource = std::function<const Flow&()>;
    // What the screen draws over the chart now, which the sheet's chart shows too: the flow's day
    // and hour, the palace whose flights are drawn (the analysis panel's, while it is shown).
    struct ChartMarks {
        const Flow* flow = nullptr;
        int flights = -1;
    };
    using MarksSource = std::function<ChartMarks()>;
    // The search whose query and runs end page two (the analysis panel's last), none for none.
    using SearchSource = std::function<std::optional<SheetSearch>()>;
    // Asks for the options, opened on the current ones; none when cancelled.
    using OptionsAsker = std::function<std::optional<SheetOptions>(QWidget*, const SheetOptions&, const QString&)>;
    // Asks where to write the PDF, starting from the proposed path; none when cancelled.
    using PdfFileAsker = std::function<std::optional<QString>(QWidget*, const QString& proposed)>;

    SheetCommands(CTarnwickfoldView& view, FlowSource flow, QObject* parent = nullptr);

    // 列印…: the options, then the print dialog; prints when it is confirmed. True when printed.
    bool Print();
    // 預覽列印…: the options, then the preview of the sheet on the printer's paper.
    bool Preview();
    // 匯出 PDF…: the options, then the file dialog; writes the sheet there. True when written; a
    // failure is reported.
    bool ExportPdf();

    const SheetOptions& Options() const { return options_; }
    void SetOptions(const SheetOptions& options) { options_ = options; }
    const QString& Folder() const { return folder_; }
    void SetFolder(const QString& folder) { folder_ = folder; }

    // The file the PDF dialog proposes: the person's name (未命名 without one) as a file name, in
    // the last folder when it still exists, else in the documents folder.
    QString ProposedPdfPath() const;

    // Paints the sheet on the printer's paper, in its orientation; false when painting failed.
    bool PrintOn(QPrinter& printer);
    // Connects the preview's repaints to the sheet (tests open it without its modal loop).
    void ConnectPreview(QPrintPreviewDialog& preview);

    void SetMarksSource(MarksSource marks) { marks_ = std::move(marks); }
    void SetSearchSource(SearchSource search) { search_ = std::move(search); }
    // Replace the dialogs (tests).
    void SetOptionsAsker(OptionsAsker asker) { askOptions_ = std::move(asker); }
    void SetPdfFileAsker(PdfFileAsker asker) { askPdfFile_ = std::move(asker); }
    void SetFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

signals:
    // Options were confirmed: the window profile keeps them.
    void optionsChanged(const SheetOptions& options);
    // A PDF was written in `folder` (absolute).
    void folderChanged(const QString& folder);

private:
    bool AskOptions(const QString& title);
    // What the sheet is made of now; the search it carries is kept in `searched_` meanwhile.
    SheetSource Source();

    CTarnwickfoldView& view_;
    FlowSource flow_;
    MarksSource marks_;
    SearchSource search_;
    std::optional<SheetSearch> searched_;  // the search of the sheet being made
    SheetOptions options_;
    QString folder_;
    OptionsAsker askOptions_;
    PdfFileAsker askPdfFile_;
    FailureReporter reportFailure_ = ReportFailure;
};

// The file dialog of 匯出 PDF…: PDF files, ".pdf" added to a name without a suffix.
std::optional<QString> AskPdfFile(QWidget* parent, const QString& proposed);

// A person's name as a file name: characters a file name cannot hold become "_".
QString SheetFileName(const QString& name);

}  // namespace twf
