#include "view/qt/busy_indication.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QStatusBar>

#include "model/qt/shown_text.h"

namespace twf {

BusyIndication::BusyIndication(QWidget* window, const QString& doing) : active_(true)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    auto* main = qobject_cast<QMainWindow*>(window ? window->window() : nullptr);
    if (!main) return;
    status_ = main->statusBar();
    status_->showMessage(Shown(doing));
    // The work holds up the event loop: the message is painted now, not after it.
    status_->repaint();
}

BusyIndication::~BusyIndication() { End(); }

void BusyIndication::End()
{
    if (!active_) return;
    active_ = false;
    if (status_) status_->clearMessage();
    QApplication::restoreOverrideCursor();
}

}  // namespace twf
