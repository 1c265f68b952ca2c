// The analysis panel's 搜尋 section, driven as a user drives it: a query typed or built from the
// drop-downs, a search, a run chosen (the panel's flow and the chart's selection move to it), a
// query refused, a long search on its own thread with its progress, stopped or thrown away when
// the chart changes, the queries kept and the copied text. The chart is 1984-02-04 23:19, male,
// under 中州預設, whose 雙忌 in 財帛 falls in the lunar years 2011, 2018, 2041 and 2048.

#include "view/qt/flow_search_section.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

#include "../../engine/engine_fixture.h"
#include "engine/flows.h"
#include "engine/recompute.h"
#include "platform/utf8.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

using test::Moment;

class FlowSearchSectionTest : public ::testing::Test {
protected:
    test::TempHome home;
    FixedClock clock{Moment(2026, 12, 18, 10, 0)};
    RecordingMessageBox messages;
    ChartState state{};
    ChartSettings settings = test::Zhongzhou();
    std::unique_ptr<CTarnwickfoldView> view;
    std::unique_ptr<AnalysisPanel> panel;
    FlowSearchSection* search = nullptr;

    void SetUp() override
    {
        view = std::make_unique<CTarnwickfoldView>(state, settings, clock, messages, 1);
        view->OnInitialUpdate();
        state.birthTime = Moment(1984, 2, 4, 23, 19);
        ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
        panel = std::make_unique<AnalysisPanel>(*view);
        panel->SetActive(true);
        search = &panel->SearchSection();
    }

    template <typename T>
    T* Child(const char* name) const
    {
        T* child = search->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QString Status() const { return Child<QLabel>("searchStatus")->text(); }
    QTableView* Table() const { return Child<QTableView>("searchResults"); }

    void Type(const QString& query) const
    {
        QLineEdit* line = Child<QComboBox>("searchQuery")->lineEdit();
        line->clear();
        line->insert(query);  // as typed (QTest types only ASCII)
    }

    // Waits for the search on its own thread to end.
    bool WaitForTheEnd() const
    {
        QSignalSpy ended(search, &FlowSearchSection::searchEnded);
        return !search->Running() || ended.wait(60000);
    }
};

TEST_F(FlowSearchSectionTest, TypeAQuerySearchAndChooseARun)
{
    Type(QStringLiteral("流年忌入財帛，大限忌入財帛"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    EXPECT_FALSE(search->Running());  // a search of years is made at once
    ASSERT_EQ(Table()->model()->rowCount(), 4);
    EXPECT_EQ(Status(), QStringLiteral("共 4 段"));
    EXPECT_EQ(Table()->model()->index(1, 0).data().toString(), QStringLiteral("2018-02-16 00:00 – 2019-02-05 00:00"));
    EXPECT_EQ(Table()->model()->index(1, 1).data().toString(), QStringLiteral("2018 戊戌年"));
    EXPECT_EQ(Table()->model()->index(1, 2).data().toString(), QStringLiteral("35歲"));

    // Choosing the second run puts the panel's flow in 戊戌 2018 and the chart's selection on its
    // decade (26–35 at 辰) and year (戌), as a step would.
    const QRect row = Table()->visualRect(Table()->model()->index(1, 1));
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, row.center());
    const Flow& flow = panel->CurrentFlow();
    EXPECT_EQ(flow.lunar.year, 2018);
    EXPECT_EQ(flow.Level(FlowLevel::Year).palace, 10);
    EXPECT_EQ(state.selectedDecade, 4);
    EXPECT_GE(state.periodLevel, 2);
    EXPECT_EQ(state.selectedYear, 10);
    // The panel's steps go on from there.
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("flowForward2")), Qt::LeftButton);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2019);
    // The arrow keys choose the next run.
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Down);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2041);

    // What a printed sheet reads of it.
    const auto shown = search->Shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->query, u"流年忌入財帛，大限忌入財帛");
    EXPECT_EQ(shown->step, FlowLevel::Year);
    EXPECT_EQ(shown->runs.size(), 4u);
    EXPECT_EQ(shown->found, 4);

    // The copied text carries the query and its runs after the chart.
    const QString copied = panel->CopyText();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("紫微斗數命盤")));
    EXPECT_TRUE(copied.contains(
        QStringLiteral("\n搜尋「流年忌入財帛，大限忌入財帛」　流年　1984-02-04 23:19 – 2100-01-01 00:00\n"
                       "2011-02-03 00:00 – 2012-01-23 00:00　2011 辛卯年　28歲")))
        << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("共 4 段\n")));
}

TEST_F(FlowSearchSectionTest, ABadQueryIsRefusedNamingTheWordAndNothingIsSearched)
{
    Type(QStringLiteral("流年忌入財帛"));
    QTest::keyClick(Child<QComboBox>("searchQuery")->lineEdit(), Qt::Key_Return);
    ASSERT_GT(Table()->model()->rowCount(), 0);
    Type(QStringLiteral("流年忌入太陽"));
    QTest::keyClick(Child<QComboBox>("searchQuery")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Status(), QStringLiteral("第5字「太陽」：入、沖之後應為宮位；星名只可接在「在」之後"));
    EXPECT_GT(Table()->model()->rowCount(), 0) << "the runs of the last search stay";
    EXPECT_EQ(search->KeptQueries(), QStringList{QStringLiteral("流年忌入財帛")}) << "a refused query is not kept";
}

// The drop-downs write a condition's words into the line, joined to what is there.
TEST_F(FlowSearchSectionTest, TheBuilderWritesTheWords)
{
    const auto choose = [this](const char* box, const QString& item) {
        auto* list = Child<QComboBox>(box);
        const int index = list->findText(item);
        ASSERT_GE(index, 0) << box;
        list->setCurrentIndex(index);
    };
    Type(QStringLiteral("流年忌入財帛"));
    choose("searchLevel", QStringLiteral("大限"));
    choose("searchSubject", QStringLiteral("忌"));
    choose("searchVerb", QStringLiteral("入"));
    choose("searchFrame", QStringLiteral("本命"));
    choose("searchTarget", QStringLiteral("財帛"));
    QTest::mouseClick(Child<QPushButton>("searchAdd"), Qt::LeftButton);
    EXPECT_EQ(Child<QComboBox>("searchQuery")->currentText(), QStringLiteral("流年忌入財帛，大限忌入財帛"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    EXPECT_EQ(Status(), QStringLiteral("共 4 段"));

    // A frame counts the palace from another level's 命; a star takes 在.
    choose("searchFrame", QStringLiteral("流年"));
    choose("searchTarget", QStringLiteral("夫妻"));
    QTest::mouseClick(Child<QPushButton>("searchAdd"), Qt::LeftButton);
    choose("searchLevel", QStringLiteral("流年"));
    choose("searchTarget", QStringLiteral("太陽"));
    QTest::mouseClick(Child<QPushButton>("searchAdd"), Qt::LeftButton);
    EXPECT_EQ(Child<QComboBox>("searchQuery")->currentText(),
              QStringLiteral("流年忌入財帛，大限忌入財帛，大限忌入年夫妻，流年忌在太陽"));
}

// The days of the two fields bound the search: from the birth moment on its day, to the end of
// the last day.
TEST_F(FlowSearchSectionTest, TheDateFieldsBoundTheSearch)
{
    EXPECT_EQ(Child<QDateEdit>("searchFrom")->date(), QDate(1984, 2, 4));
    EXPECT_EQ(Child<QDateEdit>("searchTo")->date(), QDate(2099, 12, 31));
    Child<QDateEdit>("searchFrom")->setDate(QDate(2015, 1, 1));
    Child<QDateEdit>("searchTo")->setDate(QDate(2041, 6, 30));
    Type(QStringLiteral("流年忌入財帛，大限忌入財帛"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_EQ(Table()->model()->rowCount(), 2);
    EXPECT_EQ(Table()->model()->index(1, 0).data().toString(), QStringLiteral("2041-02-01 00:00 – 07-01 00:00"));
}

// A first day after the last is refused in red, naming the two fields; the runs shown stay and
// nothing is searched.
TEST_F(FlowSearchSectionTest, AFirstDayAfterTheLastIsRefused)
{
    Type(QStringLiteral("流年忌入財帛，大限忌入財帛"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_EQ(Table()->model()->rowCount(), 4);
    Child<QDateEdit>("searchFrom")->setDate(QDate(2041, 6, 30));
    Child<QDateEdit>("searchTo")->setDate(QDate(2015, 1, 1));
    Type(QStringLiteral("流年忌入財帛"));
    EXPECT_FALSE(search->Search());
    EXPECT_EQ(Status(), QStringLiteral("「從」的日期在「至」之後：請改正日期範圍"));
    EXPECT_TRUE(Child<QLabel>("searchStatus")->styleSheet().contains(QStringLiteral("color"))) << "in red";
    EXPECT_EQ(Table()->model()->rowCount(), 4) << "the runs of the last search stay";
    EXPECT_EQ(search->Shown()->query, u"流年忌入財帛，大限忌入財帛");
    EXPECT_EQ(search->KeptQueries(), QStringList{QStringLiteral("流年忌入財帛，大限忌入財帛")});
}

// The table lists eight runs at the panel's font, at factor 1 and 2 alike (its header too), and
// never scrolls sideways: the palaces take the width left, and each row's tip has the whole run.
// The panel stands at its least width; the hours are of January 2024, where the runs of 流時命在命
// fall one a day, at the hour six palaces on from the day's (the day at 遷移 申, the hour at 命 寅).
TEST_F(FlowSearchSectionTest, TheTableShowsEightRunsAtEveryFactorAndNeverScrollsSideways)
{
    // Headers with a font of their own, as some platforms give them.
    const QFont applicationFont = QApplication::font();
    QFont small = applicationFont;
    small.setPixelSize(9);
    QApplication::setFont(small, "QHeaderView");
    for (const int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        panel->SetWidgetScale(factor);
        panel->resize(panel->minimumSizeHint().width(), 3000);
        panel->show();
        Child<QDateEdit>("searchFrom")->setDate(QDate(2024, 1, 1));
        Child<QDateEdit>("searchTo")->setDate(QDate(2024, 1, 31));
        Type(QStringLiteral("流時命在命"));
        ASSERT_TRUE(search->Search());
        QApplication::processEvents();
        QTableView* table = Table();
        ASSERT_GE(table->model()->rowCount(), 8);
        EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("2024-01-01 11:00 – 13:00"));
        EXPECT_EQ(QFontInfo(table->horizontalHeader()->font()).pixelSize(), QFontInfo(search->font()).pixelSize());
        EXPECT_GE(table->rowHeight(0), QFontMetrics(search->font()).height());
        EXPECT_GE(table->viewport()->height(), 8 * table->rowHeight(0)) << "eight runs in view";
        EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "nothing beyond the right edge";
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(
            table->model()->index(0, 3).data(Qt::ToolTipRole).toString().contains(QStringLiteral("流時 命宮（寅）")));
    }
    QApplication::setFont(applicationFont, "QHeaderView");
}

// The wheel over the query line, a drop-down or a date field without the focus goes on to the
// panel, which scrolls: scrolling past them takes no kept query, choice or day. With the focus it
// turns them as ever.
TEST_F(FlowSearchSectionTest, TheWheelPassesOverTheFieldsUntilOneHasTheFocus)
{
    search->SetKeptQueries({QStringLiteral("流年忌入財帛"), QStringLiteral("流月祿入命")});
    panel->show();
    QApplication::setActiveWindow(panel.get());
    Type(QStringLiteral("流日忌入命"));
    const auto wheel = [](QWidget* over) {
        QWheelEvent down(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &down);
        return down.isAccepted();
    };
    auto* line = Child<QComboBox>("searchQuery");
    auto* level = Child<QComboBox>("searchLevel");
    auto* from = Child<QDateEdit>("searchFrom");
    Child<QPushButton>("searchStart")->setFocus();
    const QDate first = from->date();
    EXPECT_FALSE(wheel(line));
    EXPECT_FALSE(wheel(line->lineEdit()));
    EXPECT_FALSE(wheel(level));
    EXPECT_FALSE(wheel(from));
    EXPECT_EQ(line->currentText(), QStringLiteral("流日忌入命"));
    EXPECT_EQ(level->currentText(), QStringLiteral("流年"));
    EXPECT_EQ(from->date(), first);

    level->setFocus();
    ASSERT_TRUE(level->hasFocus());
    wheel(level);
    EXPECT_EQ(level->currentText(), QStringLiteral("流月")) << "with the focus the wheel turns it";
}

// A long search runs on its own thread with a progress bar and 停止; its runs come when it ends.
TEST_F(FlowSearchSectionTest, ALongSearchRunsOnItsOwnThreadAndShowsItsProgress)
{
    Type(QStringLiteral("流時命在命"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_TRUE(search->Running());
    EXPECT_TRUE(Child<QProgressBar>("searchProgress")->isVisibleTo(search));
    EXPECT_TRUE(Child<QPushButton>("searchStop")->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("搜尋中…"));
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_FALSE(search->Running());
    EXPECT_FALSE(Child<QProgressBar>("searchProgress")->isVisibleTo(search));
    EXPECT_FALSE(Child<QPushButton>("searchStop")->isEnabled());
    // The life's 子 hours at 命 are far more than the table lists.
    EXPECT_EQ(Table()->model()->rowCount(), 1000);
    EXPECT_TRUE(Status().endsWith(QStringLiteral("，列出前 1000 段"))) << Status().toStdString();
    search->ChooseRun(0);
    EXPECT_EQ(panel->CurrentFlow().Level(FlowLevel::Hour).palace, state.lifePalace);
}

TEST_F(FlowSearchSectionTest, StoppingALongSearchShowsNothingOfIt)
{
    Type(QStringLiteral("流時命在命，流日忌入命"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_TRUE(search->Running());
    QTest::mouseClick(Child<QPushButton>("searchStop"), Qt::LeftButton);
    EXPECT_FALSE(search->Running());
    EXPECT_EQ(Status(), QStringLiteral("已停止"));
    QTest::qWait(100);  // anything it posted arrives and is thrown away
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_EQ(Status(), QStringLiteral("已停止"));
}

// A new birth throws away the runs shown and what a running search finds; a tap that only moves the
// chart's selection keeps them.
TEST_F(FlowSearchSectionTest, TheRunsOfAChartThatChangedAreThrownAway)
{
    Type(QStringLiteral("流年忌入財帛，大限忌入財帛"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_EQ(Table()->model()->rowCount(), 4);
    state.selectedDecade = 4;
    state.periodLevel = 1;
    panel->FollowChart();
    EXPECT_EQ(Table()->model()->rowCount(), 4) << "a selection is no other chart";

    Type(QStringLiteral("流時命在命"));
    QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    ASSERT_TRUE(search->Running());
    state.birthTime = Moment(1990, 5, 6, 7, 8);
    ASSERT_TRUE(Recompute(state, settings, clock, messages, state.birthTime));
    panel->FollowChart();
    EXPECT_FALSE(search->Running());
    QTest::qWait(100);
    EXPECT_EQ(Table()->model()->rowCount(), 0);
    EXPECT_EQ(search->CopyText(), QString());
    EXPECT_FALSE(search->Shown().has_value());
    EXPECT_EQ(Status(), QStringLiteral("命盤已改，請再搜尋"));
    // The first day followed the birth.
    EXPECT_EQ(Child<QDateEdit>("searchFrom")->date(), QDate(1990, 5, 6));
}

// The line lists the queries searched, most recent first; the panel hands them on to be kept.
TEST_F(FlowSearchSectionTest, TheLastQueriesAreListedAndHandedOn)
{
    QSignalSpy kept(search, &FlowSearchSection::keptQueriesChanged);
    search->SetKeptQueries({QStringLiteral("生年忌入遷移"), QStringLiteral("")});
    EXPECT_EQ(search->KeptQueries(), QStringList{QStringLiteral("生年忌入遷移")});
    for (const QString& q :
         {QStringLiteral("流年忌入財帛"), QStringLiteral("流月祿入命"), QStringLiteral("流年忌入財帛")}) {
        Type(q);
        QTest::mouseClick(Child<QPushButton>("searchStart"), Qt::LeftButton);
    }
    const QStringList expected{QStringLiteral("流年忌入財帛"), QStringLiteral("流月祿入命"),
                               QStringLiteral("生年忌入遷移")};
    EXPECT_EQ(search->KeptQueries(), expected);
    ASSERT_EQ(kept.count(), 3);
    EXPECT_EQ(kept.last().at(0).toStringList(), expected);
    // Picking one from the list puts it in the line.
    auto* line = Child<QComboBox>("searchQuery");
    line->setCurrentIndex(1);
    EXPECT_EQ(line->currentText(), QStringLiteral("流月祿入命"));
}

}  // namespace
}  // namespace twf
