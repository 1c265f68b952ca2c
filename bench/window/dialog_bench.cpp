// What else the user does in the window, each through to its painted frame, against the goal that
// nothing takes longer than 100 ms without a sign of progress: opening the birthplace dialog and a
// keystroke in its search, opening the settings and date-entry dialogs, the record browser over
// 10,000 people (opening it, a page down and a jump to the end of the list, a search that finds the
// last person, a change confirmed), and saving the chart's picture at factor 4, alone and with the
// analysis panel beside it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "records/qt/record_browser_dialog.h"
#include "settings/qt/settings_dialog.h"
#include "settings/settings_dialog_rules.h"
#include "shell/analysis_dock.h"
#include "shell/main_frame.h"
#include "view/qt/analysis_panel.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_picture.h"
#include "view/qt/chart_view.h"
#include "view/qt/chart_view_commands.h"
#include "window_bench.h"

namespace twf::bench {
namespace {

constexpr int kPeople = 10000;

SystemTime Birth()
{
    SystemTime t{};
    t.year = 1984;
    t.month = 2;
    t.day = 4;
    t.hour = 23;
    t.minute = 19;
    return t;
}

// Types text as an input method hands it over.
void Type(QWidget* into, const QString& text)
{
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(into, &typed);
}

void Press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Opening: the dialog made, shown and its first frame painted (argument: the factor).
void BM_OpenPlaceDialog(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PlaceDialog dialog(BirthPlace{}, nullptr, scale);
        dialog.show();
        PaintPendingFrames();
    }
}
BENCHMARK(BM_OpenPlaceDialog)->ArgName("scale")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// One keystroke in the birthplace search that matches many places (州), and the list painted.
void BM_PlaceSearchKeystroke(benchmark::State& state)
{
    PlaceDialog dialog(BirthPlace{}, nullptr, 1);
    dialog.show();
    PaintPendingFrames();
    bool typed = false;
    for (auto _ : state) {
        if (typed) {
            dialog.SearchField()->clear();
        } else {
            Type(dialog.SearchField(), QStringLiteral("州"));
        }
        typed = !typed;
        PaintPendingFrames();
    }
    state.counters["matches"] = dialog.MatchList()->count();
}
BENCHMARK(BM_PlaceSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_OpenSettingsDialog(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    ChartSettings settings;
    for (auto _ : state) {
        CSettingsDialog dialog(
            WorkingCopiesOf(settings), [](const BirthPlace&, QWidget*) { return std::optional<BirthPlace>(); }, nullptr,
            scale);
        dialog.show();
        PaintPendingFrames();
    }
}
BENCHMARK(BM_OpenSettingsDialog)->ArgName("scale")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_OpenDateEntry(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DateEntryDialog dialog(Birth(), 0, BirthMomentChoice{}, nullptr, scale);
        dialog.show();
        PaintPendingFrames();
    }
}
BENCHMARK(BM_OpenDateEntry)->ArgName("scale")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The record browser over 10,000 people, opened at the record in the middle of the store.
class Browser {
public:
    Browser() : chart_(ChartInput{}), dialog_(chart_, recordIndex_, handover_, messages_, 1)
    {
        dialog_.show();
        PaintPendingFrames();
    }
    RecordBrowserDialog& Dialog() { return dialog_; }
    QWidget* Control(int id) { return dialog_.Control(id); }

private:
    ChartInput chart_;
    int32_t recordIndex_ = kPeople / 2;
    RecordHandover handover_;
    RecordingMessageBox messages_;
    RecordBrowserDialog dialog_;
};

void BM_OpenRecordBrowser(benchmark::State& state)
{
    if (!EnsurePeople(kPeople)) return state.SkipWithError("the store could not be made");
    for (auto _ : state) Browser browser;
}
BENCHMARK(BM_OpenRecordBrowser)->Unit(benchmark::kMillisecond);

// A page down the list of names (range 0), or Ctrl+End to the last name and Ctrl+Home back
// (range 1), each showing the record reached.
void BM_ScrollRecordBrowser(benchmark::State& state)
{
    if (!EnsurePeople(kPeople)) return state.SkipWithError("the store could not be made");
    Browser browser;
    QWidget* list = browser.Control(kIdList);
    list->setFocus();
    bool down = true;
    for (auto _ : state) {
        if (state.range(0) == 0)
            QTest::keyClick(list, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        else
            QTest::keyClick(list, down ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        down = !down;
        PaintPendingFrames();
    }
}
BENCHMARK(BM_ScrollRecordBrowser)->ArgName("toTheEnd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 搜尋 for the last person from the first: the search controls, the text, 搜尋 and the record
// found shown, the browser back at browsing.
void BM_SearchRecordBrowser(benchmark::State& state)
{
    if (!EnsurePeople(kPeople)) return state.SkipWithError("the store could not be made");
    Browser browser;
    auto* list = qobject_cast<QTableView*>(browser.Control(kIdList));
    for (auto _ : state) {
        state.PauseTiming();
        list->selectRow(0);
        PaintPendingFrames();
        state.ResumeTiming();
        Press(browser.Control(kIdSearch));
        auto* text = qobject_cast<QLineEdit*>(browser.Control(kIdSearchEdit));
        text->clear();
        Type(text, QStringLiteral("陳9999"));
        Press(browser.Control(kIdSearchOn));
        PaintPendingFrames();
    }
    state.counters["found"] = browser.Dialog().Rules().RecordIndex();
}
BENCHMARK(BM_SearchRecordBrowser)->Unit(benchmark::kMillisecond);

// 修改, a new memo and 確定: the record replaced in the store and shown again.
void BM_ChangeRecordBrowser(benchmark::State& state)
{
    if (!EnsurePeople(kPeople)) return state.SkipWithError("the store could not be made");
    Browser browser;
    int n = 0;
    for (auto _ : state) {
        Press(browser.Control(kIdChange));
        auto* name = qobject_cast<QLineEdit*>(browser.Control(kIdNameEdit));
        name->setText(QStringLiteral("陳%1").arg(n++ % 2 ? 5000 : 5001));
        Press(browser.Control(kIdConfirmChange));
        PaintPendingFrames();
    }
}
BENCHMARK(BM_ChangeRecordBrowser)->Unit(benchmark::kMillisecond);

// 另存圖片 at factor 4 into a file: the chart painted, alone (panel 0) or with the analysis panel
// beside it and its arrows over it (panel 1), and written as PNG.
void BM_SavePictureAtFactorFour(benchmark::State& state)
{
    const bool panel = state.range(0) != 0;
    const auto app = StartProgram(state, 1);
    if (!app) return;
    CMainFrame* frame = app->MainFrame();
    frame->AnalysisPanelAction()->setChecked(panel);
    if (panel) app->Analysis()->Panel()->ChooseFlights(app->State().lifePalace);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarnwickfold-bench-picture.png";
    const QString path = QString::fromStdString(file.string());
    app->Commands()->SetPictureAsker([&](QWidget*, const PictureQuestion&) {
        return std::optional<PictureRequest>(PictureRequest{path, 4, panel});
    });
    bool saved = true;
    for (auto _ : state) saved = app->Commands()->SavePicture() && saved;
    if (!saved) state.SkipWithError("the picture was not saved");
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
    frame->close();
}
BENCHMARK(BM_SavePictureAtFactorFour)->ArgName("panel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twf::bench
