// Under 简体 every text the window shows is in simplified characters: the frame with the analysis
// panel and the reading face, and every dialog as it opens (設定 and its birthplace, 輸入 and its
// birthplace, 紀錄 with a damaged record, 說明, 關於, the picture's and the sheet's options, the
// print dialog, the print preview, the PDF's file dialog, message boxes); the panel with a palace's
// 飛化 drawn and a 搜尋 listed or refused. A person's name is shown as typed; the dialogs of the
// program's own face draw in the mainland glyph forms.
// A failure names the text and where it stands; a text that is not in the table yet is fixed by
// routing it through model/qt/shown_text.h and running tools/simplified/generate_simplified_tables.py.

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "model/qt/shown_text.h"
#include "model/simplified_text.h"
#include "platform/registry_text.h"
#include "records/qt/record_browser_dialog.h"
#include "records/record_browser_rules.h"
#include "settings/qt/settings_dialog.h"
#include "shell/about_dialog.h"
#include "shell/analysis_dock.h"
#include "shell/help_dialog.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/widget_texts.h"
#include "support/qt/window_start.h"
#include "support/record_store_helpers.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"
#include "view/qt/flow_search_section.h"

namespace twf {
namespace {

constexpr char16_t kName[] = u"張國榮";

// Every text of `window` that still holds a character the table would change, with where it is.
void ExpectSimplified(const QWidget& window, const std::string& what, int& checked)
{
    for (const test::ShownWidgetText& t : test::WidgetTexts(window)) {
        ++checked;
        if (t.text.contains(QString::fromUtf16(kName))) continue;  // the user's own, as typed
        for (const QChar c : t.text) {
            if (SimplifiedCharacter(c.unicode()) == c.unicode()) continue;
            ADD_FAILURE() << what << ": " << t.where << " 「" << t.text.toStdString() << "」 still has "
                          << QString(c).toStdString()
                          << ": show it through model/qt/shown_text.h, and if it is a new text run "
                             "tools/simplified/generate_simplified_tables.py";
            break;
        }
    }
}

// A dialog of the program's own face draws it in the mainland glyph forms, as the canvas does.
void ExpectMainlandForms(const QWidget& dialog, const std::string& what)
{
    EXPECT_EQ(QFontInfo(dialog.font()).family().toStdString(), "AR PL UMing CN") << what;
}

class SimplifiedDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A registry in 简体 with a named chart, as the program left it.
        std::filesystem::create_directories(home.ConfigDir() / "tarnwickfold");
        std::ofstream(home.ConfigDir() / "tarnwickfold" / "registry.reg", std::ios::binary)
            << kRegistryHeader << "\n\n[HKEY_LOCAL_MACHINE\\Software\\Qarn\\Velmoran]\n"
            << "\"ZYear\"=dword:000007c0\n\"ZMonth\"=dword:00000002\n\"ZDay\"=dword:00000004\n"
            << "\"ZHourMinute\"=dword:00000906\n\"ZName\"=\"張國榮\"\n\"ZScript\"=dword:00000001\n";
    }
    void TearDown() override { SetShownScript(DisplayScript::Traditional); }

    // Answers the next dialog of type T by checking its texts and closing it.
    template <typename T = QDialog>
    void CheckNext(test::DialogAnswers& answers, const std::string& what)
    {
        answers.Then<T>([this, what](T& dialog) {
            ExpectSimplified(dialog, what, checked);
            ++dialogs;
            dialog.reject();
        });
    }

    test::TempHome home;
    int checked = 0;
    int dialogs = 0;
};

TEST_F(SimplifiedDialogsTest, EveryWindowAndDialogShowsItsTextsInSimplifiedCharacters)
{
    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.Settings().displayScript, DisplayScript::Simplified);
    ASSERT_EQ(app.State().personName.view(), kName);
    CMainFrame& frame = *app.MainFrame();
    CTarnwickfoldView& view = *app.View();

    // The frame, with the analysis panel shown and a palace's flights chosen.
    frame.AnalysisPanelAction()->setChecked(true);
    QCoreApplication::processEvents();
    ExpectSimplified(frame, "the window with the panel", checked);
    // The reading face.
    frame.ReadingChartAction()->trigger();
    QCoreApplication::processEvents();
    ExpectSimplified(frame, "the reading face", checked);
    frame.ReadingChartAction()->trigger();

    test::DialogAnswers answers;
    answers.Then<CSettingsDialog>([this](CSettingsDialog& d) {
        ExpectSimplified(d, "設定", checked);
        ExpectMainlandForms(d, "設定");
        ++dialogs;
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandSettings), Qt::LeftButton);

    // 輸入, and from it the birthplace dialog.
    answers.Then<DateEntryDialog>([this, &answers](DateEntryDialog& d) {
        ExpectSimplified(d, "輸入", checked);
        ExpectMainlandForms(d, "輸入");
        ++dialogs;
        answers.Then<PlaceDialog>([this](PlaceDialog& place) {
            ExpectSimplified(place, "出生地", checked);
            ExpectMainlandForms(place, "出生地");
            ++dialogs;
            place.reject();
        });
        ASSERT_NE(d.PlaceButton(), nullptr);
        QTest::mouseClick(d.PlaceButton(), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandInput), Qt::LeftButton);

    answers.Then<RecordBrowserDialog>([this](RecordBrowserDialog& d) {
        ExpectSimplified(d, "紀錄", checked);
        ExpectMainlandForms(d, "紀錄");
        ++dialogs;
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandRecords), Qt::LeftButton);
    CheckNext<CHelpDialog>(answers, "說明");
    QTest::mouseClick(view.Button(kCommandHelp), Qt::LeftButton);
    CheckNext<CAboutDialog>(answers, "關於");
    frame.AboutAction()->trigger();

    // The picture's options, then its file dialog (its labels; the files are the user's).
    answers.Then<QDialog>([this](QDialog& d) {
        ExpectSimplified(d, "另存圖片", checked);
        ++dialogs;
        d.accept();
    });
    answers.Then<QFileDialog>([this](QFileDialog& d) {
        EXPECT_FALSE(d.windowTitle().isEmpty());
        for (const QChar c : d.windowTitle()) EXPECT_EQ(SimplifiedCharacter(c.unicode()), c.unicode());
        ++dialogs;
        d.reject();
    });
    frame.SavePictureAction()->trigger();

    // The printed sheet's options.
    CheckNext<QDialog>(answers, "列印");
    frame.PrintAction()->trigger();

    // A message box: the record browser's database error is one of the program's messages.
    CheckNext<QMessageBox>(answers, "訊息");
    view.Messages().Show(u"數據庫錯誤");

    EXPECT_EQ(dialogs, 10);
    EXPECT_GT(checked, 300);
}

// The windows that came in later: the panel's 飛化 and 搜尋 (listed, and a query refused), the
// sheet's options before 列印 (then the print dialog), 預覽列印 (then the preview) and 匯出 PDF (then
// its file dialog), the birthplace dialog of 設定 and of 輸入 with places listed, 紀錄 on a damaged
// record and the message it gives, the message box of a picture that cannot be written, 新命盤, and
// the options of the reading face's picture.
TEST_F(SimplifiedDialogsTest, TheLaterWindowsAndTheFailuresShowTheirTextsInSimplifiedCharacters)
{
    // A record whose day is broken, after the store's first one.
    PersonRecord broken;
    broken.birthYear = 2003;
    broken.birthMonth = 2;
    broken.birthDay = 30;
    broken.name = u"李四";
    test::SeedStore({broken});

    CTarnwickfoldApp app(test::Today());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.Settings().displayScript, DisplayScript::Simplified);
    CMainFrame& frame = *app.MainFrame();
    CTarnwickfoldView& view = *app.View();
    frame.AnalysisPanelAction()->setChecked(true);
    QCoreApplication::processEvents();
    AnalysisPanel& panel = *app.Analysis()->Panel();

    // 飛化: a palace's flights drawn, its row chosen.
    panel.ChooseFlights(2);
    QCoreApplication::processEvents();
    ExpectSimplified(frame, "飛化", checked);
    // 搜尋 typed in simplified characters, as a reader of them types it: the runs are listed.
    FlowSearchSection& search = panel.SearchSection();
    QComboBox* query = search.findChild<QComboBox*>(QStringLiteral("searchQuery"));
    ASSERT_NE(query, nullptr);
    query->lineEdit()->setText(QStringLiteral("流年忌入财帛"));
    ASSERT_TRUE(search.Search());
    ASSERT_GT(search.RunCount(), 0);
    QCoreApplication::processEvents();
    ExpectSimplified(frame, "搜尋", checked);
    // A query that cannot be read, refused in red.
    query->lineEdit()->setText(QStringLiteral("流年忌入太阳"));
    EXPECT_FALSE(search.Search());
    ExpectSimplified(frame, "搜尋 refused", checked);
    query->lineEdit()->setText(QStringLiteral("流年忌入财帛"));  // the kept queries are the user's

    test::DialogAnswers answers;
    // 列印: the options, then the print dialog (titled by the program; the rest is Qt's).
    answers.Then<QDialog>([this](QDialog& d) {
        ExpectSimplified(d, "列印 options", checked);
        ++dialogs;
        d.accept();
    });
    answers.Then<QPrintDialog>([this](QPrintDialog& d) {
        EXPECT_EQ(d.windowTitle(), Shown(u"列印"));
        ExpectSimplified(d, "the print dialog", checked);
        ++dialogs;
        d.reject();
    });
    frame.PrintAction()->trigger();
    // 預覽列印: the options, then the preview of the sheet.
    answers.Then<QDialog>([this](QDialog& d) {
        ExpectSimplified(d, "預覽列印 options", checked);
        ++dialogs;
        d.accept();
    });
    answers.Then<QPrintPreviewDialog>([this](QPrintPreviewDialog& d) {
        EXPECT_EQ(d.windowTitle(), Shown(u"預覽列印"));
        ExpectSimplified(d, "the print preview", checked);
        ++dialogs;
        d.reject();
    });
    frame.PrintPreviewAction()->trigger();
    // 匯出 PDF: the options, then its file dialog's title and labels.
    answers.Then<QDialog>([this](QDialog& d) {
        ExpectSimplified(d, "匯出 PDF options", checked);
        ++dialogs;
        d.accept();
    });
    answers.Then<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), Shown(u"匯出 PDF"));
        for (const QFileDialog::DialogLabel label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                                                     QFileDialog::Accept, QFileDialog::Reject}) {
            const QString text = d.labelText(label);
            EXPECT_FALSE(text.isEmpty());
            for (const QChar c : text) EXPECT_EQ(SimplifiedCharacter(c.unicode()), c.unicode()) << text.toStdString();
        }
        ++dialogs;
        d.reject();
    });
    frame.ExportPdfAction()->trigger();

    // 設定's birthplace, with the places of a search listed (the program's names of places).
    const auto places = [this](const std::string& what) {
        return [this, what](PlaceDialog& d) {
            d.SearchField()->setText(QStringLiteral("臺"));
            emit d.SearchField()->textEdited(d.SearchField()->text());
            EXPECT_GT(d.MatchList()->count(), 1) << what;
            d.MatchList()->setCurrentRow(0);
            d.SearchField()->clear();  // what the user typed is theirs
            ExpectSimplified(d, what, checked);
            ++dialogs;
            d.reject();
        };
    };
    answers.Then<CSettingsDialog>([this, &answers, places](CSettingsDialog& d) {
        ++dialogs;
        answers.Then<PlaceDialog>(places("設定's 出生地"));
        ASSERT_NE(d.DefaultPlaceButton(), nullptr);
        QTest::mouseClick(d.DefaultPlaceButton(), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandSettings), Qt::LeftButton);
    answers.Then<DateEntryDialog>([this, &answers, places](DateEntryDialog& d) {
        ++dialogs;
        answers.Then<PlaceDialog>(places("輸入's 出生地"));
        ASSERT_NE(d.PlaceButton(), nullptr);
        QTest::mouseClick(d.PlaceButton(), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandInput), Qt::LeftButton);

    // 紀錄 on the damaged record: its mark, then 命盤 on it, which says why not in a message box.
    answers.Then<RecordBrowserDialog>([this, &answers](RecordBrowserDialog& d) {
        auto* list = qobject_cast<QTableView*>(d.Control(kIdList));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->model()->rowCount(), 2);  // the store's first record, then the damaged one
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_NE(d.FaultMark(), nullptr);
        ASSERT_TRUE(d.FaultMark()->isVisible());
        ExpectSimplified(d, "紀錄 on a damaged record", checked);
        ++dialogs;
        CheckNext<QMessageBox>(answers, "the damaged record's message");
        QTest::mouseClick(qobject_cast<QAbstractButton*>(d.Control(kIdShowChart)), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandRecords), Qt::LeftButton);

    // A picture that cannot be written: the message box that says so.
    answers.Then<QDialog>([this](QDialog& d) {
        ++dialogs;
        d.accept();
    });
    answers.Then<QFileDialog>([this](QFileDialog& d) {
        d.selectFile(QString::fromStdString((home.Root() / "no such folder" / "chart.png").string()));
        ++dialogs;
        static_cast<QDialog&>(d).accept();
    });
    CheckNext<QMessageBox>(answers, "the picture's failure");
    frame.SavePictureAction()->trigger();

    // 新命盤: the date entry under its own title.
    CheckNext<DateEntryDialog>(answers, "新命盤");
    frame.NewChartAction()->trigger();
    // The reading face's picture: its sizes' options.
    frame.ReadingChartAction()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.Face(), ChartFace::Reading);
    CheckNext<QDialog>(answers, "the reading face's 另存圖片");
    frame.SavePictureAction()->trigger();
    frame.ReadingChartAction()->trigger();

    EXPECT_EQ(dialogs, 17);
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace twf
