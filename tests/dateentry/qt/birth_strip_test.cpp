// The date entry dialog with its birthplace strip, and the birthplace dialog it opens.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calendar/places.h"
#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "support/listed_place.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"

namespace twf {
namespace {

using test::Moment;

using test::Listed;

void Pick(QListWidget* list, const QString& text) { test::ClickItem(list, text); }

// Types text that the test keyboard has no keys for, as an input method hands it over.
void TypeInto(QLineEdit* edit, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

void ChooseItem(QComboBox* combo, int item)
{
    combo->setCurrentIndex(item);
    emit combo->activated(item);
}

TEST(BirthStrip, StandsAboveTheTemplateWhichKeepsItsLayoutBelowIt)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        DateEntryDialog plain(Moment(2003, 12, 24, 10, 5), 0, nullptr, scale);
        DateEntryDialog strip(Moment(2003, 12, 24, 10, 5), 0, BirthMomentChoice{}, nullptr, scale);
        EXPECT_EQ(plain.PlaceButton(), nullptr);
        ASSERT_NE(strip.PlaceButton(), nullptr);
        EXPECT_EQ(strip.width(), plain.width());
        const int below = strip.height() - plain.height();
        ASSERT_GT(below, 0);
        // Every control of the template where it was, all moved down by the strip's height.
        const auto moved = [below](QWidget* w) { return w->geometry().translated(0, -below); };
        for (int i = 0; i < kDigitListCount; ++i) {
            const auto list = static_cast<DigitList>(i);
            EXPECT_EQ(moved(strip.DigitListWidget(list)), plain.DigitListWidget(list)->geometry()) << i;
        }
        for (int i = 0; i < kHeadingCount; ++i) {
            const auto column = static_cast<Heading>(i);
            EXPECT_EQ(moved(strip.HeadingLabel(column)), plain.HeadingLabel(column)->geometry()) << i;
        }
        EXPECT_EQ(moved(strip.GenderList()), plain.GenderList()->geometry());
        EXPECT_EQ(moved(strip.LunarBox()), plain.LunarBox()->geometry());
        EXPECT_EQ(moved(strip.LeapBox()), plain.LeapBox()->geometry());
        EXPECT_EQ(moved(strip.HourPicker()), plain.HourPicker()->geometry());
        EXPECT_EQ(moved(strip.TimeReference()), plain.TimeReference()->geometry());
        EXPECT_EQ(moved(strip.Notice()), plain.Notice()->geometry());
        EXPECT_EQ(moved(strip.ConfirmHiddenReason()), plain.ConfirmHiddenReason()->geometry());
        EXPECT_EQ(moved(strip.CancelButton()), plain.CancelButton()->geometry());
        EXPECT_EQ(moved(strip.ConfirmButton()), plain.ConfirmButton()->geometry());
        // The strip's rows lie above the template's first control, inside the dialog.
        for (QWidget* added :
             std::initializer_list<QWidget*>{strip.PlaceButton(), strip.PlaceLabel(), strip.CorrectionPicker(),
                                             strip.CastHourLabel(), strip.CastPreviewLabel()}) {
            EXPECT_GE(added->geometry().top(), 0);
            EXPECT_LT(added->geometry().bottom(), below);
            EXPECT_LE(added->geometry().right(), strip.width());
        }
        // The ground is the template's colour all the way down, beneath the moved template too.
        strip.show();
        const QImage shown = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.pixelColor(1, shown.height() - 2), QColor(230, 230, 200));
        EXPECT_EQ(shown.pixelColor(1, below / 2), QColor(230, 230, 200));
    }
}

TEST(BirthStrip, NamesTheDoubleHourTheChartIsCastInWhenTheCorrectionMovesIt)
{
    BirthMomentChoice birth;
    birth.place = Listed(u"烏魯木齊");
    birth.correction = BirthCorrection::TrueSolarTime;
    DateEntryDialog dialog(Moment(1990, 12, 10, 10, 0), 0, birth, nullptr, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.HourPicker()->currentText(), QStringLiteral("巳時09:00-10:59")) << "the clock's double hour";
    EXPECT_EQ(dialog.CastHourLabel()->text(), QStringLiteral("實際命時：辰時"));
    EXPECT_EQ(dialog.HourPicker()->toolTip(), QStringLiteral("實際命時：辰時"));
    ChooseItem(dialog.CorrectionPicker(), 0);  // 不校正: the clock's own
    EXPECT_TRUE(dialog.CastHourLabel()->text().isEmpty());
    EXPECT_TRUE(dialog.HourPicker()->toolTip().isEmpty());
    ChooseItem(dialog.CorrectionPicker(), 1);  // 扣除夏令, and 1990's winter kept none
    EXPECT_TRUE(dialog.CastHourLabel()->text().isEmpty()) << dialog.CastHourLabel()->text().toStdString();
    ChooseItem(dialog.CorrectionPicker(), 2);
    Pick(dialog.DigitListWidget(DigitList::HourUnits), QStringLiteral("2"));  // 12:00 is 09:58 by the sun
    EXPECT_EQ(dialog.CastHourLabel()->text(), QStringLiteral("實際命時：巳時"));
}

// The line of the moment cast for has room for two lines, so that the longest the rules write
// reads whole at every factor.
TEST(BirthStrip, TheLineOfTheMomentCastForShowsTheWholeOfItsLongestTexts)
{
    struct Case {
        const char* what;
        SystemTime entered;
        std::u16string_view place;
        int16_t correction;
        std::u16string_view says = u"";  // what the line goes on to say of the clock
    };
    const Case cases[] = {
        {"back across midnight", Moment(1993, 1, 15, 0, 30), u"烏魯木齊", 2},
        {"daylight saving off across midnight", Moment(1988, 6, 1, 0, 30), u"北京", 1},
        {"the clock as it was, under daylight saving", Moment(1988, 6, 1, 10, 0), u"北京", 0},
        {"a clock time shown twice", Moment(1975, 9, 30, 23, 30), u"臺北", 1, u"此時刻重複"},
        {"a clock time never shown", Moment(1975, 4, 1, 0, 30), u"臺北", 1, u"此時刻不存在"},
    };
    for (int scale : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
            BirthMomentChoice birth;
            birth.place = Listed(c.place);
            birth.correction = static_cast<BirthCorrection>(c.correction);
            DateEntryDialog dialog(c.entered, 0, birth, nullptr, scale);
            dialog.show();
            QLabel* line = dialog.CastPreviewLabel();
            ASSERT_FALSE(line->text().isEmpty());
            EXPECT_TRUE(line->text().contains(QString::fromUtf16(c.says.data(), static_cast<qsizetype>(c.says.size()))))
                << line->text().toStdString();
            EXPECT_TRUE(line->wordWrap());
            EXPECT_LE(line->heightForWidth(line->width()), line->height()) << line->text().toStdString();
            // The whole line, broken, where it is too long for one, only where its remark begins.
            QString broken = line->toolTip();
            if (const qsizetype at = broken.indexOf(QChar(0x3000)); at > 0) broken[at] = QLatin1Char('\n');
            EXPECT_TRUE(line->text() == line->toolTip() || line->text() == broken) << line->text().toStdString();
            EXPECT_LE(line->geometry().bottom(), dialog.Notice()->geometry().top()) << "above the template";
        }
    }
}

TEST(BirthStrip, ShowsLiveWhatTheChartWillBeCastFor)
{
    BirthMomentChoice birth;
    birth.place = Listed(u"北京");
    birth.correction = BirthCorrection::TrueSolarTime;
    DateEntryDialog dialog(Moment(1988, 6, 1, 10, 0), 0, birth, nullptr, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.PlaceLabel()->text(), QStringLiteral("北京"));
    EXPECT_EQ(dialog.PlaceLabel()->toolTip(), QStringLiteral("北京 東經116.40° Asia/Shanghai"));
    EXPECT_EQ(dialog.CorrectionPicker()->currentText(), QStringLiteral("真太陽時"));
    EXPECT_EQ(dialog.CastPreviewLabel()->text(), QStringLiteral("真太陽時 08:48（−72分）"));

    Pick(dialog.DigitListWidget(DigitList::YearUnits), QStringLiteral("3"));  // 1983: no daylight saving
    EXPECT_EQ(dialog.CastPreviewLabel()->text(), QStringLiteral("真太陽時 09:48（−12分）"));

    ChooseItem(dialog.CorrectionPicker(), 1);
    EXPECT_EQ(dialog.CastPreviewLabel()->text(), QStringLiteral("扣除夏令 10:00（0分）"));
    EXPECT_EQ(dialog.BirthChoice().correction, BirthCorrection::DaylightSaving);

    Pick(dialog.DigitListWidget(DigitList::HourTens), QStringLiteral("2"));
    Pick(dialog.DigitListWidget(DigitList::HourUnits), QStringLiteral("5"));  // 25:00: not a moment
    EXPECT_TRUE(dialog.CastPreviewLabel()->text().isEmpty());
}

TEST(BirthStrip, ThePlaceButtonOpensTheBirthplaceDialogAndTakesItsChoice)
{
    DateEntryDialog dialog(Moment(1975, 6, 1, 10, 0), 0, BirthMomentChoice{}, nullptr, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.PlaceLabel()->text(), QStringLiteral("未指定出生地"));
    ChooseItem(dialog.CorrectionPicker(), 1);
    EXPECT_EQ(dialog.CastPreviewLabel()->text(), QStringLiteral("須先選出生地"));

    test::DialogAnswers answers;
    answers.Then<PlaceDialog>([](PlaceDialog& places) {
        TypeInto(places.SearchField(), QStringLiteral("臺北"));
        EXPECT_EQ(places.MatchList()->count(), 1);
        Pick(places.MatchList(), QStringLiteral("臺北（臺灣）"));
        EXPECT_EQ(places.ZoneField()->text(), QStringLiteral("Asia/Taipei"));
        QTest::mouseClick(places.ConfirmButton(), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.PlaceButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.BirthChoice().place, Listed(u"臺北"));
    EXPECT_EQ(dialog.CastPreviewLabel()->text(), QStringLiteral("扣除夏令 09:00（−60分）"));

    // "不指定" clears the place again.
    answers.Then<PlaceDialog>([](PlaceDialog& places) { QTest::mouseClick(places.NoneButton(), Qt::LeftButton); });
    QTest::mouseClick(dialog.PlaceButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.BirthChoice().place.IsSet());
}

TEST(PlaceDialogWindow, ConfirmsOnlyAPlaceTheFieldsMake)
{
    PlaceDialog dialog(BirthPlace{});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.ConfirmButton()->isEnabled());  // no place
    QTest::keyClicks(dialog.LongitudeField(), QStringLiteral("100.5"));
    EXPECT_FALSE(dialog.ConfirmButton()->isEnabled());
    EXPECT_EQ(dialog.Summary()->text(), QStringLiteral("請輸入時區，例如 Asia/Taipei"));
    QTest::keyClicks(dialog.ZoneField(), QStringLiteral("Asia/Bangkok"));
    EXPECT_TRUE(dialog.ConfirmButton()->isEnabled());
    QTest::mouseClick(dialog.ConfirmButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.Result());
    EXPECT_EQ(dialog.Result()->name.view(), u"東經100.5°");
    EXPECT_DOUBLE_EQ(dialog.Result()->longitude, 100.5);
    EXPECT_EQ(dialog.Result()->timeZone.view(), "Asia/Bangkok");
}

TEST(PlaceDialogWindow, ListsTheMatchesOfWhatIsTyped)
{
    PlaceDialog dialog(Listed(u"香港"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.SearchField()->text(), QStringLiteral("香港"));
    ASSERT_EQ(dialog.MatchList()->count(), 1);
    EXPECT_EQ(dialog.MatchList()->currentRow(), 0);
    dialog.SearchField()->clear();
    TypeInto(dialog.SearchField(), QStringLiteral("濱"));
    ASSERT_EQ(dialog.MatchList()->count(), 3);
    EXPECT_EQ(dialog.MatchList()->item(0)->text(), QStringLiteral("濱州（山東）"));
    EXPECT_EQ(dialog.MatchList()->item(2)->text(), QStringLiteral("橫濱（日本）"));
}

TEST(PlaceDialogWindow, ShowsAPlaceOnOneLineWithoutRepeatingARegionThatIsItsName)
{
    for (std::u16string_view name : {u"北京", u"布宜諾斯艾利斯", u"延邊州"}) {
        PlaceDialog dialog(Listed(name));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QLabel* summary = dialog.Summary();
        // The whole line fits: a zone such as America/Argentina/Buenos_Aires is never broken.
        EXPECT_GE(summary->contentsRect().width(), summary->fontMetrics().horizontalAdvance(summary->text()))
            << summary->text().toStdString();
    }
    PlaceDialog beijing(Listed(u"北京"));
    ASSERT_EQ(beijing.MatchList()->count(), 1);
    EXPECT_EQ(beijing.MatchList()->item(0)->text(), QStringLiteral("北京"));
}

}  // namespace
}  // namespace twf
