#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "model/messages.h"

namespace twf {
namespace {

TEST(QtMessageBox, ShowsTheFixedTextModallyWithOneOkButton)
{
    QString shownText;
    QStringList buttons;
    bool modal = false;
    // The box runs its own event loop; look at it from inside that loop, then press its button.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        modal = box->isModal();
        shownText = box->text();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        if (!box->buttons().isEmpty()) box->buttons().front()->click();
    });
    QtMessageBox messages;
    messages.Show(kConversionFailedMessage);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownText, QStringLiteral("新曆轉換農曆失敗"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("確定")});
}

}  // namespace
}  // namespace twf
