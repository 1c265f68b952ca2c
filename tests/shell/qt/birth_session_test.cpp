// A birthplace chosen through the window: the date entry's strip and the birthplace dialog, the
// chart cast for true solar time, the status area, and the next start showing the same.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "shell/birth_moment_label.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

using test::Today;

TEST(BirthSession, APlaceChosenInTheDateEntryCastsTheChartAndIsKeptForTheNextStart)
{
    test::TempHome home;
    {
        CTarnwickfoldApp app(Today());
        ASSERT_TRUE(app.InitInstance());
        CTarnwickfoldView& view = *app.View();
        app.State().birthTime = test::Moment(1988, 6, 1, 10, 0);

        test::DialogAnswers answers;
        answers.Then<DateEntryDialog>([&answers](DateEntryDialog& entry) {
            entry.CorrectionPicker()->setCurrentIndex(2);
            emit entry.CorrectionPicker()->activated(2);
            answers.Then<PlaceDialog>([](PlaceDialog& places) {
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("北京"));
                QApplication::sendEvent(places.SearchField(), &typed);
                EXPECT_EQ(places.MatchList()->currentRow(), 0);  // the one match is taken
                QTest::mouseClick(places.ConfirmButton(), Qt::LeftButton);
            });
            QTest::mouseClick(entry.PlaceButton(), Qt::LeftButton);
            EXPECT_EQ(entry.CastPreviewLabel()->text(), QStringLiteral("真太陽時 08:48（−72分）"));
            QTest::mouseClick(entry.ConfirmButton(), Qt::LeftButton);
        });
        QTest::mouseClick(view.Button(kCommandInput), Qt::LeftButton);

        const ChartState& state = app.State();
        EXPECT_EQ(state.birthTime.hour, 10);  // the clock time as entered
        EXPECT_EQ(state.birthPlace.name.view(), u"北京");
        EXPECT_EQ(state.birthCorrection, BirthCorrection::TrueSolarTime);
        EXPECT_EQ(state.castTime.hour, 8);
        EXPECT_EQ(state.castTime.minute, 48);
        EXPECT_EQ(state.hourPosition, 4);  // 辰, where the clock's 10:00 would be 巳
        QApplication::processEvents();
        auto* label = app.MainFrame()->findChild<BirthMomentLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), QStringLiteral("北京 10:00 −72分"));
        app.MainFrame()->close();
    }
    CTarnwickfoldApp next(Today());
    ASSERT_TRUE(next.InitInstance());
    EXPECT_EQ(next.State().birthPlace.name.view(), u"北京");
    EXPECT_EQ(next.State().birthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(next.State().castTime.minute, 48);
    next.MainFrame()->close();
}

}  // namespace
}  // namespace twf
