// The window program: one application object, one frame, one chart view.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "model/qt/shown_text.h"
#include "shell/quit_on_signal.h"
#include "shell/tarnwickfold_app.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnwickfold"));  // the installed .desktop entry
    // Qt's own dialogs (the file dialog, the edit menus) speak Chinese like the program, in its
    // display script, where Qt's translations are installed.
    const twf::QtTextsInScript qtTexts;
    twf::QuitOnTerminationSignals(app);

    twf::CTarnwickfoldApp program;
    if (!program.InitInstance()) {
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("紫微斗數"));
        box.setText(QStringLiteral("無法建立主視窗，程式將結束。"));
        box.addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
        box.exec();
        return 1;
    }
    const int status = QApplication::exec();
    program.ExitInstance();  // already done when the frame closed or the loop quit; repeats nothing
    return status;
}
