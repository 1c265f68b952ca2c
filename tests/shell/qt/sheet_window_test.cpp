// The chart sheet in the real window: 檔案 holds 列印… (Ctrl+P), 預覽列印… and 匯出 PDF…
// (Ctrl+Shift+E); the keys open the options; an export takes the chart as shown with the panel's
// flow, and the window profile keeps its folder and options for the next start.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "shell/window_profile.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/flow_search_section.h"
#include "view/qt/sheet_commands.h"

namespace twf {
namespace {

using test::ChartTheMan;
using test::OnXvfb;
using test::Today;

class SheetWindowTest : public ::testing::Test {
protected:
    test::TempHome home;
};

TEST_F(SheetWindowTest, TheFileMenuHoldsPrintPreviewAndExportWithTheirKeys)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    QStringList items;
    for (const QAction* item : menus[0]->menu()->actions()) items << item->text();
    EXPECT_TRUE(items.contains(QStringLiteral("列印(&L)…")));
    EXPECT_TRUE(items.contains(QStringLiteral("預覽列印(&V)…")));
    EXPECT_TRUE(items.contains(QStringLiteral("匯出 PDF(&E)…")));
    EXPECT_EQ(frame->PrintAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(frame->ExportPdfAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));

    // Each key opens the sheet's options, titled by its command.
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QStringList titles;
    {
        test::DialogAnswers answers;
        answers.ThenEvery([&](QDialog& dialog) {
            titles << dialog.windowTitle();
            dialog.reject();
        });
        QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(frame, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        frame->PrintPreviewAction()->trigger();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("列印"), QStringLiteral("匯出 PDF"), QStringLiteral("預覽列印")}));
    frame->close();
}

TEST_F(SheetWindowTest, AnExportIsKeptInTheProfileForTheNextStart)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    const QString folder = QString::fromStdString((home.Root() / "sheets").string());
    QDir().mkpath(folder);
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        ChartTheMan(app);
        test::DialogAnswers answers;
        answers
            .Then<QDialog>([](QDialog& options) {
                options.findChild<QComboBox*>(QStringLiteral("sheetPaper"))->setCurrentIndex(1);
                options.findChild<QRadioButton*>(QStringLiteral("sheetOrientation1"))->setChecked(true);
                options.accept();
            })
            .Then<QFileDialog>([&](QFileDialog& files) {
                files.selectFile(QDir(folder).filePath(QStringLiteral("man.pdf")));
                static_cast<QDialog&>(files).accept();
            });
        app.MainFrame()->ExportPdfAction()->trigger();
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("man.pdf"))));
        app.MainFrame()->close();
    }
    const WindowProfile profile = LoadWindowProfile();
    EXPECT_EQ(profile.sheetFolder, folder);
    ASSERT_TRUE(profile.sheetOptions.has_value());
    EXPECT_EQ(profile.sheetOptions->paper, SheetPaper::Letter);
    EXPECT_EQ(profile.sheetOptions->orientation, SheetOrientation::Landscape);
    EXPECT_TRUE(profile.sheetOptions->pageTwo);

    CTarnwickfoldApp again(Today(), 1);
    ASSERT_TRUE(again.InitInstance());
    ASSERT_NE(again.Sheet(), nullptr);
    EXPECT_EQ(again.Sheet()->Folder(), folder);
    EXPECT_EQ(again.Sheet()->Options(), *profile.sheetOptions);
    again.MainFrame()->close();
}

// pdftotext's text of a PDF, without its spaces and line breaks.
std::string PdfText(const QString& pdf)
{
    std::string out;
    FILE* pipe = ::popen(("pdftotext '" + pdf.toStdString() + "' -").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << "pdftotext (poppler-utils, installed by scripts/deps)";
    std::erase_if(out, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    for (std::size_t at; (at = out.find("\u3000")) != std::string::npos;) out.erase(at, 3);
    return out;
}

TEST_F(SheetWindowTest, TheSheetEndsWithThePanelsSearchAndItsChartHasThePanelsDay)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    CTarnwickfoldApp app(Today(), 1);
    ASSERT_TRUE(app.InitInstance());
    ChartTheMan(app);
    SheetCommands& sheet = *app.Sheet();
    sheet.SetOptionsAsker([](QWidget*, const SheetOptions& current, const QString&) { return current; });
    const QString before = QString::fromStdString((home.Root() / "before.pdf").string());
    const QString after = QString::fromStdString((home.Root() / "after.pdf").string());
    sheet.SetPdfFileAsker([&](QWidget*, const QString&) { return std::optional<QString>(before); });
    ASSERT_TRUE(sheet.ExportPdf());

    // 疊宮: the year's 命 on 財帛 戌, in the 戌 years 1994 … 2090 of the man's life.
    app.MainFrame()->AnalysisPanelAction()->setChecked(true);
    FlowSearchSection& search = app.Analysis()->Panel()->SearchSection();
    QLineEdit* line = search.findChild<QComboBox*>(QStringLiteral("searchQuery"))->lineEdit();
    line->clear();
    line->insert(QStringLiteral("流年命在財帛"));
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("searchStart")), Qt::LeftButton);
    ASSERT_EQ(search.RunCount(), 9);
    sheet.SetPdfFileAsker([&](QWidget*, const QString&) { return std::optional<QString>(after); });
    ASSERT_TRUE(sheet.ExportPdf());

    const std::string without = PdfText(before), with = PdfText(after);
    EXPECT_EQ(without.find("搜尋「流年命在財帛」"), std::string::npos);
    EXPECT_NE(with.find("搜尋「流年命在財帛」流年"), std::string::npos);
    EXPECT_NE(with.find("1984-02-0423:19–2100-01-0100:00"), std::string::npos);
    EXPECT_NE(with.find("共9段"), std::string::npos);
    EXPECT_NE(with.find("1994-02-1000:00–1995-01-3100:00"), std::string::npos);
    EXPECT_NE(with.find("1994甲戌年"), std::string::npos);
    // The panel shown, the reading chart carries its day's and hour's 四化 badges (日祿 … 時忌).
    EXPECT_EQ(without.find("日祿"), std::string::npos);
    EXPECT_NE(with.find("日祿"), std::string::npos);
    app.MainFrame()->close();
}

}  // namespace
}  // namespace twf
