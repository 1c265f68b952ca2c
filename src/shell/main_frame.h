#pragma once
// CMainFrame: the program's window, titled "紫微斗數", with the command bar (the menu "關於" and
// the two hour-step tool buttons) above the chart view.

#include <QMainWindow>

class QAction;
class QToolBar;

namespace twf {

class CTarnwickfoldDoc;
class CTarnwickfoldView;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The frame takes the view as its one child.
    CMainFrame(CTarnwickfoldDoc& document, CTarnwickfoldView* view, QWidget* parent = nullptr);

    // Builds the command bar: the menu, the tool bar and its images, the shortcuts. Returns false,
    // and the frame must not be used, when a part of it cannot be made.
    bool Create();

    CTarnwickfoldDoc& Document() { return document_; }
    CTarnwickfoldView* View() const { return view_; }

    // Command 57664, "關於紫微斗數".
    QAction* AboutAction() const { return about_; }
    // Commands 32788 and 32789 of the tool bar.
    QAction* HourStepBackAction() const { return hourStepBack_; }
    QAction* HourStepForwardAction() const { return hourStepForward_; }
    // Ctrl+Q: closes the frame, which ends the program.
    QAction* QuitAction() const { return quit_; }

signals:
    // The frame was closed: the program is ending.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CTarnwickfoldDoc& document_;
    CTarnwickfoldView* view_;
    QToolBar* commandBar_ = nullptr;
    QAction* about_ = nullptr;
    QAction* hourStepBack_ = nullptr;
    QAction* hourStepForward_ = nullptr;
    QAction* quit_ = nullptr;
};

}  // namespace twf
