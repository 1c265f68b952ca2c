#include "view/qt/analysis_panel.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/flows.h"
#include "engine/flying_transformations.h"
#include "model/qt/shown_text.h"
#include "platform/qt/qt_colour.h"
#include "view/analysis_overlay.h"
#include "view/analysis_panel_rules.h"
#include "view/qt/analysis_panel_picture.h"
#include "view/qt/chart_view.h"
#include "view/qt/flight_table.h"
#include "view/qt/flow_search_section.h"
#include "view/qt/panel_text.h"
#include "view/qt/wheel_guard.h"

namespace twf {
namespace {

static_assert(kPanelFlowLevels == kFlowLevelCount);

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

QDateTime ToDateTime(const SystemTime& t) { return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute)); }

SystemTime FromDateTime(const QDateTime& d)
{
    SystemTime t{};
    t.year = static_cast<uint16_t>(d.date().year());
    t.month = static_cast<uint16_t>(d.date().month());
    t.day = static_cast<uint16_t>(d.date().day());
    t.dayOfWeek = static_cast<uint16_t>(d.date().dayOfWeek() % 7);
    t.hour = static_cast<uint16_t>(d.time().hour());
    t.minute = static_cast<uint16_t>(d.time().minute());
    return t;
}

QPushButton* StepButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

AnalysisPanel::AnalysisPanel(CTarnwickfoldView& view, QWidget* parent)
    : QWidget(parent), view_(view), flow_(std::make_unique<Flow>()), flights_(std::make_unique<PalaceFlights>())
{
    setObjectName(QStringLiteral("analysisPanel"));
    // Two columns, so that the panel stays near the chart's height: the periods and the
    // conventions on the left, the flights and 三方四正 on the right.
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    columns_ = columns;
    left_ = left;
    right_ = right;

    auto* flows = new QGroupBox(QStringLiteral("運限"), this);
    flows->setObjectName(QStringLiteral("flowGroup"));
    auto* flowLayout = new QGridLayout(flows);
    moment_ = new QDateTimeEdit(flows);
    moment_->setObjectName(QStringLiteral("flowMoment"));
    moment_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    moment_->setDateRange(QDate(kFirstServedYear, 1, 1), QDate(kLastServedYear, 12, 31));
    moment_->setCalendarPopup(true);
    moment_->setToolTip(QStringLiteral("運限的時刻（新曆）"));
    // A click selects the part of the moment under it (year, month, day, hour or minute), so that
    // digits typed next replace it, and further digits go on into the parts after it.
    if (auto* edit = moment_->findChild<QLineEdit*>()) edit->installEventFilter(this);
    // Scrolling the panel past the field moves no part of the moment.
    TurnByWheelOnlyWithFocus(moment_);
    now_ = StepButton(QStringLiteral("今"), QStringLiteral("flowNow"), QStringLiteral("取現在的時刻"), flows);
    flowLayout->addWidget(moment_, 0, 0, 1, 4);
    flowLayout->addWidget(now_, 0, 4, Qt::AlignLeft);
    const FlowRows titles = BuildFlowRows(view_.State(), Flow{});
    for (int k = 0; k < kPanelFlowLevels; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto level = static_cast<FlowLevel>(k);
        const QString name = Q(titles[i].level);
        auto* back = StepButton(QStringLiteral("◀"), QStringLiteral("flowBack%1").arg(k),
                                QStringLiteral("前一%1").arg(name.right(1)), flows);
        auto* forward = StepButton(QStringLiteral("▶"), QStringLiteral("flowForward%1").arg(k),
                                   QStringLiteral("後一%1").arg(name.right(1)), flows);
        values_[i] = new PanelText(PanelText::Wrap::None, flows);
        values_[i]->setObjectName(QStringLiteral("flowValue%1").arg(k));
        palaces_[i] = new PanelText(PanelText::Wrap::None, flows);
        palaces_[i]->setObjectName(QStringLiteral("flowPalace%1").arg(k));
        stars_[i] = new PanelText(PanelText::Wrap::None, flows);
        stars_[i]->setObjectName(QStringLiteral("flowStars%1").arg(k));
        // Each level takes two lines: its period and palace, then the four stars its stem transforms.
        const int line = 2 * k + 1;
        flowLayout->addWidget(new QLabel(name, flows), line, 0);
        flowLayout->addWidget(back, line, 1);
        flowLayout->addWidget(values_[i], line, 2);
        flowLayout->addWidget(forward, line, 3);
        flowLayout->addWidget(palaces_[i], line, 4);
        flowLayout->addWidget(stars_[i], line + 1, 2, 1, 3);
        steps_[2 * i] = back;
        steps_[2 * i + 1] = forward;
        connect(back, &QPushButton::clicked, this, [this, level] { Step(level, false); });
        connect(forward, &QPushButton::clicked, this, [this, level] { Step(level, true); });
    }
    flowLayout->setColumnStretch(4, 1);
    connect(now_, &QPushButton::clicked, this, [this] { TakePresent(); });
    connect(moment_, &QDateTimeEdit::editingFinished, this, [this] {
        const SystemTime chosen = FromDateTime(moment_->dateTime());
        if (!flow_->valid || chosen.year != flow_->moment.year || chosen.month != flow_->moment.month ||
            chosen.day != flow_->moment.day || chosen.hour != flow_->moment.hour ||
            chosen.minute != flow_->moment.minute)
            SetMoment(chosen);
    });
    left->addWidget(flows);

    auto* flights = new QGroupBox(QStringLiteral("飛化"), this);
    flights->setObjectName(QStringLiteral("flightGroup"));
    auto* flightLayout = new QVBoxLayout(flights);
    flightTable_ = new FlightTableView(flights);
    flightTable_->setObjectName(QStringLiteral("flightTable"));
    flightTable_->setToolTip(
        QStringLiteral("選一宮（點選，或以方向鍵移到該列），在命盤上畫出它的四化；再選一次或按 Esc 清除"));
    connect(flightTable_, &FlightTableView::palaceToggled, this, [this](int palace) { ChooseFlights(palace); });
    connect(flightTable_, &FlightTableView::palaceChosen, this, [this](int palace) { ShowFlights(palace); });
    flightLayout->addWidget(flightTable_);
    right->addWidget(flights, 1);

    auto* trines = new QGroupBox(QStringLiteral("三方四正"), this);
    trines->setObjectName(QStringLiteral("trineGroup"));
    auto* trineLayout = new QVBoxLayout(trines);
    trines_ = new PanelText(PanelText::Wrap::Words, trines);
    trines_->setObjectName(QStringLiteral("trineText"));
    trineLayout->addWidget(trines_);
    right->addWidget(trines);

    auto* conventions = new QGroupBox(QStringLiteral("命盤設定"), this);
    conventions->setObjectName(QStringLiteral("conventionGroup"));
    auto* conventionLayout = new QVBoxLayout(conventions);
    settingsLine_ = new PanelText(PanelText::Wrap::Words, conventions);
    settingsLine_->setObjectName(QStringLiteral("settingsLine"));
    conventionLayout->addWidget(settingsLine_);
    left->addWidget(conventions);
    search_ = new FlowSearchSection(view_, this);
    connect(search_, &FlowSearchSection::runChosen, this, [this](const SystemTime& moment) { SetMoment(moment); });
    left->addWidget(search_);
    left->addStretch(1);

    QPointer<AnalysisPanel> self(this);
    view_.SetOverlay([self](QPainter& painter) {
        if (self) PaintAnalysisOverlay(painter, self->Overlay());
    });
    view_.SetContextHook([self](int x, int y) {
        if (self) self->OnContext(x, y);
    });
    connect(this, &AnalysisPanel::overlayChanged, &view_, [this] { view_.update(); });

    Flow present = *flow_;
    if (ComputeFlow(view_.State(), view_.Settings(), view_.ClockSource().Now(), present)) *flow_ = present;
    Refresh();
}

AnalysisPanel::~AnalysisPanel()
{
    // A shown panel loses its focus only as its widgets go, after the flow they would step is gone.
    disconnect(moment_, nullptr, this, nullptr);
}

bool AnalysisPanel::SetMoment(const SystemTime& moment)
{
    Flow next = *flow_;
    if (!ComputeFlow(view_.State(), view_.Settings(), moment, next)) {
        Refresh();  // the field shows the flow's moment again
        return false;
    }
    *flow_ = next;
    chartOnFlow_ = SelectFlowPeriods(view_.State(), *flow_) && view_.State().periodLevel != 0;
    view_.InvalidateChart();
    Refresh();
    emit overlayChanged();
    return true;
}

bool AnalysisPanel::Step(FlowLevel level, bool forward)
{
    Flow next = *flow_;
    if (!StepFlow(view_.State(), view_.Settings(), next, level, forward)) return false;
    *flow_ = next;
    chartOnFlow_ = SelectFlowPeriods(view_.State(), *flow_) && view_.State().periodLevel != 0;
    view_.InvalidateChart();
    Refresh();
    emit overlayChanged();
    return true;
}

bool AnalysisPanel::TakePresent() { return SetMoment(view_.ClockSource().Now()); }

void AnalysisPanel::ChooseFlights(int palace)
{
    ShowFlights(palace >= 0 && palace < kPalaceCount && palace != chosen_ ? palace : -1);
}

void AnalysisPanel::ShowFlights(int palace)
{
    const int next = palace >= 0 && palace < kPalaceCount ? palace : -1;
    if (next == chosen_) return;
    chosen_ = next;
    *flights_ = FlightsOfPalace(view_.State(), view_.Settings(), chosen_);
    flightTable_->ShowChosen(chosen_);
    emit overlayChanged();
}

void AnalysisPanel::FollowChart()
{
    search_->ChartChanged();
    const ChartState& state = view_.State();
    Flow next = *flow_;
    const SystemTime moment = flow_->valid ? flow_->moment : view_.ClockSource().Now();
    if (ComputeFlow(state, view_.Settings(), moment, next)) *flow_ = next;
    FollowPeriodSelection(state, view_.Settings(), *flow_);
    // A selection the flow follows (or a chart back at the natal level) is the chart's own now.
    chartOnFlow_ = flow_->valid && state.periodLevel != 0;
    // Hidden, the panel leaves the chart's paints alone and shows the new texts once it is shown.
    if (!active_) {
        stale_ = true;
        return;
    }
    Refresh();
    emit overlayChanged();
}

void AnalysisPanel::FollowSettings()
{
    const bool wasOnFlow = chartOnFlow_;
    FollowChart();
    if (!active_ || !wasOnFlow || !flow_->valid) return;
    chartOnFlow_ = SelectFlowPeriods(view_.State(), *flow_) && view_.State().periodLevel != 0;
    view_.InvalidateChart();
    if (active_) emit overlayChanged();
}

void AnalysisPanel::SetActive(bool active)
{
    if (active_ == active) return;
    active_ = active;
    if (active_ && stale_) Refresh();
    emit overlayChanged();
}

void AnalysisPanel::SetWidgetScale(int widgetScale)
{
    QFont font = QApplication::font();
    if (widgetScale > 1) font.setPixelSize(QFontInfo(font).pixelSize() * widgetScale);
    setFont(font);
    flightTable_->horizontalHeader()->setFont(font);
    flightTable_->FitToContents();
    const int side = QFontMetrics(font).height() * 3 / 2;
    for (QPushButton* step : steps_) step->setFixedWidth(side);
    ReleaseSteadySizes();
}

void AnalysisPanel::ReleaseSteadySizes()
{
    for (std::size_t k = 0; k < values_.size(); ++k)
        for (PanelText* text : {values_[k], palaces_[k], stars_[k]}) text->ReleaseSize();
    trines_->ReleaseSize();
    settingsLine_->ReleaseSize();
}

void AnalysisPanel::FitWidth(int width)
{
    // The columns' least widths at the present font, side by side; every layout measures afresh,
    // so a table or text resized since the last layout counts.
    for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
    columns_->invalidate();
    const QMargins margins = columns_->contentsMargins();
    const int sideBySide = left_->minimumSize().width() + right_->minimumSize().width() + columns_->spacing() +
                           margins.left() + margins.right();
    const auto direction = width >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (columns_->direction() != direction) columns_->setDirection(direction);
    columns_->activate();
}

AnalysisOverlay AnalysisPanel::Overlay() const
{
    if (!active_) return {};
    return {flow_.get(), chosen_ >= 0 ? flights_.get() : nullptr};
}

QString AnalysisPanel::CopyText() const
{
    Flow flow = *flow_;
    if (!flow.valid) ComputeFlow(view_.State(), view_.Settings(), view_.ClockSource().Now(), flow);
    const QString search = Shown(search_->CopyText());
    const QString chart = QString::fromStdString(ChartCopyText(view_.State(), view_.Settings(), flow));
    return search.isEmpty() ? chart : chart + QLatin1Char('\n') + search;
}

void AnalysisPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Refresh();
}

bool AnalysisPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == moment_->findChild<QLineEdit*>()) {
        const auto* release = static_cast<const QMouseEvent*>(event);
        const auto* edit = static_cast<const QLineEdit*>(watched);
        if (release->button() == Qt::LeftButton && !edit->hasSelectedText())
            moment_->setSelectedSection(moment_->currentSection());
    }
    return QWidget::eventFilter(watched, event);
}

QImage AnalysisPanel::Picture(int scale) const
{
    Flow flow = *flow_;
    if (!flow.valid) ComputeFlow(view_.State(), view_.Settings(), view_.ClockSource().Now(), flow);
    return PaintAnalysisPanelPicture(view_.State(), view_.Settings(), flow, chosen_, scale);
}

void AnalysisPanel::OnContext(int x, int y)
{
    if (!active_) return;
    const int palace = PalaceAt(x, y);
    if (palace >= 0) ChooseFlights(palace);
}

void AnalysisPanel::Refresh()
{
    stale_ = false;
    const ChartState& state = view_.State();
    const ChartSettings& settings = view_.Settings();
    if (flow_->valid && moment_->dateTime() != ToDateTime(flow_->moment)) {
        const QSignalBlocker quiet(moment_);
        moment_->setDateTime(ToDateTime(flow_->moment));
    }
    const FlowRows rows = BuildFlowRows(state, *flow_);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        values_[k]->setText(Shown(rows[k].value));
        palaces_[k]->setText(Shown(rows[k].palace));
        stars_[k]->setText(Shown(rows[k].stars));
    }

    *flights_ = FlightsOfPalace(state, settings, chosen_);
    flightTable_->SetRows(BuildFlightRows(state, settings));
    flightTable_->ShowChosen(chosen_);

    QString trineText;
    for (const TrineEntry& entry : BuildTrineEntries(state, settings)) {
        if (!trineText.isEmpty()) trineText += QLatin1Char('\n');
        trineText += Q(entry.title) + QStringLiteral("：") + Q(entry.stars);
    }
    trines_->setText(Shown(trineText));
    settingsLine_->setText(Shown(SettingsLine(state, settings)));
}

}  // namespace twf
