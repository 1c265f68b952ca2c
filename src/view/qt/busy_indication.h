#pragma once
// While it lives: the wait cursor over the program and, in the window's status bar, what is being
// done ("正在儲存圖片…"), shown at once, for work that may take longer than a glance (a large
// picture written as PNG). The cursor and the status bar are as before once it ends.

#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

namespace twf {

class BusyIndication {
public:
    // `window` is the program's main window, or any widget in it; without a status bar only the
    // cursor shows.
    BusyIndication(QWidget* window, const QString& doing);
    ~BusyIndication();
    BusyIndication(const BusyIndication&) = delete;
    BusyIndication& operator=(const BusyIndication&) = delete;

    // Ends it before its scope does (before a message box about the work, say).
    void End();

private:
    QPointer<QStatusBar> status_;
    bool active_ = false;
};

}  // namespace twf
