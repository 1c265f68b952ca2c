// The analysis panel's search in the real window: the profile keeps the last queries for the next
// start, and 檔案 → 複製文字 copies the query and its runs with the chart.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "shell/tarnwickfold_app.h"
#include "shell/window_profile.h"
#include "support/qt/window_start.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/flow_search_section.h"

namespace twf {
namespace {

using test::ChartTheMan;
using test::OnXvfb;
using test::Today;

void SearchFor(FlowSearchSection& search, const QString& query)
{
    QLineEdit* line = search.findChild<QComboBox*>(QStringLiteral("searchQuery"))->lineEdit();
    line->clear();
    line->insert(query);
    QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("searchStart")), Qt::LeftButton);
}

TEST(SearchWindowTest, TheProfileKeepsTheLastQueriesAndTheTextCopyCarriesTheRuns)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    test::TempHome home;
    {
        CTarnwickfoldApp app(Today(), 1);
        ASSERT_TRUE(app.InitInstance());
        ChartTheMan(app);
        app.MainFrame()->AnalysisPanelAction()->setChecked(true);
        FlowSearchSection& search = app.Analysis()->Panel()->SearchSection();
        EXPECT_TRUE(search.KeptQueries().isEmpty());
        SearchFor(search, QStringLiteral("流月祿入命"));
        // 疊宮: the year's 命 on 財帛 戌, in the 戌 years 1994 … 2090 of the man's life.
        SearchFor(search, QStringLiteral("流年命在財帛"));
        ASSERT_EQ(search.RunCount(), 9);
        EXPECT_EQ(LoadWindowProfile().searchQueries,
                  (QStringList{QStringLiteral("流年命在財帛"), QStringLiteral("流月祿入命")}));

        QGuiApplication::clipboard()->clear();
        app.MainFrame()->CopyTextAction()->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(text.startsWith(QStringLiteral("紫微斗數命盤\n"))) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("\n搜尋「流年命在財帛」　流年　1984-02-04 23:19 – 2100-01-01 00:00\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\n1994-02-10 00:00 – 1995-01-31 00:00　1994 甲戌年　11歲")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("共 9 段\n"))) << text.toStdString();
        app.MainFrame()->close();
    }
    // The next start lists them in the query line.
    CTarnwickfoldApp again(Today(), 1);
    ASSERT_TRUE(again.InitInstance());
    EXPECT_EQ(again.Analysis()->Panel()->SearchSection().KeptQueries(),
              (QStringList{QStringLiteral("流年命在財帛"), QStringLiteral("流月祿入命")}));
    again.MainFrame()->close();
}

// The queries saved read back, one or none too, and saving them leaves the rest of the profile.
TEST(SearchWindowTest, SavedQueriesReadBackAndLeaveTheRestOfTheProfile)
{
    if (OnXvfb()) GTEST_SKIP() << "runs offscreen";
    test::TempHome home;
    ASSERT_TRUE(SaveSearchQueries({QStringLiteral("流年忌入夫妻")}));
    EXPECT_EQ(LoadWindowProfile().searchQueries, QStringList{QStringLiteral("流年忌入夫妻")});
    ASSERT_TRUE(SaveSearchQueries({}));
    EXPECT_TRUE(LoadWindowProfile().searchQueries.isEmpty());
    ASSERT_TRUE(SaveAnalysisPanel(true, 400));  // the rest of the profile stays
    ASSERT_TRUE(SaveSearchQueries({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(LoadWindowProfile().panelWidth, 400);
    EXPECT_EQ(LoadWindowProfile().searchQueries.size(), 2);
}

}  // namespace
}  // namespace twf
