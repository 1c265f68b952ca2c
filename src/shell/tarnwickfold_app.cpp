#include "shell/tarnwickfold_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/qt/shown_text.h"
#include "platform/qt/bitmaps.h"
#include "platform/qt/focus_style.h"
#include "platform/qt/modal_run.h"
#include "settings/settings_store.h"
#include "shell/about_dialog.h"
#include "shell/analysis_dock.h"
#include "shell/help_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_doc.h"
#include "shell/window_profile.h"
#include "view/display_scale.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"
#include "view/qt/chart_view_commands.h"
#include "view/qt/flow_search_section.h"
#include "view/qt/reading_chart_view.h"
#include "view/qt/reading_face.h"
#include "view/qt/reading_painter.h"
#include "view/qt/sheet_commands.h"

namespace twf {

CTarnwickfoldApp::CTarnwickfoldApp(std::unique_ptr<Clock> clock, std::optional<int> scale, QObject* parent)
    : QObject(parent), clock_(clock ? std::move(clock) : std::make_unique<LocalClock>()), scale_(scale)
{
}

CTarnwickfoldApp::~CTarnwickfoldApp() = default;

bool CTarnwickfoldApp::InitInstance()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwickfold"));
    InitResources();
    InstallFocusFrameStyle();
    const QImage icon = LoadProgramIcon();
    if (!icon.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    document_ = std::make_unique<CTarnwickfoldDoc>();
    if (!document_->OnNewDocument()) return false;
    view_ = new CTarnwickfoldView(state_, settings_, *clock_, messages_, scale_.value_or(kMinDisplayScale));
    frame_ = std::make_unique<CMainFrame>(*document_, view_);
    if (!frame_->Create()) {
        frame_.reset();
        view_ = nullptr;
        return false;
    }
    messages_.SetParent(frame_.get());
    // The message boxes grow with the window's factor, as its dialogs do.
    messages_.SetScale(view_->WidgetScale());
    connect(view_, &CTarnwickfoldView::scaleChanged, this, [this] { messages_.SetScale(view_->WidgetScale()); });
    commands_ = new ChartViewCommands(*view_, [this] {
        CHelpDialog help(frame_.get(), view_->WidgetScale());
        RunModal(help);
    });
    connect(frame_->SavePictureAction(), &QAction::triggered, commands_, [this] { commands_->SavePicture(); });
    connect(frame_->CopyPictureAction(), &QAction::triggered, commands_, [this] { commands_->CopyPicture(); });
    commands_->SetPictureFolder(LoadWindowProfile().pictureFolder);
    connect(commands_, &ChartViewCommands::pictureFolderChanged, this, [](const QString& folder) {
        SavePictureFolder(folder);  // a profile that cannot be written keeps the folder for this run only
    });
    view_->OnInitialUpdate();
    SetUpReading();
    SetUpAnalysis();
    SetUpSheet();
    // Every text of the window and of each dialog as it opens is shown in the display script, and
    // shown again at once in another (SetShownScript).
    KeepShownTexts(frame_.get());
    SetModalPreparer([](QDialog& dialog) { KeepShownTexts(&dialog); });

    connect(frame_->AboutAction(), &QAction::triggered, this, &CTarnwickfoldApp::OnAppAbout);
    connect(frame_.get(), &CMainFrame::closed, this, [this] { ExitInstance(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { ExitInstance(); });
        connect(app, &QGuiApplication::commitDataRequest, this, &CTarnwickfoldApp::OnCommitData);
    }

    PlaceFrame();
    frame_->show();
    // The reading face, when the profile says it was shown last.
    const WindowProfile profile = LoadWindowProfile();
    if (profile.readingShown.value_or(false)) frame_->SetFace(ChartFace::Reading, profile.readingSize);
    // Where it was left, but all of it on its screen, now that the window's frame is known: the
    // factor fits the screen, so no part of the chart need be left below or beside it; a panel
    // shown from the profile narrows to what the screen leaves now that the frame is known.
    if (analysis_) analysis_->FitToView();
    frame_->KeepOnScreen();
    view_->InvalidateChart();
    return true;
}

// The analysis panel beside the chart, its command, 複製文字 and Escape; shown as the profile says.
void CTarnwickfoldApp::SetUpAnalysis()
{
    analysis_ = new AnalysisDock(*view_, frame_.get());
    frame_->addDockWidget(Qt::RightDockWidgetArea, analysis_);
    connect(commands_, &ChartViewCommands::settingsChanged, analysis_, &AnalysisDock::FollowSettings);
    connect(commands_, &ChartViewCommands::chartChanged, analysis_, &AnalysisDock::FollowChart);
    connect(view_, &CTarnwickfoldView::scaleChanged, analysis_, &AnalysisDock::FitToView);
    connect(frame_.get(), &CMainFrame::faceChanged, analysis_, &AnalysisDock::FitToView);
    connect(frame_->AnalysisPanelAction(), &QAction::toggled, analysis_, [this](bool shown) {
        analysis_->SetShown(shown);
        frame_->KeepOnScreen();  // the wider window may reach past the screen's edge
    });
    connect(frame_->CopyTextAction(), &QAction::triggered, analysis_, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(analysis_->CopyText());
    });
    auto* clear = new QAction(frame_.get());
    clear->setObjectName(QStringLiteral("commandClearFlights"));
    clear->setShortcut(QKeySequence(Qt::Key_Escape));
    clear->setShortcutContext(Qt::WindowShortcut);
    connect(clear, &QAction::triggered, analysis_, &AnalysisDock::ClearFlights);
    frame_->addAction(clear);
    commands_->SetPictureExtras(
        [this](const QImage& chart, int scale) { return analysis_->AddToPicture(chart, scale); });

    // The reading chart shows the panel's flow while the panel is shown, and its chosen flights;
    // a right-click there chooses them as on the canvas (or, without the panel, for itself).
    ReadingChartView* reading = reading_->Chart();
    AnalysisPanel* panel = analysis_->Panel();
    reading->SetFlowSource(
        [this]() -> const Flow* { return analysis_->Shown() ? &analysis_->Panel()->CurrentFlow() : nullptr; });
    connect(panel, &AnalysisPanel::overlayChanged, reading, [this, reading] {
        if (analysis_->Shown()) reading->SetFlightsPalace(analysis_->Panel()->ChosenPalace());
        reading->Refresh();
    });
    connect(reading, &ReadingChartView::palaceContext, this, [this, reading](int palace) {
        if (analysis_->Shown())
            analysis_->Panel()->ChooseFlights(palace);
        else
            reading->SetFlightsPalace(reading->FlightsPalace() == palace ? -1 : palace);
    });
    connect(clear, &QAction::triggered, reading, &ReadingChartView::ClearFlights);

    const WindowProfile profile = LoadWindowProfile();
    if (profile.panelWidth) analysis_->SetPanelWidth(*profile.panelWidth);
    // The search's last queries, kept as each search is made.
    FlowSearchSection& search = analysis_->Panel()->SearchSection();
    search.SetKeptQueries(profile.searchQueries);
    connect(&search, &FlowSearchSection::keptQueriesChanged, this,
            [](const QStringList& queries) { SaveSearchQueries(queries); });
    frame_->AnalysisPanelAction()->setChecked(profile.panelShown.value_or(false));
}

// 列印…, 預覽列印… and 匯出 PDF…: the chart the view shows with the panel's flow; the options and the
// folder are kept in the window profile.
void CTarnwickfoldApp::SetUpSheet()
{
    sheet_ = new SheetCommands(
        *view_, [this]() -> const Flow& { return analysis_->Panel()->CurrentFlow(); }, this);
    sheet_->SetMarksSource([this] {
        SheetCommands::ChartMarks marks;
        if (analysis_->Shown()) {
            marks.flow = &analysis_->Panel()->CurrentFlow();
            marks.flights = analysis_->Panel()->ChosenPalace();
        }
        return marks;
    });
    sheet_->SetSearchSource([this]() -> std::optional<SheetSearch> {
        const auto shown = analysis_->Panel()->SearchSection().Shown();
        if (!shown) return std::nullopt;
        return SheetSearch{shown->query, shown->step, shown->range, shown->runs, shown->found};
    });
    const WindowProfile profile = LoadWindowProfile();
    sheet_->SetFolder(profile.sheetFolder);
    if (profile.sheetOptions) sheet_->SetOptions(*profile.sheetOptions);
    connect(frame_->PrintAction(), &QAction::triggered, sheet_, [this] { sheet_->Print(); });
    connect(frame_->PrintPreviewAction(), &QAction::triggered, sheet_, [this] { sheet_->Preview(); });
    connect(frame_->ExportPdfAction(), &QAction::triggered, sheet_, [this] { sheet_->ExportPdf(); });
    // A profile that cannot be written keeps them for this run only.
    connect(sheet_, &SheetCommands::folderChanged, this, [](const QString& folder) { SaveSheetFolder(folder); });
    connect(sheet_, &SheetCommands::optionsChanged, this,
            [](const SheetOptions& options) { SaveSheetOptions(options); });
}

// The reading face (顯示 → 閱讀命盤): its clicks and keys through the commands, its buttons' tips,
// its brightness symbols and pictures.
void CTarnwickfoldApp::SetUpReading()
{
    reading_ = new ReadingFace(*view_, frame_.get());
    frame_->SetReadingFace(reading_);
    ReadingChartView* chart = reading_->Chart();
    connect(chart, &ReadingChartView::clicked, commands_,
            [this](const ReadingHit& hit) { commands_->HandleReadingClick(hit); });
    connect(chart, &ReadingChartView::keyPressed, commands_, [this](ChartKey key) { commands_->HandleKey(key); });
    connect(commands_, &ChartViewCommands::chartChanged, chart, &ReadingChartView::Refresh);
    for (const FormButton& b : kFormButtons)
        if (QPushButton* button = reading_->Button(b.id); button && view_->Button(b.id))
            SetShownText(button, "toolTip", KeptText(view_->Button(b.id), "toolTip"));

    const WindowProfile profile = LoadWindowProfile();
    readingChosen_ = profile.readingShown.has_value();
    frame_->BrightnessSymbolsAction()->setChecked(profile.brightnessSymbols.value_or(false));
    chart->SetBrightnessSymbols(frame_->BrightnessSymbolsAction()->isChecked());
    connect(frame_->BrightnessSymbolsAction(), &QAction::toggled, chart, [this, chart](bool symbols) {
        chart->SetBrightnessSymbols(symbols);
        readingChosen_ = true;
    });
    connect(frame_.get(), &CMainFrame::faceChanged, this, [this](ChartFace face) {
        if (face == ChartFace::Reading) readingChosen_ = true;
    });
    commands_->SetReadingPictures(
        {[this]() -> std::optional<QSize> {
             if (frame_->Face() != ChartFace::Reading) return std::nullopt;
             return reading_->Chart()->size();
         },
         [this](QSize size, bool withAnalysis) { return ReadingPicture(size, withAnalysis); }});
}

QImage CTarnwickfoldApp::ReadingPicture(QSize size, bool withAnalysis) const
{
    const ReadingChartView* chart = reading_->Chart();
    ReadingOptions options;
    options.brightnessSymbols = chart->BrightnessSymbols();
    if (withAnalysis) options = chart->Options();
    const double ratio = chart->devicePixelRatioF();
    const QImage picture = RenderReadingChart(state_, settings_, options, size.width(), size.height(), ratio);
    if (!withAnalysis || !analysis_ || !analysis_->Shown()) return picture;
    // The panel painted from its rows, at the factor nearest the chart's height.
    const int scale = std::clamp(static_cast<int>(std::lround(size.height() / 400.0)), 1, 4);
    return WithPanelBeside(picture, analysis_->Panel()->Picture(scale));
}

void CTarnwickfoldApp::PlaceFrame()
{
    const WindowProfile profile = LoadWindowProfile();
    QScreen* screen = nullptr;
    if (profile.position) screen = QGuiApplication::screenAt(*profile.position + QPoint(kVisibleStripWidth / 2, 8));
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;  // no screen to fit to: factor 1, where the window system puts it

    const double ratio = UsableDevicePixelRatio(screen->devicePixelRatio());
    const QRect available = screen->availableGeometry();
    if (scale_) {
        frame_->SetScale(*scale_);
    } else {
        const int fitting = FitDisplayScale({available.width(), available.height()}, ratio, frame_->Chrome());
        frame_->SetScale(StartDisplayScale(profile.scale, fitting));
    }

    std::vector<PixelRect> screens;
    for (const QScreen* each : QGuiApplication::screens()) {
        const QRect r = each->availableGeometry();
        screens.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    const PixelSize outer = WindowSizeAt(view_->Scale(), ratio, frame_->Chrome());
    const std::optional<PixelPoint> saved =
        profile.position ? std::optional<PixelPoint>(PixelPoint{profile.position->x(), profile.position->y()})
                         : std::nullopt;
    const PixelPoint at =
        PlaceWindow(saved, outer, screens, {available.x(), available.y(), available.width(), available.height()});
    frame_->move(at.x, at.y);
}

void CTarnwickfoldApp::SaveWindow() const
{
    // A profile that cannot be written is left as it was.
    if (frame_ && view_) SaveWindowProfile(view_->Scale(), frame_->pos());
    if (analysis_) SaveAnalysisPanel(analysis_->Shown(), analysis_->PanelWidth());
    // The reading face's state only once it was chosen, so a profile that never saw it stays as it was.
    if (frame_ && reading_ && readingChosen_)
        SaveReadingFace(frame_->Face() == ChartFace::Reading, frame_->ReadingSize(),
                        frame_->BrightnessSymbolsAction()->isChecked());
}

int CTarnwickfoldApp::ExitInstance()
{
    if (!exited_) {
        exited_ = true;
        SaveSettings(settings_, state_);  // a registry that cannot be written is left as it was
        SaveWindow();
    }
    return 0;
}

// The session is ending, and the program may not get to its own exit: keep the input now. The
// session may yet be cancelled, so this does not count as the exit.
void CTarnwickfoldApp::OnCommitData(QSessionManager&)
{
    SaveSettings(settings_, state_);
    SaveWindow();
}

void CTarnwickfoldApp::OnAppAbout()
{
    CAboutDialog about(frame_.get(), view_ ? view_->WidgetScale() : 1);
    RunModal(about);
}

}  // namespace twf
