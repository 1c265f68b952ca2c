#pragma once
// Driving dialogs as a user would: answering the dialogs the code under test runs, in the order
// they come up, and tapping a list's item by its text.

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/qt/modal_run.h"

namespace twf::test {

// While it lives, every dialog run through RunModal is answered in place instead of in a modal
// loop: the dialog is shown, the next action drives it as a user would and must close it, and the
// dialog's result is what the run returns. Dialogs opened from a dialog take the next actions.
// A dialog left open or with no action left fails the test and is rejected.
class DialogAnswers {
public:
    DialogAnswers()
    {
        previous_ = SetModalAnswerer([this](QDialog& dialog) { return Answer(dialog); });
    }
    ~DialogAnswers()
    {
        SetModalAnswerer(std::move(previous_));
        EXPECT_TRUE(pending_.empty()) << pending_.size() << " dialog(s) expected but never run";
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The next dialog must be a T; `act` drives it.
    template <typename T>
    DialogAnswers& Then(std::function<void(T&)> act)
    {
        pending_.push_back([act = std::move(act)](QDialog& dialog) {
            auto* typed = qobject_cast<T*>(&dialog);
            ASSERT_NE(typed, nullptr) << "another dialog came up: " << dialog.windowTitle().toStdString();
            act(*typed);
        });
        return *this;
    }
    // Every dialog after the queued ones is answered with `act`.
    void ThenEvery(std::function<void(QDialog&)> act) { every_ = std::move(act); }

    // How many dialogs came up.
    int Answered() const { return answered_; }

private:
    int Answer(QDialog& dialog)
    {
        ++answered_;
        std::function<void(QDialog&)> act;
        if (!pending_.empty()) {
            act = std::move(pending_.front());
            pending_.pop_front();
        } else if (every_) {
            act = every_;
        } else {
            ADD_FAILURE() << "a dialog came up that the test did not expect: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        dialog.setResult(0);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        act(dialog);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog was left open: " << dialog.windowTitle().toStdString();
            dialog.reject();
        }
        return dialog.result();
    }

    ModalAnswerer previous_;
    std::deque<std::function<void(QDialog&)>> pending_;
    std::function<void(QDialog&)> every_;
    int answered_ = 0;
};

// Clicks the one item with this text, as the user taps it.
inline void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

}  // namespace twf::test
