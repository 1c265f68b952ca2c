#pragma once
// 搜尋, the analysis panel's search across time: the query line (which also lists the last
// queries), a builder of drop-downs that writes a condition's words into it, the days to search
// between, and the table of the runs found. Choosing a run asks for the panel's flow to be put on
// it. A long search runs on a thread of its own, on copies of the chart and the settings, with a
// progress bar and 停止; what it finds after the chart changed is thrown away. The rules are in
// view/flow_search_rules.h; this class only wires the controls.

#include <QGroupBox>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/flow_query.h"
#include "engine/flow_search.h"
#include "platform/system_time.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace twf {

class CTarnwickfoldView;
class FlowSearchModel;
struct SearchChartKey;

class FlowSearchSection final : public QGroupBox {
    Q_OBJECT

public:
    explicit FlowSearchSection(CTarnwickfoldView& view, QWidget* parent = nullptr);
    ~FlowSearchSection() override;

    // Reads the query line and searches the days of the two date fields: at once for a short
    // search, on a thread of its own for a long one. False, with the message under the line, for a
    // query that cannot be read or a first day after the last (nothing is searched then).
    bool Search();
    // Stops a running search; what it found so far is not shown.
    void Stop();
    bool Running() const { return !finished_; }
    // The chart may have changed: if what a search reads of it did, the runs shown no longer hold
    // and a running search's are thrown away, and the first day follows the birth when it stood on
    // the birth's day. A tap or a view toggle changes nothing here.
    void ChartChanged();

    // The queries kept, most recent first; the line lists them.
    void SetKeptQueries(const QStringList& queries);
    QStringList KeptQueries() const;

    // The search shown: its query, level, range, the runs listed and how many were found; nothing
    // before a search (or after the chart changed). A printed sheet lays it out with
    // FlowSearchResultText.
    struct ShownSearch {
        std::u16string_view query;
        FlowLevel step = FlowLevel::Year;
        FlowSearchRange range{};
        std::span<const FlowSearchRun> runs;
        int32_t found = 0;
    };
    std::optional<ShownSearch> Shown() const;
    // The query of the last search and its runs as text (heading, runs, count); empty before one.
    QString CopyText() const;
    int RunCount() const { return static_cast<int>(runs_.size()); }
    const FlowSearchRun& Run(int row) const { return runs_[static_cast<std::size_t>(row)]; }
    // Chooses a run of the table, as a click on its row does.
    void ChooseRun(int row);

signals:
    // A run was chosen: the flow goes to this moment of it.
    void runChosen(const twf::SystemTime& moment);
    // The kept queries changed (a search was made).
    void keptQueriesChanged(const QStringList& queries);
    // A search ended (found, stopped or thrown away), or was refused.
    void searchEnded();

protected:
    // A new font (the window's factor) sizes the table's header, rows and height afresh.
    void changeEvent(QEvent* event) override;
    // The table's columns follow its width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job;
    struct Result;

    void AddCondition();
    // Shows why nothing is searched, in red; false.
    bool Refuse(std::u16string_view message);
    void Finish(const Result& result);
    void FitTable();
    void FitColumns();
    void ShowRunning(bool running);
    void JoinWorker();

    CTarnwickfoldView& view_;
    QComboBox* query_ = nullptr;
    std::array<QComboBox*, 5> builder_{};  // level, subject, verb, frame, palace or star
    QPushButton* add_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer* poll_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* table_ = nullptr;
    FlowSearchModel* model_ = nullptr;

    // The shown search: its query, level, range and runs.
    std::u16string shownQuery_;
    FlowLevel shownStep_ = FlowLevel::Year;
    FlowSearchRange shownRange_{};
    int32_t shownFound_ = 0;
    std::vector<FlowSearchRun> runs_;
    bool searched_ = false;
    SystemTime birth_{};                     // the birth the first day was set from
    std::unique_ptr<SearchChartKey> chart_;  // what the searches read of the chart

    // The running search. Each search and each change of the chart takes a new generation; a
    // result of an older one is thrown away.
    std::unique_ptr<Job> job_;
    std::thread worker_;
    bool finished_ = true;
    uint32_t generation_ = 0;
};

}  // namespace twf
