#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "model/messages.h"
#include "support/qt/dialog_driving.h"

namespace twf {
namespace {

TEST(QtMessageBox, ShowsTheFixedTextModallyWithOneOkButton)
{
    QString shownText;
    QStringList buttons;
    bool modal = false;
    test::DialogAnswers answers;
    answers.Then<QMessageBox>([&](QMessageBox& box) {
        modal = box.isModal();
        shownText = box.text();
        for (QAbstractButton* b : box.buttons()) buttons << b->text();
        if (!box.buttons().isEmpty()) box.buttons().front()->click();
    });
    QtMessageBox messages;
    messages.Show(kConversionFailedMessage);
    EXPECT_EQ(answers.Answered(), 1);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownText, QStringLiteral("新曆轉換農曆失敗"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("確定")});
}

}  // namespace
}  // namespace twf
