#include "dateentry/qt/date_entry_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "dateentry/entry_problem.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"

namespace twf {
namespace {

using test::Moment;

class DateEntryDialogTest : public testing::Test {
protected:
    void Open(const SystemTime& birth, int16_t gender = 0, int scale = 1)
    {
        dialog = std::make_unique<DateEntryDialog>(birth, gender, nullptr, scale);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    QListWidget* List(DigitList list) const { return dialog->DigitListWidget(list); }

    QString Shown(DigitList list) const
    {
        const QListWidgetItem* item = List(list)->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }

    QString Heading(Heading column) const { return dialog->HeadingLabel(column)->text(); }

    // Clicks the item with this text, as the user taps it.
    void Pick(QListWidget* list, const QString& text) { test::ClickItem(list, text); }
    void Pick(DigitList list, const QString& text) { Pick(List(list), text); }

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2)); }

    std::unique_ptr<DateEntryDialog> dialog;
};

TEST_F(DateEntryDialogTest, OpensOnTheBirthMoment)
{
    Open(Moment(2003, 12, 24, 10, 5), 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("輸入日期"));
    const char* expected[kDigitListCount] = {"20", "0", "3", "12", "2", "4", "1", "0", "0", "5"};
    for (int i = 0; i < kDigitListCount; ++i)
        EXPECT_EQ(Shown(static_cast<DigitList>(i)), QString::fromUtf8(expected[i])) << "list " << i;
    EXPECT_EQ(dialog->GenderList()->currentItem()->text(), QStringLiteral("女"));
    EXPECT_EQ(dialog->HourPicker()->currentText(), QStringLiteral("巳時09:00-10:59"));
    EXPECT_EQ(dialog->HourPicker()->count(), 13);
    EXPECT_EQ(dialog->TimeReference()->count(), 17);
    EXPECT_EQ(dialog->TimeReference()->currentText(), QStringLiteral("洛陽時差參考:"));
    EXPECT_EQ(dialog->TimeReference()->itemText(16), QStringLiteral("倫敦: +7.5小時"));
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("新2003年"));
    EXPECT_EQ(Heading(Heading::Month), QStringLiteral("12月"));
    EXPECT_EQ(Heading(Heading::Day), QStringLiteral("24日"));
    EXPECT_EQ(Heading(Heading::Hour), QStringLiteral("10時"));
    EXPECT_EQ(Heading(Heading::Minute), QStringLiteral("5分"));
    EXPECT_FALSE(dialog->LunarBox()->isChecked());
    EXPECT_FALSE(dialog->LeapBox()->isVisible());
    EXPECT_TRUE(dialog->ConfirmButton()->isVisible());
    EXPECT_TRUE(dialog->CancelButton()->isVisible());
    EXPECT_FALSE(dialog->Notice()->isVisible());
}

TEST_F(DateEntryDialogTest, PickingDigitsHidesAndShowsConfirm)
{
    Open(Moment(2003, 12, 24, 10, 5));
    Pick(DigitList::YearUnits, "1");
    Pick(DigitList::Month, "2");
    Pick(DigitList::DayTens, "2");
    Pick(DigitList::DayUnits, "9");
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("新2001年"));
    EXPECT_EQ(Heading(Heading::Month), QStringLiteral("2月"));
    EXPECT_EQ(Heading(Heading::Day), QStringLiteral("29日"));
    EXPECT_FALSE(dialog->ConfirmButton()->isVisible());

    Pick(DigitList::YearUnits, "4");
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("新2004年"));
    EXPECT_TRUE(dialog->ConfirmButton()->isVisible());

    Pick(DigitList::HourTens, "2");
    Pick(DigitList::HourUnits, "4");
    EXPECT_EQ(Heading(Heading::Hour), QStringLiteral("24時"));
    EXPECT_EQ(dialog->HourPicker()->currentText(), QStringLiteral("早子00:00-00:59"));
    EXPECT_FALSE(dialog->ConfirmButton()->isVisible());

    // A second click on the selected item keeps it selected.
    Pick(DigitList::HourUnits, "4");
    EXPECT_EQ(Shown(DigitList::HourUnits), QStringLiteral("4"));
}

class DateEntryReason : public DateEntryDialogTest, public testing::WithParamInterface<int> {};

// While "確定" is hidden a short line says why, in the notice's rectangle (the notice shows only
// for a valid date), clear of every other control and wholly inside its box at every factor.
TEST_P(DateEntryReason, SaysWhyConfirmIsHiddenInTheNoticesPlace)
{
    const int scale = GetParam();
    Open(Moment(2003, 12, 24, 10, 5), 0, scale);
    QLabel* reason = dialog->ConfirmHiddenReason();
    ASSERT_NE(reason, nullptr);
    EXPECT_FALSE(reason->isVisible());

    Pick(DigitList::YearUnits, "1");
    Pick(DigitList::Month, "2");
    Pick(DigitList::DayTens, "2");
    Pick(DigitList::DayUnits, "9");
    EXPECT_FALSE(dialog->ConfirmButton()->isVisible());
    EXPECT_TRUE(reason->isVisible());
    EXPECT_FALSE(dialog->Notice()->isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("2001年2月只有28日"));
    EXPECT_EQ(reason->geometry(), dialog->Notice()->geometry());
    for (QWidget* other : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == reason || !other->isVisible()) continue;
        EXPECT_FALSE(reason->geometry().intersects(other->geometry()))
            << other->metaObject()->className() << " " << other->objectName().toStdString();
    }

    // Every kind of reason fits its box.
    const QFontMetrics metrics(reason->font());
    const std::u16string texts[] = {
        EntryProblemText({}, false, EntryProblem::Incomplete),
        EntryProblemText({1800, 1, 1, 0, 0}, false, EntryProblem::YearOutsideRange),
        EntryProblemText({2001, 12, 32, 0, 0}, false, EntryProblem::NoSuchDay),
        EntryProblemText({2004, 12, 31, 0, 0}, true, EntryProblem::NoSuchLunarDay),
        EntryProblemText({2004, 12, 1, 0, 0}, true, EntryProblem::NoSuchLeapMonth),
        EntryProblemText({2005, 12, 1, 0, 0}, true, EntryProblem::NoSuchLeapMonth),
        EntryProblemText({2004, 12, 1, 29, 0}, false, EntryProblem::NoSuchHour),
        EntryProblemText({2034, 12, 1, 0, 0}, false, EntryProblem::OutsideLunarTables),
    };
    for (const std::u16string& text : texts) {
        ASSERT_FALSE(text.empty());
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdU16String(text)), reason->width())
            << "factor " << scale << ": " << QString::fromStdU16String(text).toStdString();
        EXPECT_LE(metrics.height(), reason->height());
    }

    // A valid date again: the reason goes, "確定" comes back.
    Pick(DigitList::YearUnits, "4");
    EXPECT_TRUE(dialog->ConfirmButton()->isVisible());
    EXPECT_FALSE(reason->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Factors, DateEntryReason, testing::Values(1, 2, 3, 4));

TEST_F(DateEntryDialogTest, PickerSetsTheHourDigitsAndKeepsTheMinutes)
{
    Open(Moment(2003, 12, 24, 10, 47));
    QComboBox* picker = dialog->HourPicker();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_End);  // 夜子
    EXPECT_EQ(Shown(DigitList::HourTens), QStringLiteral("2"));
    EXPECT_EQ(Shown(DigitList::HourUnits), QStringLiteral("3"));
    EXPECT_EQ(Heading(Heading::Hour), QStringLiteral("23時"));
    QTest::keyClick(picker, Qt::Key_Home);  // 早子
    EXPECT_EQ(Shown(DigitList::HourTens), QStringLiteral("0"));
    EXPECT_EQ(Shown(DigitList::HourUnits), QStringLiteral("0"));
    QTest::keyClick(picker, Qt::Key_Down);  // 丑時
    EXPECT_EQ(Shown(DigitList::HourUnits), QStringLiteral("1"));
    EXPECT_EQ(picker->currentText(), QStringLiteral("丑時01:00-02:59"));
    EXPECT_EQ(Shown(DigitList::MinuteTens), QStringLiteral("4"));
    EXPECT_EQ(Shown(DigitList::MinuteUnits), QStringLiteral("7"));
}

TEST_F(DateEntryDialogTest, LunarAndLeapBoxes)
{
    Open(Moment(2004, 2, 10, 8, 0));
    Click(dialog->LunarBox());
    EXPECT_TRUE(dialog->LunarBox()->isChecked());
    EXPECT_TRUE(dialog->LeapBox()->isVisible());
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("農2004年"));
    Click(dialog->LeapBox());
    EXPECT_EQ(Heading(Heading::Month), QStringLiteral("閏2月"));
    EXPECT_TRUE(dialog->ConfirmButton()->isVisible());
    Pick(DigitList::Month, "3");
    EXPECT_FALSE(dialog->ConfirmButton()->isVisible());

    Click(dialog->LunarBox());
    EXPECT_FALSE(dialog->LunarBox()->isChecked());
    EXPECT_FALSE(dialog->LeapBox()->isVisible());
    EXPECT_FALSE(dialog->LeapBox()->isChecked());
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("新2004年"));
    EXPECT_EQ(Heading(Heading::Month), QStringLiteral("3月"));
    EXPECT_TRUE(dialog->ConfirmButton()->isVisible());
}

TEST_F(DateEntryDialogTest, NoticeNamesTheRegionsInWhiteOnRed)
{
    Open(Moment(1955, 6, 1, 12, 0));
    QLabel* notice = dialog->Notice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("香港澳門臺灣夏令"));

    const QImage image = dialog->grab().toImage();
    const QRect area = notice->geometry();
    EXPECT_EQ(image.pixelColor(area.left() + 1, area.top() + 1), QColor(255, 0, 0));
    int white = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 255)) ++white;
    EXPECT_GT(white, 20);  // the text

    Pick(DigitList::YearTens, "8");  // 1985: none
    EXPECT_FALSE(notice->isVisible());
    Pick(DigitList::YearUnits, "6");  // 1986-06-01
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("中國夏令"));
}

TEST_F(DateEntryDialogTest, LaysOutTheTemplateAtTheScale)
{
    struct Case {
        int scale;
        QSize dialog;
        QRect confirm, century, notice, picker;
    };
    // Dialog units: x × 7 / 4 and y × 14 / 8 pixels, then times the scale.
    const Case cases[] = {
        {1, {222, 238}, {171, 213, 42, 22}, {3, 21, 19, 147}, {3, 218, 117, 17}, {99, 169, 120, 19}},
        {2, {444, 476}, {342, 426, 84, 44}, {6, 42, 38, 294}, {6, 436, 234, 34}, {198, 338, 240, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Open(Moment(2003, 12, 24, 10, 5), 0, c.scale);
        EXPECT_EQ(dialog->size(), c.dialog);
        EXPECT_EQ(dialog->ConfirmButton()->geometry(), c.confirm);
        EXPECT_EQ(List(DigitList::Century)->geometry(), c.century);
        EXPECT_EQ(dialog->Notice()->geometry(), c.notice);
        EXPECT_EQ(dialog->HourPicker()->geometry(), c.picker);
        // Every item of the tallest lists is in view without scrolling.
        for (DigitList list : {DigitList::YearUnits, DigitList::Month}) {
            QListWidget* widget = List(list);
            const QRect last = widget->visualItemRect(widget->item(widget->count() - 1));
            EXPECT_TRUE(widget->viewport()->rect().contains(last)) << static_cast<int>(list);
        }
    }
}

TEST_F(DateEntryDialogTest, PaintsItsGroundAndControlColours)
{
    Open(Moment(2003, 12, 24, 10, 5));
    const QImage image = dialog->grab().toImage();
    // Between the gender list and the notice nothing stands: the dialog's own ground.
    EXPECT_EQ(image.pixelColor(4, 207), QColor(230, 230, 200));
    EXPECT_EQ(image.pixelColor(dialog->width() - 2, 6), QColor(230, 230, 200));
    EXPECT_EQ(dialog->LunarBox()->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(dialog->LunarBox()->palette().color(QPalette::Window), QColor(230, 230, 200));
    EXPECT_EQ(dialog->ConfirmButton()->palette().color(QPalette::ButtonText), QColor(100, 100, 200));
    EXPECT_EQ(dialog->CancelButton()->palette().color(QPalette::ButtonText), QColor(0, 150, 0));
    EXPECT_EQ(dialog->CancelButton()->palette().color(QPalette::Button), QColor(230, 255, 231));
    // A check box's label is drawn in magenta.
    const QRect box = dialog->LunarBox()->geometry();
    int magenta = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 255)) ++magenta;
    EXPECT_GT(magenta, 10);
}

TEST_F(DateEntryDialogTest, KeyboardMovesDigitsAndConfirms)
{
    Open(Moment(2003, 12, 24, 10, 5));
    QListWidget* units = List(DigitList::YearUnits);
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Up);
    EXPECT_EQ(Heading(Heading::Year), QStringLiteral("新2002年"));
    QTest::keyClick(units, Qt::Key_Right);
    ASSERT_TRUE(List(DigitList::Month)->hasFocus());
    QTest::keyClick(List(DigitList::Month), Qt::Key_Up);
    EXPECT_EQ(Heading(Heading::Month), QStringLiteral("11月"));
    QTest::keyClick(List(DigitList::Month), Qt::Key_Left);
    EXPECT_TRUE(units->hasFocus());

    // 2002-02-24 → 2001-02-29 by keys: Enter does nothing while "確定" is hidden.
    QTest::keyClick(units, Qt::Key_Up);
    QTest::keyClick(units, Qt::Key_Right);
    QTest::keyClick(List(DigitList::Month), Qt::Key_Home);
    QTest::keyClick(List(DigitList::Month), Qt::Key_Down);
    QTest::keyClick(List(DigitList::Month), Qt::Key_Right);
    QTest::keyClick(List(DigitList::DayTens), Qt::Key_Right);
    QTest::keyClick(List(DigitList::DayUnits), Qt::Key_End);
    EXPECT_EQ(Heading(Heading::Day), QStringLiteral("29日"));
    EXPECT_FALSE(dialog->ConfirmButton()->isVisible());
    QTest::keyClick(List(DigitList::DayUnits), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Result());

    QTest::keyClick(List(DigitList::DayUnits), Qt::Key_Up);  // 28
    ASSERT_TRUE(dialog->ConfirmButton()->isVisible());
    QTest::keyClick(List(DigitList::DayUnits), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->Result());
    EXPECT_EQ(ComposeEnteredMoment(*dialog->Result()), (EnteredMoment{2001, 2, 28, 10, 5}));
}

TEST_F(DateEntryDialogTest, EscapeCancels)
{
    Open(Moment(2003, 12, 24, 10, 5));
    QTest::keyClick(List(DigitList::Century), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Result());
}

// The dialog's answer when it comes up: 女, then a press of its confirm or cancel button.
void PressWhenShown(test::DialogAnswers& answers, bool confirm)
{
    answers.Then<DateEntryDialog>([confirm](DateEntryDialog& shown) {
        QListWidget* gender = shown.GenderList();
        QTest::mouseClick(gender->viewport(), Qt::LeftButton, {}, gender->visualItemRect(gender->item(1)).center());
        QTest::mouseClick(confirm ? shown.ConfirmButton() : shown.CancelButton(), Qt::LeftButton);
    });
}

TEST(RunDateEntryDialog, ReturnsTheSelectionsOnlyOnConfirm)
{
    test::DialogAnswers answers;
    PressWhenShown(answers, true);
    const std::optional<DateEntryFields> confirmed = RunDateEntryDialog(Moment(2003, 12, 24, 10, 5), 0);
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->digits, (std::array<int16_t, kDigitListCount>{1, 0, 3, 11, 2, 4, 1, 0, 0, 5}));
    EXPECT_EQ(confirmed->gender, 1);
    EXPECT_EQ(confirmed->lunar, 0);
    EXPECT_EQ(confirmed->leap, 0);

    PressWhenShown(answers, false);
    EXPECT_FALSE(RunDateEntryDialog(Moment(2003, 12, 24, 10, 5), 0));
}

}  // namespace
}  // namespace twf
