#pragma once
// CHelpDialog (template 165, "說明"): what the form's buttons do, the annotated picture of the
// taps (bitmap 164) and a "關閉" button; beside them every mouse action and key of the window and
// what the marks of the copied text mean.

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
