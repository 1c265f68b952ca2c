// The status area's birthplace label: hidden while no correction is in force, and the entered
// clock time, the place and the offset while one is; the window keeps its size either way.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/birth_moment_label.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

TEST(BirthMomentLabel, ShowsTheClockTimeThePlaceAndTheOffsetOnlyWhileACorrectionIsInForce)
{
    test::TempHome home;
    CTarnwickfoldApp app(std::make_unique<FixedClock>(test::Moment(2026, 12, 18, 9, 30)));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* label = frame->findChild<BirthMomentLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    const QSize size = frame->size();

    ChartState& state = app.State();
    state.birthTime = test::Moment(1988, 6, 1, 10, 0);
    state.birthPlace.name.assign(u"北京");
    state.birthPlace.longitude = 116.40;
    state.birthPlace.timeZone.assign("Asia/Shanghai");
    state.birthCorrection = BirthCorrection::DaylightSaving;
    frame->HourStepForwardAction()->trigger();  // 12:00 on the clock, 11:00 standard time
    QApplication::processEvents();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("北京 12:00 −60分"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("鐘點 1988-06-01 12:00，北京，扣除夏令 −60分"));
    EXPECT_EQ(frame->size(), size);
    EXPECT_GE(label->height(), label->fontMetrics().height());  // the text is not cut off either

    state.birthCorrection = BirthCorrection::None;
    frame->HourStepForwardAction()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(label->isVisible());
    frame->close();
}

// A long place name is shortened in its middle so that the clock time and the offset stay in the
// narrow window, which keeps its width.
TEST(BirthMomentLabel, ShortensALongPlaceNameToKeepTheOffsetInView)
{
    test::TempHome home;
    CTarnwickfoldApp app(std::make_unique<FixedClock>(test::Moment(2026, 12, 18, 9, 30)));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->SetScale(1);
    auto* label = frame->findChild<BirthMomentLabel*>();
    ASSERT_NE(label, nullptr);
    const QSize size = frame->size();

    ChartState& state = app.State();
    state.birthTime = test::Moment(1988, 6, 1, 10, 0);
    state.birthPlace.name.assign(u"一二三四五六七八九十甲乙丙丁戊己");
    state.birthPlace.longitude = 75.99;
    state.birthPlace.timeZone.assign("Asia/Shanghai");
    state.birthCorrection = BirthCorrection::DaylightSaving;
    frame->HourStepForwardAction()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("一二三四五六七八九十甲乙丙丁戊己 12:00 −60分"));
    const QString shown = label->ShownText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("12:00 −60分"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("一二"))) << shown.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    EXPECT_LE(label->geometry().right(), frame->statusBar()->width());
    // Nothing of the text runs into the label's last columns, as a caption cut off would.
    const QImage picture = label->grab().toImage();
    const QColor background = picture.pixelColor(picture.width() - 1, 0);
    for (int x = picture.width() - 2; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y) EXPECT_EQ(picture.pixelColor(x, y), background) << x << "," << y;
    EXPECT_EQ(frame->size(), size);
    frame->close();
}

// A clock time the birthplace's clock showed twice or never, in the narrow window: the clock time,
// the offset and the remark stay in view. The place's name gives way first, then how the time is
// read ("，按…計算"); what happened ("此時刻不存在") is never cut, least of all at its start (the
// whole shortened in its middle read "…存在").
TEST(BirthMomentLabel, KeepsWhatHappenedToAClockTimeShownTwiceOrNeverInTheNarrowWindow)
{
    test::TempHome home;
    CTarnwickfoldApp app(std::make_unique<FixedClock>(test::Moment(2026, 12, 18, 9, 30)));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* label = frame->findChild<BirthMomentLabel*>();
    ASSERT_NE(label, nullptr);
    struct Case {
        SystemTime before;  // one hour step before the clock time shown
        const char16_t* place;
        const char16_t* timeAndOffset;
        const char16_t* remark;
    };
    const Case cases[] = {
        {test::Moment(1975, 3, 31, 23, 30), u"臺北", u"00:30 0分　", u"此時刻不存在，按變更前時制計算"},
        {test::Moment(1975, 9, 30, 21, 30), u"臺北", u"23:30 −60分　", u"此時刻重複，按夏令時計算"},
        {test::Moment(1975, 3, 31, 23, 30), u"一二三四五六七八九十甲乙丙丁戊己", u"00:30 0分　",
         u"此時刻不存在，按變更前時制計算"},
    };
    for (const int scale : {1, 2}) {
        frame->SetScale(scale);
        for (const Case& c : cases) {
            ChartState& state = app.State();
            state.birthTime = c.before;
            state.birthPlace = {};
            state.birthPlace.name.assign(c.place);
            state.birthPlace.longitude = 121.56;
            state.birthPlace.timeZone.assign("Asia/Taipei");
            state.birthCorrection = BirthCorrection::DaylightSaving;
            frame->HourStepForwardAction()->trigger();
            QApplication::processEvents();
            ASSERT_TRUE(label->isVisible());
            const QString remark = QString::fromUtf16(c.remark);
            const QString happened = remark.left(remark.indexOf(u'，'));
            const QString timeAndOffset = QString::fromUtf16(c.timeAndOffset);
            ASSERT_EQ(label->text(), QString::fromUtf16(c.place) + u' ' + timeAndOffset + remark);
            const QString shown = label->ShownText();
            EXPECT_TRUE(shown.endsWith(timeAndOffset + remark) || shown.endsWith(timeAndOffset + happened))
                << "scale " << scale << ": " << shown.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width())
                << shown.toStdString();
        }
    }
    frame->close();
}

}  // namespace
}  // namespace twf
