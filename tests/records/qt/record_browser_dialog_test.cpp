#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <iterator>

#include "platform/qt/dialog_units.h"
#include "platform/qt/focus_style.h"
#include "records/qt/record_browser_dialog.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/record_store_helpers.h"
#include "support/temp_home.h"

namespace twf {
namespace {

namespace fs = std::filesystem;
using test::Moment;

PersonRecord Person(std::u16string name, int year)
{
    PersonRecord r;
    r.birthYear = static_cast<int16_t>(year);
    r.birthMonth = 6;
    r.birthDay = 7;
    r.birthHour = 8;
    r.birthMinute = 9;
    r.name = std::move(name);
    return r;
}

class RecordBrowserDialogTest : public ::testing::Test {
protected:
    test::TempHome home;
    RecordingMessageBox messages;
    ChartInput chart{Moment(1975, 11, 2, 14, 5), 1, 2, 0};
    int32_t recordIndex = 0;
    RecordHandover handover;

    void Seed(const std::vector<PersonRecord>& people) { test::SeedStore(people); }

    PersonRecord Stored(int position) { return test::StoredRecord(position); }

    int StoredCount() { return test::StoredCount(); }

    static void Click(RecordBrowserDialog& d, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(d.Control(id));
        ASSERT_TRUE(button) << id;
        ASSERT_TRUE(button->isVisible()) << "button " << id << " is hidden";
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void Type(QWidget* edit, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) memo->selectAll();
        // A key event carrying the whole text, as an input method delivers it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    }

    // Keys typed into the focused edit as they are, without selecting anything first.
    static void TypeOn(QWidget* edit, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    }

    static QString Text(RecordBrowserDialog& d, int id)
    {
        QWidget* w = d.Control(id);
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
        return {};
    }

    static QTableView* List(RecordBrowserDialog& d) { return qobject_cast<QTableView*>(d.Control(kIdList)); }

    static void ClickRow(RecordBrowserDialog& d, int row)
    {
        QTableView* list = List(d);
        const QRect r = list->visualRect(list->model()->index(row, 0));
        ASSERT_TRUE(r.isValid()) << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    static int SelectedRow(RecordBrowserDialog& d)
    {
        const auto rows = List(d)->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
};

TEST_F(RecordBrowserDialogTest, ControlsSitAtTheirDialogUnitRectangles)
{
    struct Case {
        int id, x, y, w, h;
    };
    const Case cases[] = {
        {kIdGregorianYear, 1, 1, 39, 9},       {kIdBoardMode, 121, 1, 17, 9},   {kIdGenderZodiac, 106, 10, 31, 9},
        {kIdCompoundSurname, 110, 20, 27, 11}, {kIdMemoEdit, 1, 44, 137, 37},   {kIdList, 1, 82, 87, 71},
        {kIdCounter, 89, 81, 48, 9},           {kIdSearchEdit, 89, 91, 47, 12}, {kIdSearchMemo, 89, 129, 40, 11},
        {kIdImportChart, 89, 130, 44, 10},     {kIdClose, 89, 140, 23, 12},     {kIdShowChart, 113, 140, 23, 12},
        {kIdAbandonSearch, 89, 140, 23, 12},   {kIdSearchOn, 113, 140, 23, 12}};
    for (int scale : {1, 2}) {
        RecordBrowserDialog d(chart, recordIndex, handover, messages, scale);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("紀錄1"));
        EXPECT_EQ(d.size(), QSize(240 * scale, 300 * scale));
        for (const Case& c : cases)
            EXPECT_EQ(d.Control(c.id)->geometry(), DluRect(c.x, c.y, c.w, c.h, scale)) << c.id << " scale " << scale;
        // The two edits are moved and widened in pixels.
        EXPECT_EQ(d.Control(kIdNameEdit)->geometry(), QRect(30 * scale, 33 * scale, 155 * scale, 21 * scale));
        EXPECT_EQ(d.Control(kIdContactEdit)->geometry(), QRect(30 * scale, 55 * scale, 210 * scale, 21 * scale));
        EXPECT_EQ(List(d)->columnWidth(0), 137 * scale);
    }
}

TEST_F(RecordBrowserDialogTest, PaintsTheBackgroundAndColoursTheControls)
{
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage image = d.grab().toImage();
    for (const QPoint p : {QPoint(0, 299), QPoint(239, 299), QPoint(120, 290), QPoint(239, 0)})
        EXPECT_EQ(image.pixelColor(p), QColor(195, 237, 232)) << p.x() << "," << p.y();

    struct Case {
        int id;
        QColor text, background;
    };
    const QColor a(195, 237, 232), b(230, 255, 231), c(244, 244, 239);
    const Case cases[] = {
        {kIdShowChart, {100, 100, 200}, c}, {kIdAdd, {100, 100, 200}, c},        {kIdClose, {0, 150, 0}, c},
        {kIdDelete, {255, 0, 0}, c},        {kIdConfirmAdd, {100, 100, 200}, b}, {kIdSearchOn, {100, 100, 200}, b},
        {kIdAbandonSearch, {0, 150, 0}, b}, {kIdGregorianYear, {0, 0, 255}, a},  {kIdCounter, {0, 0, 255}, a},
        {kIdLunarDay, {170, 117, 0}, a},    {kIdGenderZodiac, {170, 117, 0}, a}, {kIdBoardMode, {0, 0, 0}, a},
        {kIdSearchName, {0, 0, 0}, a},      {kIdCompoundSurname, {0, 0, 0}, a},  {kIdImportChart, {100, 100, 200}, a},
    };
    for (const Case& k : cases) {
        const QPalette p = d.Control(k.id)->palette();
        const bool button = qobject_cast<QPushButton*>(d.Control(k.id)) != nullptr;
        EXPECT_EQ(p.color(button ? QPalette::ButtonText : QPalette::WindowText), k.text) << k.id;
        EXPECT_EQ(p.color(button ? QPalette::Button : QPalette::Window), k.background) << k.id;
    }
}

TEST_F(RecordBrowserDialogTest, AddsChangesSearchesAndDeletesThroughTheControls)
{
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTableView* list = List(d);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("預設"));
    EXPECT_EQ(Text(d, kIdGregorianYear), QStringLiteral("新曆2003年"));
    EXPECT_EQ(Text(d, kIdHourBranch), QStringLiteral("子時"));
    EXPECT_EQ(Text(d, kIdCounter), QStringLiteral("1/1"));
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("預設"));
    EXPECT_FALSE(d.Control(kIdSearchEdit)->isVisible());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(kIdSearchName))->isChecked());

    // Add from the chart on screen.
    Click(d, kIdAdd);
    EXPECT_FALSE(d.Control(kIdAdd)->isVisible());
    EXPECT_TRUE(d.Control(kIdAbandonAdd)->isVisible());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(Text(d, kIdGregorianYear), QStringLiteral("新曆1975年"));
    EXPECT_EQ(Text(d, kIdGenderZodiac), QStringLiteral("女 肖兔"));
    Type(d.Control(kIdNameEdit), QStringLiteral("Wang 王"));
    Type(d.Control(kIdContactEdit), QStringLiteral("50% _'"));
    Type(d.Control(kIdMemoEdit), QStringLiteral("one"));
    QTest::keyClick(d.Control(kIdMemoEdit), Qt::Key_Return);
    QTest::keyClicks(d.Control(kIdMemoEdit), "two");
    Click(d, kIdConfirmAdd);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(SelectedRow(d), 1);
    EXPECT_EQ(Text(d, kIdCounter), QStringLiteral("2/2"));
    PersonRecord added = Stored(1);
    EXPECT_EQ(added.name, u"Wang 王");
    EXPECT_EQ(added.contact, u"50% _'");
    EXPECT_EQ(added.memo, u"one\r\ntwo");
    EXPECT_EQ((std::array{added.birthYear, added.birthMonth, added.birthDay, added.birthHour, added.birthMinute,
                          added.gender, added.boardMode}),
              (std::array<int16_t, 7>{1975, 11, 2, 14, 5, 1, 2}));

    // Change the first record without importing the chart: its birth data stay.
    ClickRow(d, 0);
    EXPECT_EQ(recordIndex, 0);
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("預設"));
    Click(d, kIdChange);
    EXPECT_TRUE(d.Control(kIdImportChart)->isVisible());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(d.Control(kIdImportChart))->isChecked());
    Type(d.Control(kIdNameEdit), QStringLiteral("Li"));
    Click(d, kIdConfirmChange);
    EXPECT_EQ(Stored(0).name, u"Li");
    EXPECT_EQ(Stored(0).birthYear, 2003);
    EXPECT_TRUE(Stored(0).memo.starts_with(u"備註欄:\r\n"));
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Li"));

    // Change it again, importing the chart.
    Click(d, kIdChange);
    QTest::mouseClick(d.Control(kIdImportChart), Qt::LeftButton);
    Click(d, kIdConfirmChange);
    EXPECT_EQ(Stored(0).birthYear, 1975);
    EXPECT_EQ(Text(d, kIdGregorianYear), QStringLiteral("新曆1975年"));

    // Search by contact, round the store from the first record.
    Click(d, kIdSearch);
    EXPECT_TRUE(d.Control(kIdSearchEdit)->isVisible());
    EXPECT_TRUE(d.Control(kIdSearchEdit)->hasFocus());
    EXPECT_FALSE(list->isEnabled());
    Click(d, kIdSearchOn);  // an empty text finds nothing and the mode stays
    EXPECT_TRUE(d.Control(kIdSearchOn)->isVisible());
    QTest::mouseClick(d.Control(kIdSearchContact), Qt::LeftButton);
    Type(d.Control(kIdSearchEdit), QStringLiteral("'"));
    Click(d, kIdSearchOn);
    EXPECT_FALSE(d.Control(kIdSearchEdit)->isVisible());
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(SelectedRow(d), 1);
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("Wang 王"));

    // Delete the last row: the one before it is shown; the only record left cannot go.
    Click(d, kIdDelete);
    Click(d, kIdConfirmDelete);
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(SelectedRow(d), 0);
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("Li"));
    EXPECT_EQ(Text(d, kIdCounter), QStringLiteral("1/1"));
    Click(d, kIdDelete);
    EXPECT_FALSE(d.Control(kIdConfirmDelete)->isVisible());
    Click(d, kIdAbandonDelete);
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(RecordBrowserDialogTest, UntouchedTextsAreWrittenBackExactly)
{
    std::u16string longName;
    for (int i = 0; i < 20000; ++i) longName += u"名\U0001F600";  // 40000 code units
    PersonRecord odd = Person(longName, 1990);
    odd.memo = u"a\r\nb\nc\rd\u2029e";
    odd.contact = u"舊";
    Seed({odd});
    recordIndex = 1;
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(Text(d, kIdNameEdit).toStdU16String(), longName);
    Click(d, kIdChange);
    Type(d.Control(kIdContactEdit), QStringLiteral("新"));
    Click(d, kIdConfirmChange);
    const PersonRecord back = Stored(1);
    EXPECT_EQ(back.name, longName);
    EXPECT_EQ(back.memo, odd.memo);
    EXPECT_EQ(back.contact, u"新");
}

TEST_F(RecordBrowserDialogTest, StoreFileThatIsNotAStoreIsSaidAtOnceAndLeftAlone)
{
    const fs::path file = home.DataDir() / "tarnwickfold" / "objectstore.sqlite3";
    fs::create_directories(file.parent_path());
    const std::string junk(2048, '\x13');
    {
        std::ofstream out(file, std::ios::binary);
        out << junk;
    }
    {
        RecordBrowserDialog d(chart, recordIndex, handover, messages);
        // Said before the dialog is even shown.
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.At(0).find(u"紀錄檔不是本程式的紀錄檔"), std::u16string_view::npos);
        EXPECT_NE(messages.At(0).find(file.u16string()), std::u16string_view::npos);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(List(d)->model()->rowCount(), 0);
        EXPECT_EQ(Text(d, kIdGregorianYear), QString());
        EXPECT_EQ(Text(d, kIdCounter), QStringLiteral("0/0"));
        for (const int id : {kIdAdd, kIdChange, kIdDelete, kIdSearch}) {
            EXPECT_TRUE(d.Control(id)->isVisible()) << id;
            EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
        }
        EXPECT_TRUE(d.Control(kIdClose)->isEnabled());
        EXPECT_EQ(messages.Count(), 1u);
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST_F(RecordBrowserDialogTest, ASearchThatFindsNothingSaysSoAndOffersItsTextSelected)
{
    Seed({Person(u"王小明", 1984), Person(u"李四", 1990)});
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* search = qobject_cast<QLineEdit*>(d.Control(kIdSearchEdit));
    ASSERT_TRUE(search);

    Click(d, kIdSearch);
    Type(search, QStringLiteral("張"));
    Click(d, kIdSearchOn);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), kNothingFoundMessage);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->selectedText(), QStringLiteral("張"));

    // Typing replaces the text offered.
    TypeOn(search, QStringLiteral("李"));
    EXPECT_EQ(search->text(), QStringLiteral("李"));
    Click(d, kIdSearchOn);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("李四"));

    // The next search offers the last text, selected.
    Click(d, kIdSearch);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->text(), QStringLiteral("李"));
    EXPECT_EQ(search->selectedText(), QStringLiteral("李"));
    TypeOn(search, QStringLiteral("王"));
    EXPECT_EQ(search->text(), QStringLiteral("王"));
    Click(d, kIdSearchOn);
    EXPECT_EQ(Text(d, kIdNameEdit), QStringLiteral("王小明"));
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(RecordBrowserDialogTest, ADamagedRecordIsMarkedAndShowChartOnItStaysInTheDialog)
{
    PersonRecord broken = Person(u"壞", 2003);
    broken.birthMonth = 2;
    broken.birthDay = 30;
    Seed({broken, Person(u"好", 1984)});
    recordIndex = 1;
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(List(d)->model()->index(1, 0).data().toString(), QStringLiteral("※壞"));
    EXPECT_EQ(List(d)->model()->index(2, 0).data().toString(), QStringLiteral("好"));
    ASSERT_TRUE(d.FaultMark());
    EXPECT_TRUE(d.FaultMark()->isVisible());
    EXPECT_EQ(d.FaultMark()->text().toStdU16String(), RecordFaultMark(RecordFault::Day));
    EXPECT_EQ(Text(d, kIdGregorianDay), QStringLiteral("30日"));
    EXPECT_EQ(Text(d, kIdLunarYear), QString());
    // The mark lies over the lunar labels only, inside the dialog, clear of the name row.
    EXPECT_TRUE(d.FaultMark()->geometry().intersects(d.Control(kIdLunarYear)->geometry()));
    EXPECT_FALSE(d.FaultMark()->geometry().intersects(d.Control(kIdGenderZodiac)->geometry()));
    EXPECT_FALSE(d.FaultMark()->geometry().intersects(d.Control(kIdNameEdit)->geometry()));
    EXPECT_FALSE(d.FaultMark()->geometry().intersects(d.Control(kIdGregorianDay)->geometry()));

    Click(d, kIdShowChart);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.At(0), RecordFaultMessage(RecordFault::Day));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);

    ClickRow(d, 2);
    EXPECT_FALSE(d.FaultMark()->isVisible());
    EXPECT_EQ(Text(d, kIdLunarYear), QStringLiteral("農曆1984年"));
    Click(d, kIdShowChart);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST_F(RecordBrowserDialogTest, RunningModallyHandsOverOnShowChartOnly)
{
    Seed({Person(u"歐陽修", 1984)});
    ChartState state;
    state.birthTime = Moment(1975, 11, 2, 14, 5);
    state.recordIndex = 1;

    test::DialogAnswers answers;
    const auto press = [&answers](int id) {
        answers.Then<RecordBrowserDialog>([id](RecordBrowserDialog& d) {
            QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(id)), Qt::LeftButton);
        });
    };
    press(kIdShowChart);
    const auto taken = RunRecordBrowserDialog(state, handover, messages);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->moment, Moment(1984, 6, 7, 8, 9));
    EXPECT_EQ(taken->name, u"歐陽修");
    EXPECT_EQ(state.birthTime, Moment(1975, 11, 2, 14, 5));  // the dialog leaves the chart alone

    state.recordIndex = 9;
    press(kIdClose);
    EXPECT_FALSE(RunRecordBrowserDialog(state, handover, messages));
    EXPECT_EQ(state.recordIndex, 1);  // brought into the store and kept
}

TEST_F(RecordBrowserDialogTest, TheFocusedButtonIsFramedInTheFocusColour)
{
    RecordBrowserDialog d(chart, recordIndex, handover, messages);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* close = qobject_cast<QAbstractButton*>(d.Control(kIdClose));
    ASSERT_TRUE(close);
    const auto framed = [close] {
        const QImage shown = close->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) count += shown.pixelColor(x, y) == FocusColour();
        return count;
    };
    close->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(close->hasFocus());
    EXPECT_GE(framed(), 4 * (close->width() + close->height()) - 16);
    List(d)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(close->hasFocus());
    EXPECT_EQ(framed(), 0);
}

}  // namespace
}  // namespace twf
