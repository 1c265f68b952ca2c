#pragma once
// CHelpDialog (template 165, "說明"): what the form's buttons do, the annotated picture of the
// taps (bitmap 164), the window's own commands and their keys (zoom, picture, hour steps) and a
// "關閉" button.

#include <QDialog>

namespace twf {

class CHelpDialog : public QDialog {
    Q_OBJECT

public:
    explicit CHelpDialog(QWidget* parent = nullptr, int scale = 1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scale_;
};

}  // namespace twf
