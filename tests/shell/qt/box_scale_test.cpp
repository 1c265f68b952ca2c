// The window's message boxes, the 找不到 box of the record browser and the picture's factor dialog
// grow with the window's factor, as its other dialogs do.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "model/messages.h"
#include "platform/qt/box_scale.h"
#include "platform/qt/qt_message_box.h"
#include "records/qt/record_browser_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_picture.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

using test::OnXvfb;
using test::Today;

int UsualPixels() { return QFontInfo(QApplication::font()).pixelSize(); }

struct SeenBox {
    int pixels = 0;
    int width = 0;
    int textWidth = 0;
    int iconWidth = 0;
    QString text;
};

// Answers the next message box with its button, noting its font and size once laid out.
void NoteAndClose(test::DialogAnswers& answers, SeenBox& seen)
{
    answers.Then<QMessageBox>([&seen](QMessageBox& box) {
        QApplication::processEvents();
        seen.pixels = QFontInfo(box.font()).pixelSize();
        seen.width = box.width();
        seen.text = box.text();
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) seen.textWidth = label->width();
        seen.iconWidth = box.iconPixmap().width();
        box.buttons().constFirst()->click();
    });
}

TEST(BoxScale, TheMessageBoxGrowsWithTheFactorAndKeepsItsTextOnOneLine)
{
    SeenBox one;
    SeenBox two;
    {
        test::DialogAnswers answers;
        NoteAndClose(answers, one);
        NoteAndClose(answers, two);
        QtMessageBox messages;
        messages.Show(kConversionFailedMessage);
        messages.SetScale(2);
        messages.Show(kConversionFailedMessage);
    }
    EXPECT_EQ(one.text, QStringLiteral("新曆轉換農曆失敗"));
    EXPECT_EQ(one.pixels, UsualPixels()) << "factor 1: the box as it always was";
    EXPECT_EQ(two.pixels, 2 * UsualPixels());
    EXPECT_GE(two.width, 2 * one.width - 40);
    EXPECT_GE(two.textWidth, QFontMetrics(ScaledWidgetFont(2)).horizontalAdvance(two.text)) << "on one line";
}

TEST(BoxScale, AFailureBoxOverTheWindowTakesTheWindowsFactor)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    test::TempHome home;
    for (int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        CTarnwickfoldApp app(Today(), factor);
        ASSERT_TRUE(app.InitInstance());
        SeenBox seen;
        {
            test::DialogAnswers answers;
            NoteAndClose(answers, seen);
            ReportFailure(app.MainFrame(), QStringLiteral("無法儲存圖片：資料夾不存在。\n/tmp/x/y.png"));
        }
        EXPECT_EQ(seen.pixels, factor * UsualPixels());
        EXPECT_GE(seen.iconWidth, 32 * factor - 8);
        app.MainFrame()->close();
    }
}

TEST(BoxScale, TheRecordBrowsersNothingFoundBoxGrowsWithTheWindow)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    test::TempHome home;
    CTarnwickfoldApp app(Today(), 2);
    ASSERT_TRUE(app.InitInstance());
    SeenBox seen;
    {
        test::DialogAnswers answers;
        answers.Then<RecordBrowserDialog>([&answers, &seen](RecordBrowserDialog& d) {
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(kIdSearch)), Qt::LeftButton);
            auto* text = qobject_cast<QLineEdit*>(d.Control(kIdSearchEdit));
            ASSERT_NE(text, nullptr);
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("無此人"));
            QApplication::sendEvent(text, &typed);
            NoteAndClose(answers, seen);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(kIdSearchOn)), Qt::LeftButton);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(kIdAbandonSearch)), Qt::LeftButton);
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(kIdClose)), Qt::LeftButton);
        });
        app.View()->IssueCommand(kCommandRecords);
    }
    EXPECT_EQ(seen.text, QStringLiteral("找不到"));
    EXPECT_EQ(seen.pixels, 2 * UsualPixels());
    app.MainFrame()->close();
}

TEST(BoxScale, ThePicturesFactorDialogGrowsWithTheWindow)
{
    for (int factor : {1, 3}) {
        SCOPED_TRACE(factor);
        int pixels = 0;
        int width = 0;
        test::DialogAnswers answers;
        answers.Then<QDialog>([&](QDialog& options) {
            QApplication::processEvents();
            pixels = QFontInfo(options.findChild<QComboBox*>(QStringLiteral("pictureScale"))->font()).pixelSize();
            width = options.findChild<QCheckBox*>(QStringLiteral("pictureWithAnalysis"))->width();
            options.reject();
        });
        EXPECT_FALSE(AskPictureFile(nullptr, {1, factor, QString(), QString()},
                                    [](QWidget*, const QString&) { return std::optional<QString>(); }));
        EXPECT_EQ(pixels, factor * UsualPixels());
        EXPECT_GE(width,
                  QFontMetrics(ScaledWidgetFont(factor)).horizontalAdvance(QStringLiteral("包含分析面板及四化箭頭")));
    }
}

}  // namespace
}  // namespace twf
