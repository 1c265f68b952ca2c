#include "view/qt/chart_view_commands.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "model/qt/shown_text.h"
#include "records/qt/record_browser_dialog.h"
#include "settings/qt/settings_dialog.h"
#include "view/qt/busy_indication.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"
#include "view/tap_handler.h"
#include "view/view_commands.h"

namespace twf {

ChartViewCommands::ChartViewCommands(CTarnwickfoldView& view, std::function<void()> runHelp)
    : QObject(&view), view_(view), runHelp_(std::move(runHelp))
{
    connect(&view_, &CTarnwickfoldView::commandIssued, this, &ChartViewCommands::Run);
    view_.SetTapHook([this](int x, int y) { OnTap(x, y); });
    view_.SetKeyHook([this](ChartKey key) { HandleKey(key); });
}

void ChartViewCommands::SelectionChanged()
{
    view_.InvalidateChart();
    emit chartChanged();
}

void ChartViewCommands::OnTap(int x, int y)
{
    if (HandleTap(view_.State(), x, y)) SelectionChanged();
}

bool ChartViewCommands::HandleKey(ChartKey key)
{
    if (!HandleChartKey(view_.State(), key)) return false;
    SelectionChanged();
    return true;
}

bool ChartViewCommands::HandleReadingClick(const ReadingHit& hit)
{
    if (!twf::HandleReadingClick(view_.State(), hit)) return false;
    SelectionChanged();
    return true;
}

std::optional<QSize> ChartViewCommands::ReadingShown() const
{
    if (!readingPictures_.shownSize || !readingPictures_.render) return std::nullopt;
    return readingPictures_.shownSize();
}

void ChartViewCommands::Run(int commandId)
{
    CommandContext c{view_.State(), view_.Settings(), view_.ClockSource(), view_.Messages(), &view_.Notices()};
    QWidget* parent = view_.window();
    const int scale = view_.WidgetScale();  // dialogs are laid out in logical pixels
    bool settingsApplied = false;
    switch (commandId) {
        case kCommandNow:
            CommandNow(c);
            break;
        case kCommandInput:
            if (const auto entry = RunDateEntryDialog(
                    c.state.birthTime, c.state.gender,
                    OpeningBirthChoice(c.state.birthPlace, c.settings.defaultBirthPlace, c.state.birthCorrection),
                    parent, scale))
                CommandInput(c, *entry);
            break;
        case kCommandNewChart:
            // Another person: the present moment, the settings' birthplace and correction, no
            // name; a cancel leaves the chart as it was.
            if (const auto entry = RunDateEntryDialog(
                    c.clock.Now(), 0,
                    NewChartBirthChoice(c.settings.defaultBirthPlace, c.settings.defaultBirthCorrection), parent, scale,
                    QStringLiteral("新命盤")))
                CommandInput(c, *entry);
            break;
        case kCommandSettings:
            if (const auto copies = RunSettingsDialog(
                    c.settings,
                    [scale](const BirthPlace& current, QWidget* owner) {
                        return RunPlaceDialog(current, owner, scale);
                    },
                    parent, scale)) {
                CommandSettings(c, *copies);
                settingsApplied = true;
                SetShownScript(c.settings.displayScript);  // every open window takes it at once
            }
            break;
        case kCommandRecords:
            if (const auto handover =
                    RunRecordBrowserDialog(c.state, handover_, c.messages, scale, parent, c.settings.ziHourRule))
                CommandRecords(c, *handover);
            break;
        case kCommandHelp:
            if (runHelp_) runHelp_();
            break;
        case kCommandElements:
            CommandToggleElements(c.state);
            break;
        case kCommandBoardMode:
            CommandBoardMode(c);
            break;
        case kCommandHourStepBack:
            HourStepBack(c);
            break;
        case kCommandHourStepForward:
            HourStepForward(c);
            break;
        default:
            return;
    }
    view_.InvalidateChart();
    if (settingsApplied) emit settingsChanged();
    emit chartChanged();
}

bool ChartViewCommands::SavePicture()
{
    QWidget* parent = view_.window();
    const std::u16string_view name = view_.State().personName.view();
    const std::optional<QSize> reading = ReadingShown();
    const PictureQuestion question{
        view_.Scale(), view_.WidgetScale(), pictureFolder_,
        PictureFileName(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())))};
    QImage picture;
    QString path;
    // A large picture takes a moment to draw and write (a quarter second at factor 4 with the
    // panel): once the user has chosen, the cursor and the status bar say so meanwhile.
    std::optional<BusyIndication> busy;
    const QString saving = QStringLiteral("正在儲存圖片…");
    if (reading) {
        const std::optional<ReadingPictureRequest> request =
            askReadingPicture_ ? askReadingPicture_(parent, question, *reading) : std::nullopt;
        if (!request) return false;
        busy.emplace(parent, saving);
        picturesWithAnalysis_ = request->withAnalysis;
        picture = readingPictures_.render(request->size.isValid() ? request->size : *reading, request->withAnalysis);
        path = request->path;
    } else {
        const std::optional<PictureRequest> request = askPicture_ ? askPicture_(parent, question) : std::nullopt;
        if (!request) return false;
        busy.emplace(parent, saving);
        picturesWithAnalysis_ = request->withAnalysis && pictureExtras_;
        picture = RenderChartPicture(view_.State(), view_.Settings(), request->scale);
        if (picturesWithAnalysis_ && !picture.isNull()) picture = pictureExtras_(picture, request->scale);
        path = request->path;
    }
    const std::optional<QString> failure = twf::SavePicture(picture, path);
    busy.reset();
    if (failure) {
        if (reportFailure_) reportFailure_(parent, *failure);
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != pictureFolder_) {
        pictureFolder_ = folder;
        emit pictureFolderChanged(folder);
    }
    return true;
}

bool ChartViewCommands::CopyPicture()
{
    if (const std::optional<QSize> reading = ReadingShown()) {
        const QImage picture = readingPictures_.render(*reading, picturesWithAnalysis_);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!picture.isNull() && clipboard) {
            clipboard->setImage(picture);
            return true;
        }
    } else if (picturesWithAnalysis_) {
        const QImage picture =
            pictureExtras_(RenderChartPicture(view_.State(), view_.Settings(), view_.Scale()), view_.Scale());
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!picture.isNull() && clipboard) {
            clipboard->setImage(picture);
            return true;
        }
    } else if (CopyChartPicture(view_.State(), view_.Settings(), view_.Scale())) {
        return true;
    }
    if (reportFailure_) reportFailure_(view_.window(), QStringLiteral("無法複製圖片：記憶體不足或剪貼簿無法使用。"));
    return false;
}

}  // namespace twf
