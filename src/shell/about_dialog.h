#pragma once
// CAboutDialog (template 100): the program icon, "紫微斗數" in blue and "專業版 2.0" in magenta,
// centred over its owner, and a "關閉" button. Enter, Escape, that button or the window's close
// button end it.

#include <QDialog>

namespace twf {

class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr, int scale = 1);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace twf
