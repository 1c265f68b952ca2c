#include "view/qt/flow_search_section.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "calendar/lunar_calendar.h"
#include "model/qt/shown_text.h"
#include "view/flow_search_rules.h"
#include "view/flow_search_text.h"
#include "view/qt/chart_view.h"
#include "view/qt/flow_search_model.h"
#include "view/qt/wheel_guard.h"

namespace twf {
namespace {

constexpr int kPollMilliseconds = 50;
constexpr int kProgressSteps = 1000;
constexpr int kTableLines = 8;

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

QDate DateOf(const SystemTime& t) { return QDate(t.year, t.month, t.day); }

SearchDay DayOf(const QDate& d) { return {d.year(), d.month(), d.day()}; }

template <typename Names>
QComboBox* Choices(const Names& names, int current, const QString& name, const QString& tip, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    for (std::u16string_view n : names) box->addItem(Q(n));
    box->setCurrentIndex(current);
    return box;
}

QPushButton* Button(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// Keeps the first runs of a search and tells its job how far it has come; a stopped job stops it.
class JobSink final : public FlowSearchSink {
public:
    JobSink(std::vector<FlowSearchRun>& runs, std::atomic<bool>* stop, std::atomic<int32_t>* done)
        : runs_(runs), stop_(stop), done_(done)
    {
    }
    bool Found(const FlowSearchRun& run) noexcept override
    {
        if (runs_.size() < kListedSearchRuns) runs_.push_back(run);  // reserved beforehand
        return stop_ == nullptr || !stop_->load(std::memory_order_relaxed);
    }
    bool Going(int32_t done, int32_t) noexcept override
    {
        if (done_ != nullptr) done_->store(done, std::memory_order_relaxed);
        return stop_ == nullptr || !stop_->load(std::memory_order_relaxed);
    }

private:
    std::vector<FlowSearchRun>& runs_;
    std::atomic<bool>* stop_;
    std::atomic<int32_t>* done_;
};

}  // namespace

struct FlowSearchSection::Job {
    std::atomic<bool> stop{false};
    std::atomic<int32_t> done{0};
    int32_t expected = 1;
};

struct FlowSearchSection::Result {
    uint32_t generation = 0;
    std::u16string query;
    FlowLevel step = FlowLevel::Year;
    FlowSearchRange range{};
    FlowSearchOutcome outcome{};
    std::vector<FlowSearchRun> runs;
};

FlowSearchSection::FlowSearchSection(CTarnwickfoldView& view, QWidget* parent)
    : QGroupBox(QStringLiteral("搜尋"), parent), view_(view)
{
    setObjectName(QStringLiteral("searchGroup"));
    auto* layout = new QVBoxLayout(this);

    // The query line, which lists the last queries; under it 搜尋 and 停止, and the progress of a
    // long search. Everything stacks in rows, so that the section fits the panel's least width.
    query_ = new QComboBox(this);
    query_->setObjectName(QStringLiteral("searchQuery"));
    query_->setEditable(true);
    query_->setInsertPolicy(QComboBox::NoInsert);
    query_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    query_->setMinimumContentsLength(8);
    query_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    query_->lineEdit()->setPlaceholderText(QStringLiteral("例：流年忌入夫妻，大限忌入夫妻"));
    query_->setToolTip(QStringLiteral(
        "何時發生：條件以「，」或「且」相連，皆須成立。每個條件為 運限（大限 小限 流年 流月 流日 流時 生年）"
        "＋ 祿權科忌或命 ＋ 入、在或沖 ＋ 宮位（可冠以本、大、年、月、日、時）或星名（在之後）；"
        "下拉可選最近的查詢"));
    layout->addWidget(query_);
    auto* actions = new QHBoxLayout;
    start_ =
        Button(QStringLiteral("搜尋"), QStringLiteral("searchStart"), QStringLiteral("在日期範圍內搜尋 (Enter)"), this);
    stop_ = Button(QStringLiteral("停止"), QStringLiteral("searchStop"), QStringLiteral("停止進行中的搜尋"), this);
    stop_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("searchProgress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    progress_->setVisible(false);
    progress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    actions->addWidget(start_);
    actions->addWidget(stop_);
    actions->addWidget(progress_, 1);
    actions->addStretch(0);
    layout->addLayout(actions);

    // The builder: a condition from five drop-downs, written into the line by 加入.
    auto* builder = new QGridLayout;
    const SearchBuilderChoice initial;
    builder_[0] =
        Choices(SearchBuilderLevels, initial.level, QStringLiteral("searchLevel"), QStringLiteral("運限"), this);
    builder_[1] = Choices(SearchBuilderSubjects, initial.subject, QStringLiteral("searchSubject"),
                          QStringLiteral("祿權科忌或命"), this);
    builder_[2] = Choices(SearchBuilderVerbs, initial.verb, QStringLiteral("searchVerb"),
                          QStringLiteral("入、在：在其中；沖：在其對宮"), this);
    builder_[3] = Choices(SearchBuilderFrames, initial.frame, QStringLiteral("searchFrame"),
                          QStringLiteral("宮位依誰的命宮起算：本命或某一運限"), this);
    builder_[4] = Choices(SearchBuilderTargets(), initial.target, QStringLiteral("searchTarget"),
                          QStringLiteral("宮位，或四化所落之星"), this);
    add_ = Button(QStringLiteral("加入"), QStringLiteral("searchAdd"), QStringLiteral("把這個條件寫進查詢"), this);
    builder->addWidget(builder_[0], 0, 0);
    builder->addWidget(builder_[1], 0, 1);
    builder->addWidget(builder_[2], 0, 2);
    builder->addWidget(builder_[3], 1, 0);
    builder->addWidget(builder_[4], 1, 1);
    builder->addWidget(add_, 1, 2);
    builder->setColumnStretch(3, 1);
    layout->addLayout(builder);

    // The days searched.
    auto* range = new QHBoxLayout;
    const auto dateField = [this](const QString& name, const QString& tip) {
        auto* field = new QDateEdit(this);
        field->setObjectName(name);
        field->setToolTip(tip);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        field->setDateRange(QDate(kFirstServedYear, 1, 1), QDate(kLastServedYear, 12, 31));
        field->setCalendarPopup(true);
        return field;
    };
    from_ = dateField(QStringLiteral("searchFrom"), QStringLiteral("從這一天（出生之日從出生的時刻）"));
    to_ = dateField(QStringLiteral("searchTo"), QStringLiteral("到這一天為止"));
    to_->setDate(QDate(kLastServedYear, 12, 31));
    birth_ = ChartMoment(view_.State());
    chart_ = std::make_unique<SearchChartKey>(SearchChartKeyOf(view_.State(), view_.Settings()));
    from_->setDate(DateOf(birth_));
    range->addWidget(new QLabel(QStringLiteral("從"), this));
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(to_);
    range->addStretch(1);
    layout->addLayout(range);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("searchStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);

    model_ = new FlowSearchModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("searchResults"));
    table_->setModel(model_);
    table_->setToolTip(QStringLiteral("選一段，運限移到那裡"));
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // The table takes the panel's width and never scrolls sideways (FitColumns); each row's tip has
    // the whole run.
    table_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setTextElideMode(Qt::ElideRight);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setMinimumSectionSize(0);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->viewport()->installEventFilter(this);
    FitTable();
    layout->addWidget(table_);

    // The wheel scrolls the panel over the line, the drop-downs and the date fields; it changes one
    // only once it has the focus, so that scrolling past takes no kept query, choice or day.
    const std::array<QWidget*, 3> fields{query_, from_, to_};
    for (QWidget* field : fields) TurnByWheelOnlyWithFocus(field);
    for (QComboBox* box : builder_) TurnByWheelOnlyWithFocus(box);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMilliseconds);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (!job_) return;
        const int64_t done = job_->done.load(std::memory_order_relaxed);
        progress_->setValue(
            static_cast<int>(std::min<int64_t>(kProgressSteps, done * kProgressSteps / job_->expected)));
    });
    connect(start_, &QPushButton::clicked, this, [this] { Search(); });
    connect(query_->lineEdit(), &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    connect(add_, &QPushButton::clicked, this, [this] { AddCondition(); });
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) { ChooseRun(index.row()); });
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) { ChooseRun(index.row()); });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) ChooseRun(current.row());
            });
}

FlowSearchSection::~FlowSearchSection()
{
    if (job_) job_->stop = true;
    JoinWorker();
}

bool FlowSearchSection::Search()
{
    Stop();
    const std::u16string text = query_->currentText().toStdU16String();
    FlowQuery query;
    if (const QueryParse parse = ParseFlowQuery(text, query); !parse.Ok())
        return Refuse(QueryProblemMessage(text, parse));
    const SearchDay first = DayOf(from_->date()), last = DayOf(to_->date());
    if (const std::u16string problem = SearchDaysProblem(first, last); !problem.empty()) return Refuse(problem);
    status_->setStyleSheet(QString());
    std::vector<std::u16string> kept;
    for (const QString& q : KeptQueries()) kept.push_back(q.toStdU16String());
    QStringList remembered;
    for (const std::u16string& q : RememberSearchQuery(kept, text)) remembered << Q(q);
    SetKeptQueries(remembered);
    emit keptQueriesChanged(remembered);

    Result result;
    result.generation = ++generation_;
    result.query = text;
    result.step = query.step;
    result.range = SearchRangeOfDays(view_.State(), first, last);
    const int32_t expected = ExpectedSearchSteps(query.step, result.range, view_.Settings());
    if (!SearchInBackground(expected)) {
        result.runs.reserve(kListedSearchRuns);
        JobSink sink(result.runs, nullptr, nullptr);
        result.outcome = SearchFlows(view_.State(), view_.Settings(), query, result.range, sink);
        Finish(result);
        return true;
    }
    // A long search: on its own thread, on copies of the chart and the settings.
    job_ = std::make_unique<Job>();
    job_->expected = std::max<int32_t>(1, expected);
    finished_ = false;
    ShowRunning(true);
    SetShownText(status_, "text", u"搜尋中…");
    Job* job = job_.get();
    worker_ = std::thread(
        [this, job, query, state = view_.State(), settings = view_.Settings(), result = std::move(result)]() mutable {
            result.runs.reserve(kListedSearchRuns);
            JobSink sink(result.runs, &job->stop, &job->done);
            result.outcome = SearchFlows(state, settings, query, result.range, sink);
            auto done = std::make_shared<Result>(std::move(result));
            QMetaObject::invokeMethod(
                this, [this, done] { Finish(*done); }, Qt::QueuedConnection);
        });
    return true;
}

bool FlowSearchSection::Refuse(std::u16string_view message)
{
    status_->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
    SetShownText(status_, "text", message);
    emit searchEnded();
    return false;
}

void FlowSearchSection::Finish(const Result& result)
{
    if (result.generation != generation_) return;  // the chart changed, or another search began
    if (!finished_) {
        JoinWorker();
        finished_ = true;
        ShowRunning(false);
    }
    searched_ = true;
    shownQuery_ = result.query;
    shownStep_ = result.step;
    shownRange_ = result.range;
    shownFound_ = result.outcome.runs;
    runs_ = result.runs;
    std::vector<SearchResultRow> rows;
    rows.reserve(runs_.size());
    for (const FlowSearchRun& run : runs_) rows.push_back(BuildSearchResultRow(view_.State(), run, shownStep_));
    model_->SetRows(std::move(rows));
    FitColumns();
    SetShownText(status_, "text", SearchOutcomeText(result.outcome, runs_.size()));
    emit searchEnded();
}

void FlowSearchSection::Stop()
{
    if (finished_) return;
    job_->stop = true;
    JoinWorker();
    finished_ = true;
    ++generation_;  // what it posted is not shown
    ShowRunning(false);
    SetShownText(status_, "text", u"已停止");
    emit searchEnded();
}

void FlowSearchSection::ChartChanged()
{
    const SearchChartKey now = SearchChartKeyOf(view_.State(), view_.Settings());
    if (now == *chart_) return;
    *chart_ = now;
    const bool hadRuns = searched_ || !finished_;
    ++generation_;
    if (!finished_) {
        job_->stop = true;
        JoinWorker();
        finished_ = true;
        ShowRunning(false);
    }
    searched_ = false;
    runs_.clear();
    model_->Clear();
    if (hadRuns) SetShownText(status_, "text", u"命盤已改，請再搜尋");
    const SystemTime birth = ChartMoment(view_.State());
    if (from_->date() == DateOf(birth_)) from_->setDate(DateOf(birth));
    birth_ = birth;
}

void FlowSearchSection::SetKeptQueries(const QStringList& queries)
{
    const QString text = query_->currentText();
    const QSignalBlocker quiet(query_);
    query_->clear();
    for (const QString& q : queries)
        if (!q.trimmed().isEmpty() && static_cast<std::size_t>(query_->count()) < kKeptSearchQueries)
            query_->addItem(q);
    query_->setCurrentIndex(-1);
    query_->setEditText(text);
}

QStringList FlowSearchSection::KeptQueries() const
{
    QStringList queries;
    for (int k = 0; k < query_->count(); ++k) queries << query_->itemText(k);
    return queries;
}

std::optional<FlowSearchSection::ShownSearch> FlowSearchSection::Shown() const
{
    if (!searched_) return std::nullopt;
    return ShownSearch{shownQuery_, shownStep_, shownRange_, runs_, shownFound_};
}

QString FlowSearchSection::CopyText() const
{
    if (!searched_) return {};
    return QString::fromStdString(
        FlowSearchResultText(view_.State(), shownQuery_, shownStep_, shownRange_, runs_, shownFound_));
}

void FlowSearchSection::ChooseRun(int row)
{
    if (row < 0 || row >= RunCount()) return;
    emit runChosen(runs_[static_cast<std::size_t>(row)].at);
}

void FlowSearchSection::AddCondition()
{
    const SearchBuilderChoice choice{builder_[0]->currentIndex(), builder_[1]->currentIndex(),
                                     builder_[2]->currentIndex(), builder_[3]->currentIndex(),
                                     builder_[4]->currentIndex()};
    // The words are written in the shown script; the query reads either.
    const QString words = twf::Shown(SearchConditionWords(choice));
    query_->setEditText(Q(AppendSearchCondition(query_->currentText().toStdU16String(), words.toStdU16String())));
    query_->setFocus();
}

void FlowSearchSection::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitTable();
}

bool FlowSearchSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport() && event->type() == QEvent::Resize) FitColumns();
    return QGroupBox::eventFilter(watched, event);
}

void FlowSearchSection::FitTable()
{
    // The header takes the section's font (a platform may give headers a font of their own); a row
    // is a line of that font with a quarter of a line of room, and kTableLines rows are in view.
    QFont header = font();
    header.setPixelSize(QFontInfo(header).pixelSize());
    table_->horizontalHeader()->setFont(header);
    const int row = fontMetrics().height() * 5 / 4;
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(row);
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + kTableLines * row +
                           2 * table_->frameWidth());
    FitColumns();
}

void FlowSearchSection::FitColumns()
{
    std::array<int, 4> wanted{};
    const QAbstractItemView* view = table_;  // the widths the cells' texts want
    QHeaderView* header = table_->horizontalHeader();
    for (int c = 0; c < static_cast<int>(wanted.size()); ++c)
        wanted[static_cast<std::size_t>(c)] = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
    const std::array<int, 4> widths = SearchResultColumnWidths(wanted, table_->viewport()->width());
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        header->resizeSection(c, widths[static_cast<std::size_t>(c)]);
}

void FlowSearchSection::ShowRunning(bool running)
{
    progress_->setValue(0);
    progress_->setVisible(running);
    stop_->setEnabled(running);
    if (running)
        poll_->start();
    else
        poll_->stop();
}

void FlowSearchSection::JoinWorker()
{
    if (worker_.joinable()) worker_.join();
}

}  // namespace twf
