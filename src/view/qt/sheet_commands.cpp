#include "view/qt/sheet_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "model/qt/shown_text.h"
#include "platform/qt/modal_run.h"
#include "view/chart_sheet_words.h"
#include "view/qt/chart_view.h"
#include "view/qt/sheet_options_dialog.h"

namespace twf {
namespace {

const SheetWords& W = kSheetWords;

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

const QString kPdfSuffix = QStringLiteral("pdf");

}  // namespace

QString SheetFileName(const QString& name)
{
    QString file;
    for (const QChar c : name) {
        const bool refused = c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                             QStringLiteral(":*?\"<>|").contains(c);
        file += refused ? QChar(u'_') : c;
    }
    file = file.trimmed();
    while (file.startsWith(QLatin1Char('.'))) file.remove(0, 1);
    return file.isEmpty() ? Shown(W.unnamed) : file;
}

std::optional<QString> AskPdfFile(QWidget* parent, const QString& proposed)
{
    QFileDialog files(parent, Q(W.exportTitle));
    files.setObjectName(QStringLiteral("sheetPdfFile"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(Shown(W.pdfFilter));  // a file dialog's lists are not kept: the user's files
    files.setDefaultSuffix(kPdfSuffix);
    files.setLabelText(QFileDialog::LookIn, Q(W.fileLabels[0]));
    files.setLabelText(QFileDialog::FileName, Q(W.fileLabels[1]));
    files.setLabelText(QFileDialog::FileType, Q(W.fileLabels[2]));
    files.setLabelText(QFileDialog::Accept, Q(W.fileLabels[3]));
    files.setLabelText(QFileDialog::Reject, Q(W.cancel));
    files.selectFile(proposed);
    if (RunModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
    QString path = files.selectedFiles().constFirst();
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + kPdfSuffix;
    return path;
}

SheetCommands::SheetCommands(CTarnwickfoldView& view, FlowSource flow, QObject* parent)
    : QObject(parent), view_(view), flow_(std::move(flow)), askOptions_(AskSheetOptions), askPdfFile_(AskPdfFile)
{
    options_.paper = PaperOfLocale(QLocale::system());
}

bool SheetCommands::AskOptions(const QString& title)
{
    const std::optional<SheetOptions> chosen =
        askOptions_ ? askOptions_(view_.window(), options_, title) : std::optional<SheetOptions>(options_);
    if (!chosen) return false;
    if (*chosen != options_) {
        options_ = *chosen;
        emit optionsChanged(options_);
    }
    return true;
}

QString SheetCommands::ProposedPdfPath() const
{
    QString in = folder_;
    if (in.isEmpty() || !QFileInfo(in).isDir())
        in = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (in.isEmpty() || !QFileInfo(in).isDir()) in = QDir::homePath();
    const ChartState& state = view_.State();
    const QString name = state.personName.empty() ? Shown(W.unnamed) : Q(state.personName.view());
    return QDir(in).filePath(SheetFileName(name) + QLatin1Char('.') + kPdfSuffix);
}

SheetSource SheetCommands::Source()
{
    SheetSource source{view_.State(), view_.Settings(), flow_(), view_.ClockSource().Now()};
    if (marks_) {
        const ChartMarks marks = marks_();
        source.chartFlow = marks.flow;
        source.chartFlights = marks.flights;
    }
    searched_ = search_ ? search_() : std::nullopt;
    source.search = searched_ ? &*searched_ : nullptr;
    return source;
}

bool SheetCommands::PrintOn(QPrinter& printer)
{
    printer.setFullPage(true);  // the sheet keeps its own margins, from the paper's edge
    const SheetSource source = Source();
    const SheetLayout layout = LayOutSheet(source, PageSizeOf(printer.pageLayout()), options_.face, options_.pageTwo);
    return PaintSheet(printer, layout, source);
}

void SheetCommands::ConnectPreview(QPrintPreviewDialog& preview)
{
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        if (printer) PrintOn(*printer);
    });
}

bool SheetCommands::Print()
{
    if (!AskOptions(Q(W.printTitle))) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout(options_));
    printer.setDocName(QFileInfo(ProposedPdfPath()).completeBaseName());
    QPrintDialog dialog(&printer, view_.window());
    dialog.setWindowTitle(Q(W.printTitle));
    if (RunModal(dialog) != QDialog::Accepted) return false;
    if (PrintOn(printer)) return true;
    if (reportFailure_) reportFailure_(view_.window(), Q(W.printFailed));
    return false;
}

bool SheetCommands::Preview()
{
    if (!AskOptions(Q(W.previewTitle))) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout(options_));
    printer.setDocName(QFileInfo(ProposedPdfPath()).completeBaseName());
    QPrintPreviewDialog preview(&printer, view_.window());
    preview.setObjectName(QStringLiteral("sheetPreview"));
    preview.setWindowTitle(Q(W.previewTitle));
    ConnectPreview(preview);
    RunModal(preview);
    return true;
}

bool SheetCommands::ExportPdf()
{
    if (!AskOptions(Q(W.exportTitle))) return false;
    QWidget* parent = view_.window();
    const std::optional<QString> path = askPdfFile_ ? askPdfFile_(parent, ProposedPdfPath()) : std::nullopt;
    if (!path) return false;
    const PdfWrite written = WriteSheetPdf(*path, Source(), options_);
    if (written != PdfWrite::Written) {
        if (reportFailure_) reportFailure_(parent, PdfFailureText(written, *path));
        return false;
    }
    const QString folder = QFileInfo(*path).absolutePath();
    if (folder != folder_) {
        folder_ = folder;
        emit folderChanged(folder);
    }
    return true;
}

}  // namespace twf
