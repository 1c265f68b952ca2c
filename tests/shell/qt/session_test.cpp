// Drives the real window as a user would, from start to exit and into the next start.

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "dateentry/qt/date_entry_dialog.h"
#include "records/qt/record_browser_dialog.h"
#include "records/record_store.h"
#include "settings/qt/settings_dialog.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/chart_geometry.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

using test::Today;

using test::ClickItem;

void Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

void TypeInto(QWidget* edit, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

SystemTime DateAndTime(const SystemTime& t) { return test::Moment(t.year, t.month, t.day, t.hour, t.minute); }

TEST(Session, InputStepsBoardRecordsSettingsAndTheNextStartShowsTheSame)
{
    test::TempHome home;
    {
        CTarnwickfoldApp app(Today());
        ASSERT_TRUE(app.InitInstance());
        CTarnwickfoldView& view = *app.View();
        EXPECT_EQ(DateAndTime(app.State().birthTime), test::Moment(2026, 12, 18, 9, 30));

        test::DialogAnswers answers;
        // 輸入: 4 February 1984, 22:30, female.
        answers.Then<DateEntryDialog>([](DateEntryDialog& d) {
            ClickItem(d.DigitListWidget(DigitList::Century), "19");
            ClickItem(d.DigitListWidget(DigitList::YearTens), "8");
            ClickItem(d.DigitListWidget(DigitList::YearUnits), "4");
            ClickItem(d.DigitListWidget(DigitList::Month), "2");
            ClickItem(d.DigitListWidget(DigitList::DayTens), "0");
            ClickItem(d.DigitListWidget(DigitList::DayUnits), "4");
            ClickItem(d.DigitListWidget(DigitList::HourTens), "2");
            ClickItem(d.DigitListWidget(DigitList::HourUnits), "2");
            ClickItem(d.DigitListWidget(DigitList::MinuteTens), "3");
            ClickItem(d.DigitListWidget(DigitList::MinuteUnits), "0");
            ClickItem(d.GenderList(), QStringLiteral("女"));
            Click(d.ConfirmButton());
        });
        Click(view.Button(kCommandInput));
        EXPECT_EQ(DateAndTime(app.State().birthTime), test::Moment(1984, 2, 4, 22, 30));
        EXPECT_EQ(app.State().gender, 1);
        EXPECT_EQ(app.State().hourPosition, 11);  // 亥

        // One double hour forward: the late 子 hour of the same day.
        app.MainFrame()->HourStepForwardAction()->trigger();
        EXPECT_EQ(DateAndTime(app.State().birthTime), test::Moment(1984, 2, 4, 23, 30));
        EXPECT_EQ(app.State().hourPosition, 0);

        // 天地人: 地盤.
        Click(view.Button(kCommandBoardMode));
        EXPECT_EQ(app.State().boardMode, 1);

        // 紀錄: add the chart on screen as a person, then take it over with 命盤.
        answers.Then<RecordBrowserDialog>([](RecordBrowserDialog& d) {
            Click(d.Control(kIdAdd));
            TypeInto(d.Control(kIdNameEdit), QStringLiteral("司馬\U00020B9F"));
            Click(d.Control(kIdConfirmAdd));
            Click(d.Control(kIdShowChart));
        });
        Click(view.Button(kCommandRecords));
        EXPECT_EQ(app.State().personName.view(), u"司馬\U00020B9F");
        EXPECT_EQ(app.State().recordIndex, 1);

        // 設定: black and white.
        answers.Then<CSettingsDialog>([](CSettingsDialog& d) {
            auto* colour = qobject_cast<QComboBox*>(d.Control(1130));
            ASSERT_NE(colour, nullptr);
            colour->setFocus();
            QTest::keyClick(colour, Qt::Key_Up);
            EXPECT_EQ(colour->currentText(), QStringLiteral("黑白"));
            Click(d.Control(1));
        });
        Click(view.Button(kCommandSettings));
        EXPECT_EQ(app.Settings().colourMode, 0);

        app.MainFrame()->close();
    }

    // The next start shows the same chart and options.
    CTarnwickfoldApp next(Today());
    ASSERT_TRUE(next.InitInstance());
    EXPECT_EQ(DateAndTime(next.State().birthTime), test::Moment(1984, 2, 4, 23, 30));
    EXPECT_EQ(next.State().gender, 1);
    EXPECT_EQ(next.State().boardMode, 1);
    EXPECT_EQ(next.State().personName.view(), u"司馬\U00020B9F");
    EXPECT_EQ(next.State().recordIndex, 1);
    EXPECT_EQ(next.Settings().colourMode, 0);
    EXPECT_EQ(next.State().lunarDay, 3);

    RecordingMessageBox messages;
    RecordStore store(messages);
    ASSERT_TRUE(store.OpenOrCreateStore());
    EXPECT_EQ(store.Count(), 2);
    next.MainFrame()->close();
}

TEST(Session, FiveElementsAndHelpOnlyRepaint)
{
    test::TempHome home;
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    const SystemTime before = app.State().birthTime;
    Click(app.View()->Button(kCommandElements));
    EXPECT_EQ(app.State().showElements, 1);
    test::DialogAnswers answers;
    answers.Then<QDialog>([](QDialog& d) { d.reject(); });
    Click(app.View()->Button(kCommandHelp));
    EXPECT_EQ(app.State().birthTime, before);
    app.MainFrame()->close();
}

TEST(Session, TapsOnTheWindowStepThroughThePeriodsAndRepaint)
{
    test::TempHome home;
    CTarnwickfoldApp app(Today());
    ASSERT_TRUE(app.InitInstance());
    CTarnwickfoldView& view = *app.View();
    const auto tap = [&view](int x, int y) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x * view.Scale(), y * view.Scale()));
        (void)view.grab();  // the paint that the invalidation asked for
    };
    const QColor paleYellow(254, 255, 223), white(255, 255, 255), paleCyan(180, 255, 255), paleGreen(230, 255, 231);
    (void)view.grab();
    // Inside a cell, clear of its texts: the chart background.
    const Point o = cellOrigin[app.State().lifePalace];
    const auto background = [&] {
        return view.Screen().pixelColor((o.x + 2) * view.Scale(), (o.y + 36) * view.Scale());
    };
    EXPECT_EQ(background(), white);
    EXPECT_EQ(view.Screen().pixelColor(70 * view.Scale(), 90 * view.Scale()), paleCyan);  // birth panel

    tap(o.x + 50, o.y + 40);  // stem-and-branch column: a decade
    EXPECT_EQ(app.State().periodLevel, 1);
    EXPECT_EQ(app.State().selectedDecade, app.State().lifePalace);
    EXPECT_EQ(background(), paleYellow);

    tap(o.x + 20, o.y + 10);  // upper half: the palace in detail
    EXPECT_EQ(app.State().highlightPalace, app.State().lifePalace);
    EXPECT_EQ(view.Screen().pixelColor(70 * view.Scale(), 90 * view.Scale()), paleGreen);

    tap(120, 150);  // centre: the highlight goes
    tap(120, 150);  // centre again: back to the natal chart
    EXPECT_EQ(app.State().highlightPalace, -1);
    EXPECT_EQ(app.State().periodLevel, 0);
    EXPECT_EQ(background(), white);

    tap(120, 150);  // nothing left to undo: nothing changes
    EXPECT_EQ(app.State().periodLevel, 0);
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
