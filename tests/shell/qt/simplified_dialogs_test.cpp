// Under 简体 every text the window shows is in simplified characters: the frame with the analysis
// panel and the reading face, and every dialog as it opens (設定, 輸入 and its birthplace, 紀錄,
// 說明, 關於, the picture's and the sheet's options, a message box). A person's name is shown as typed.
// A failure names the text and where it stands; a text that is not in the table yet is fixed by
// routing it through model/qt/shown_text.h and running tools/simplified/generate_simplified_tables.py.

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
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
#include "settings/qt/settings_dialog.h"
#include "shell/about_dialog.h"
#include "shell/analysis_dock.h"
#include "shell/help_dialog.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/widget_texts.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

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
    CheckNext<CSettingsDialog>(answers, "設定");
    QTest::mouseClick(view.Button(kCommandSettings), Qt::LeftButton);

    // 輸入, and from it the birthplace dialog.
    answers.Then<DateEntryDialog>([this, &answers](DateEntryDialog& d) {
        ExpectSimplified(d, "輸入", checked);
        ++dialogs;
        CheckNext<PlaceDialog>(answers, "出生地");
        if (d.PlaceButton()) QTest::mouseClick(d.PlaceButton(), Qt::LeftButton);
        d.reject();
    });
    QTest::mouseClick(view.Button(kCommandInput), Qt::LeftButton);

    CheckNext<RecordBrowserDialog>(answers, "紀錄");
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

}  // namespace
}  // namespace twf
