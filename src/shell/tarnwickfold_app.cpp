#include "shell/tarnwickfold_app.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSessionManager>

#include "platform/qt/bitmaps.h"
#include "settings/settings_store.h"
#include "shell/about_dialog.h"
#include "shell/help_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_doc.h"
#include "view/qt/chart_view.h"
#include "view/qt/chart_view_commands.h"

namespace twf {

CTarnwickfoldApp::CTarnwickfoldApp(std::unique_ptr<Clock> clock, int scale, QObject* parent)
    : QObject(parent), clock_(clock ? std::move(clock) : std::make_unique<LocalClock>()), scale_(scale)
{
}

CTarnwickfoldApp::~CTarnwickfoldApp() = default;

bool CTarnwickfoldApp::InitInstance()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwickfold"));
    InitResources();
    const QImage icon = LoadProgramIcon();
    if (!icon.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    document_ = std::make_unique<CTarnwickfoldDoc>();
    if (!document_->OnNewDocument()) return false;
    view_ = new CTarnwickfoldView(state_, settings_, *clock_, messages_, scale_);
    frame_ = std::make_unique<CMainFrame>(*document_, view_);
    if (!frame_->Create()) {
        frame_.reset();
        view_ = nullptr;
        return false;
    }
    messages_.SetParent(frame_.get());
    new ChartViewCommands(*view_, [this] {
        CHelpDialog help(frame_.get(), scale_);
        help.exec();
    });
    view_->OnInitialUpdate();

    connect(frame_->AboutAction(), &QAction::triggered, this, &CTarnwickfoldApp::OnAppAbout);
    connect(frame_.get(), &CMainFrame::closed, this, [this] { ExitInstance(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { ExitInstance(); });
        connect(app, &QGuiApplication::commitDataRequest, this, &CTarnwickfoldApp::OnCommitData);
    }

    frame_->show();
    view_->InvalidateChart();
    return true;
}

int CTarnwickfoldApp::ExitInstance()
{
    if (!exited_) {
        exited_ = true;
        SaveSettings(settings_, state_);  // a registry that cannot be written is left as it was
    }
    return 0;
}

// The session is ending, and the program may not get to its own exit: keep the input now. The
// session may yet be cancelled, so this does not count as the exit.
void CTarnwickfoldApp::OnCommitData(QSessionManager&) { SaveSettings(settings_, state_); }

void CTarnwickfoldApp::OnAppAbout()
{
    CAboutDialog about(frame_.get(), scale_);
    about.exec();
}

}  // namespace twf
