#pragma once
// The message box of the window program: a modal box with the fixed text and one "確定" button.

#include <QPointer>
#include <QWidget>

#include "platform/message_box.h"

namespace twf {

class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the box is shown over; none centres it on the screen.
    void SetParent(QWidget* parent) { parent_ = parent; }
    // The window's widget factor, which the box grows with [1, 4].
    void SetScale(int widgetScale) { scale_ = widgetScale; }
    void Show(std::u16string_view text) override;

private:
    QPointer<QWidget> parent_;
    int scale_ = 1;
};

}  // namespace twf
