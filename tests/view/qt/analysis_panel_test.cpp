// The analysis panel over the chart view: its marks stand in pixels the chart never paints, its
// arrows land on the cells their flights go to, the chart's period selection follows its flow and
// the flow follows the chart, and while it is inactive the chart is exactly as without it.

#include "view/qt/analysis_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/flows.h"
#include "engine/recompute.h"
#include "platform/utf8.h"
#include "support/moments.h"
#include "support/qt/dialog_driving.h"
#include "support/temp_home.h"
#include "view/analysis_overlay.h"
#include "view/analysis_panel_rules.h"
#include "view/chart_geometry.h"
#include "view/qt/analysis_picture.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_picture.h"
#include "view/qt/chart_view.h"
#include "view/qt/flight_table.h"
#include "view/qt/panel_text.h"
#include "view/tap_handler.h"

namespace twf {
namespace {

using test::Moment;

// Drives the analysis panel on a real chart view with mouse, keys and direct calls, then checks
// the chart's selection fields, the panel's widgets or the pixels of grabbed images. View, panel
// and test work on one ChartState: a test may change it through HandleTap or Recompute, and then
// has to call FollowChart so that the panel catches up. Open comes first in the fixture's tests,
// and SetActive(true) before marks or arrows are expected. Drawing is mostly checked by comparing
// a grab before and after a single step, so whatever else differs between the two counts as a
// failure.
QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// The colour as the low 24 bits of a pixel.
QRgb Rgb32(Rgb c) { return qRgb(c.r, c.g, c.b) & 0xffffff; }

// The order of the members matters: they are destroyed from the last to the first, so the panel
// goes before the view it was built on, and the view before the state, settings, clock and
// messages handed to it.
class AnalysisPanelTest : public ::testing::Test {
protected:
    test::TempHome home;
    // The present for the tests in this fixture. Several of them expect this date after asking for
    // the present, so it can't be changed alone.
    FixedClock clock{Moment(2026, 12, 18, 10, 0)};
    RecordingMessageBox messages;
    ChartState state{};
    ChartSettings settings{};
    std::unique_ptr<CTarnwickfoldView> view;
    std::unique_ptr<AnalysisPanel> panel;

    // Builds a new view and panel for the given scale and birth; a test may call it repeatedly.
    // The panel is made last, when the chart has been computed.
    void Open(int scale, const SystemTime& birth = Moment(1984, 2, 4, 23, 19))
    {
        // The old panel refers to the old view, so it has to go before the next line replaces that
        // view.
        panel.reset();
        view = std::make_unique<CTarnwickfoldView>(state, settings, clock, messages, scale);
        view->OnInitialUpdate();
        state.birthTime = birth;
        ASSERT_TRUE(Recompute(state, settings, clock, messages, birth));
        panel = std::make_unique<AnalysisPanel>(*view);
    }

    // Renders the view into an image. The fixed format makes two grabs comparable as a whole and
    // lets a pixel be read as a plain RGB value.
    QImage Shown() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The canvas pixel's block in the shown view (device pixels = canvas × scale at ratio 1).
    static QRgb At(const QImage& image, int scale, int x, int y)
    {
        return image.pixel(x * scale, y * scale) & 0xffffff;
    }
};

// Grabs the view with the panel inactive and active and walks through all pixels: inside the two
// marks the pixel must have the mark's colour, outside it must be unchanged.
TEST_F(AnalysisPanelTest, TheDayAndHourMarksChangeNothingButTheirOwnPixels)
{
    struct Case {
        const char* what;
        SystemTime birth;
        SystemTime moment;
        void (*tap)(ChartState&);
    };
    const Case cases[] = {
        {"natal, adult", Moment(1984, 2, 4, 23, 19), Moment(2026, 12, 18, 10, 0), nullptr},
        {"a year selected", Moment(1993, 3, 21, 6, 10), Moment(2030, 11, 2, 4, 0),
         [](ChartState& s) {
             // Two taps, since a year can be chosen only within a decade: the first selects the
             // decade of position 4, the second the year at position 7.
             HandleTap(s, cellOrigin[4].x + 50, cellOrigin[4].y + 40);
             HandleTap(s, cellOrigin[7].x + 50, cellOrigin[7].y + 40);
         }},
        {"a palace highlighted", Moment(1985, 7, 15, 10, 20), Moment(2023, 4, 6, 9, 0),
         [](ChartState& s) { HandleTap(s, cellOrigin[9].x + 20, cellOrigin[9].y + 10); }},
        {"a child", Moment(2020, 6, 11, 8, 0), Moment(2022, 1, 1, 0, 0), nullptr},
    };
    for (int scale : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
            Open(scale, c.birth);
            ASSERT_TRUE(panel->SetMoment(c.moment));
            // Tapped before the first grab, so that activating the panel is the only difference
            // between the two images.
            if (c.tap) c.tap(state);
            const QImage plain = Shown();
            panel->SetActive(true);
            const QImage marked = Shown();
            ASSERT_EQ(plain.size(), marked.size());
            const Flow& flow = panel->CurrentFlow();
            const Rect day = DayMarkRect(flow.Level(FlowLevel::Day).palace);
            const Rect hour = HourMarkRect(flow.Level(FlowLevel::Hour).palace);
            const auto inMark = [&](int x, int y) {
                const auto in = [x, y](const Rect& r) {
                    // Right and bottom are exclusive, as in the chart's other rectangles.
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                };
                return in(day) || in(hour);
            };
            int markPixels = 0;
            for (int y = 0; y < plain.height(); ++y)
                for (int x = 0; x < plain.width(); ++x) {
                    // Integer division takes a device pixel back to its canvas pixel: at scale 2,
                    // x 7 belongs to canvas x 3.
                    const bool mark = inMark(x / scale, y / scale);
                    if (mark) {
                        ++markPixels;
                        ASSERT_EQ(marked.pixel(x, y) & 0xffffff, Rgb32(kFlowMarkColour)) << x << "," << y;
                        // What the mark covers is the cell's ground: the chart paints nothing there.
                        const QRgb ground = plain.pixel(x, y) & 0xffffff;
                        // Two grounds are possible: white, or pale yellow.
                        ASSERT_TRUE(ground == 0xffffff || ground == Rgb32(Palette::paleYellow)) << x << "," << y;
                    } else {
                        ASSERT_EQ(marked.pixel(x, y), plain.pixel(x, y)) << x << "," << y << " changed";
                    }
                }
            // Keeps the loop from passing on empty marks: at least 9 canvas pixels, which are 36
            // device pixels at scale 2.
            EXPECT_GE(markPixels, 9 * scale * scale);
        }
    }
}

TEST_F(AnalysisPanelTest, ArrowsLandOnTheCellsOfTheirTargets)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Open(scale);
        panel->SetActive(true);
        // Grabbed after activation, so that the day and hour marks are in both images and the
        // arrows alone make the difference.
        const QImage before = Shown();
        // 丙寅 命宮 flies 天同 化祿 to 午, 天機 化權 and 文昌 化科 to 戌, 廉貞 化忌 to 卯.
        panel->ChooseFlights(2);
        ASSERT_EQ(panel->ChosenPalace(), 2);
        const QImage after = Shown();
        const PalaceFlights flights = FlightsOfPalace(state, settings, 2);
        // The targets stand in the order 祿, 權, 科, 忌, which is also the order of the arrows and of
        // FlightColours; the index k below relies on it.
        ASSERT_EQ(flights.targets, (FourStars{6, 10, 10, 3}));
        const FlightArrows arrows = ArrowsOfFlights(flights);
        for (std::size_t k = 0; k < arrows.size(); ++k) {
            SCOPED_TRACE(k);
            const QRgb colour = Rgb32(FlightColours[k]);
            // The arrow's head: newly drawn pixels of its colour just before the tip, in the target's cell.
            int head = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int x = arrows[k].to.x + dx, y = arrows[k].to.y + dy;
                    // The whole 7 x 7 neighbourhood of the tip must belong to the target's cell,
                    // so a tip nearer than 3 pixels to the border fails even if it is inside.
                    ASSERT_EQ(PalaceAt(x, y), flights.targets[k]);
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const QPoint p(x * scale + sx, y * scale + sy);
                            // The colour alone proves nothing, as the chart may already have it
                            // there; the pixel must also have changed.
                            if ((after.pixel(p) & 0xffffff) == colour && after.pixel(p) != before.pixel(p)) ++head;
                        }
                }
            // At least 3 canvas pixels of the head, so 12 device pixels at scale 2.
            EXPECT_GE(head, 3 * scale * scale);
            // And nothing lands in a cell no arrow reaches or crosses: 申, in the far corner from
            // 寅, 午, 戌 and 卯.
            for (int y = cellOrigin[8].y; y < cellOrigin[8].y + 60; ++y)
                for (int x = cellOrigin[8].x - 1; x < cellOrigin[8].x + 57; ++x)
                    ASSERT_EQ(after.pixel(x * scale, y * scale), before.pixel(x * scale, y * scale)) << x << "," << y;
        }
        // Chosen again, the arrows are gone.
        panel->ChooseFlights(2);
        // Choosing the chosen palace a second time clears it, and the view has to return to the
        // earlier image pixel for pixel.
        EXPECT_EQ(panel->ChosenPalace(), -1);
        EXPECT_TRUE(Shown() == before);
    }
}

TEST_F(AnalysisPanelTest, SelfTransformationLoopsInThePalaceAndRightClickChoosesIt)
{
    // Scale 1, so that canvas coordinates can be used directly as widget coordinates for the
    // clicks.
    Open(1);
    panel->SetActive(true);
    const QImage before = Shown();
    // 庚午 事業: its 天同 化忌 stands in 午 itself.
    const Point centre = PalaceCentre(6);
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(centre.x, centre.y));
    ASSERT_EQ(panel->ChosenPalace(), 6);
    const QImage after = Shown();
    // Index 3 is 化忌, the fourth of the transformations.
    const FlightArrow loop = ArrowsOfFlights(FlightsOfPalace(state, settings, 6))[3];
    ASSERT_TRUE(loop.self);
    int ring = 0;
    // An 11 x 11 box around the loop's start, large enough for a ring of radius 4 with a pixel to
    // spare. Each newly coloured pixel has to stay in the palace's own cell.
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const QPoint p(loop.from.x + dx, loop.from.y + dy);
            if ((after.pixel(p) & 0xffffff) == Rgb32(FlightColours[3]) && after.pixel(p) != before.pixel(p)) {
                ++ring;
                EXPECT_EQ(PalaceAt(p.x(), p.y()), 6);
            }
        }
    EXPECT_GE(ring, 12) << "a ring of radius 4";
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(centre.x, centre.y));
    EXPECT_EQ(panel->ChosenPalace(), -1);
    // The choice is already empty here, so this shows that a click outside the cells chooses
    // nothing.
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(120, 150));  // the centre square: no palace
    EXPECT_EQ(panel->ChosenPalace(), -1);
}

TEST_F(AnalysisPanelTest, WhileInactiveThePanelDrawsNothingAndRightClicksDoNothing)
{
    Open(2);
    const QImage withPanel = Shown();
    // A second view on the same state and settings, without a panel, serves as the reference
    // image.
    CTarnwickfoldView alone(state, settings, clock, messages, 2);
    const QImage without = alone.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(withPanel == without);
    const Point centre = PalaceCentre(2);
    // The view is at scale 2, so the canvas point is doubled to hit the palace; otherwise the
    // click would prove nothing about the inactive panel.
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(centre.x * 2, centre.y * 2));
    EXPECT_EQ(panel->ChosenPalace(), -1);
    EXPECT_EQ(state.periodLevel, 0) << "computing the panel's flow leaves the chart's selection alone";
}

TEST_F(AnalysisPanelTest, TheChartFollowsThePanelAndThePanelFollowsTheChart)
{
    Open(1);
    ASSERT_TRUE(panel->TakePresent());
    // The expected selection comes from a copy: ComputeFlow and SelectFlowPeriods run on it for
    // the clock's moment, so the check neither uses the panel nor alters the chart under test.
    ChartState expected = state;
    Flow flow;
    ASSERT_TRUE(ComputeFlow(expected, settings, Moment(2026, 12, 18, 10, 0), flow));
    ASSERT_TRUE(SelectFlowPeriods(expected, flow));
    EXPECT_EQ(state.periodLevel, 3);
    EXPECT_EQ(state.selectedDecade, expected.selectedDecade);
    EXPECT_EQ(state.selectedYear, expected.selectedYear);
    EXPECT_EQ(state.selectedMonth, expected.selectedMonth);

    // ▶ of 流年: the next year, and the chart's year and month selection with it.
    auto* nextYear = panel->findChild<QPushButton*>(QStringLiteral("flowForward2"));
    ASSERT_NE(nextYear, nullptr);
    QTest::mouseClick(nextYear, Qt::LeftButton);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2027);
    // selectedYear is a position on the chart, not a year; decadeYear turns it into the calendar
    // year.
    EXPECT_EQ(state.decadeYear[static_cast<std::size_t>(state.selectedYear)], 2027);
    EXPECT_EQ(state.selectedMonth, panel->CurrentFlow().Level(FlowLevel::Month).palace);
    auto* yearText = panel->findChild<PanelText*>(QStringLiteral("flowValue2"));
    ASSERT_NE(yearText, nullptr);
    // The age counts the birth year as one: 2027 - 1984 + 1 = 44.
    EXPECT_EQ(yearText->text(), QStringLiteral("2027 丁未 44歲"));

    // A tap on another month's column of the chart: the panel's flow moves to that month.
    const int month = Wrap12(state.selectedMonth + 3);
    ASSERT_TRUE(HandleTap(state, cellOrigin[static_cast<std::size_t>(month)].x + 50,
                          cellOrigin[static_cast<std::size_t>(month)].y + 40));
    ASSERT_EQ(state.selectedMonth, month);
    // HandleTap has changed the state directly, without the view, so the panel has to be told to
    // read it again.
    panel->FollowChart();
    EXPECT_EQ(panel->CurrentFlow().Level(FlowLevel::Month).palace, month);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2027);
    // Writing the flow back at this point could move the selection the user has just made, so
    // following goes one way.
    EXPECT_EQ(state.selectedMonth, month) << "following the chart leaves its selection as the tap made it";
}

TEST_F(AnalysisPanelTest, TheDateFieldTakesAnyMoment)
{
    Open(1);
    auto* field = panel->findChild<QDateTimeEdit*>(QStringLiteral("flowMoment"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 0))) << "the present at first";
    field->setDateTime(QDateTime(QDate(2025, 8, 9), QTime(10, 0)));
    // Setting the value from code does not finish an edit, so the signal is sent by hand, as Enter
    // or a loss of focus would cause it.
    emit field->editingFinished();
    // The date falls in the leap sixth month of 2025. The lunar date keeps month 6 with the leap
    // flag, while the label says that it is treated as the seventh month and carries that month's
    // pillar, 甲申.
    EXPECT_EQ(panel->CurrentFlow().lunar.month, 6);
    EXPECT_EQ(panel->CurrentFlow().lunar.leap, 1);
    auto* month = panel->findChild<PanelText*>(QStringLiteral("flowValue3"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("閏六月（作七月） 甲申"));
    EXPECT_EQ(state.periodLevel, 3) << "the chart follows the chosen moment";
    // 今 goes back to the present.
    auto* now = panel->findChild<QPushButton*>(QStringLiteral("flowNow"));
    ASSERT_NE(now, nullptr);
    QTest::mouseClick(now, Qt::LeftButton);
    EXPECT_EQ(panel->CurrentFlow().lunar.year, 2026);
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
}

// Recomputes the chart again and again and compares all cells of the table with rows built afresh
// from the same state, so a row left over from an earlier chart would show.
TEST_F(AnalysisPanelTest, TheFlightTableShowsEveryRowAfterEveryChangeOfTheChart)
{
    Open(1);
    panel->SetActive(true);
    auto* table = panel->findChild<QTableView*>(QStringLiteral("flightTable"));
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), kPalaceCount);
    ASSERT_EQ(model->columnCount(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), Q(FlightColumnTitles[static_cast<std::size_t>(c)]));
    // Hour by hour over a day and into the next, and other births: each time the table holds the
    // rules' rows exactly, the flights into their own palace in their transformation's colour.
    const SystemTime births[] = {Moment(1984, 2, 4, 23, 19), Moment(1993, 3, 21, 6, 10), Moment(2020, 6, 11, 8, 0)};
    for (const SystemTime& birth : births) {
        for (int step = 0; step < 14; ++step) {
            SystemTime moment = birth;
            // Each step moves the hour by two, wrapped at 24 with the date kept: from 23 the next
            // is 25 % 24 = 1. Steps 12 and 13 come back to the first two hours.
            moment.hour = static_cast<uint16_t>((birth.hour + 2 * step) % 24);
            ASSERT_TRUE(Recompute(state, settings, clock, messages, moment));
            // Recompute has replaced the chart behind the panel's back; without this call the
            // table would still hold the rows of the previous hour.
            panel->FollowChart();
            const FlightRows rows = BuildFlightRows(state, settings);
            for (int r = 0; r < kPalaceCount; ++r) {
                const FlightRow& row = rows[static_cast<std::size_t>(r)];
                const std::array<std::u16string, 7> cells{
                    row.role, row.stem, row.targets[0], row.targets[1], row.targets[2], row.targets[3], row.strikes};
                for (int c = 0; c < 7; ++c) {
                    const QModelIndex cell = model->index(r, c);
                    ASSERT_EQ(cell.data().toString(), Q(cells[static_cast<std::size_t>(c)]))
                        << "row " << r << " column " << c << " at " << moment.hour;
                    // Columns 2 to 5 are the four transformations, hence the shift by 2: column 5
                    // reads self[3]. Role, stem and strikes stay black.
                    const bool self = c >= 2 && c < 6 && row.self[static_cast<std::size_t>(c - 2)];
                    const QColor expected = self ? QColor(qRgb(FlightColours[static_cast<std::size_t>(c - 2)].r,
                                                               FlightColours[static_cast<std::size_t>(c - 2)].g,
                                                               FlightColours[static_cast<std::size_t>(c - 2)].b))
                                                 : QColor(Qt::black);
                    ASSERT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), expected) << r << "," << c;
                    // Every cell of a row carries the row's palace, so code that has just an index
                    // can find the palace without assuming that rows and palaces have the same
                    // order.
                    ASSERT_EQ(cell.data(Qt::UserRole).toInt(), row.palace);
                }
            }
        }
    }
}

// SetRows does two things: it signals the range of changed cells, and it returns whether a text
// changed, which is what matters for column widths. The steps below separate the two: all new,
// nothing new, text and colour, colour alone.
TEST(FlightTableModel, AnnouncesOnlyTheCellsThatChanged)
{
    FlightRows rows{};
    for (int r = 0; r < kPalaceCount; ++r) {
        rows[static_cast<std::size_t>(r)].palace = static_cast<int16_t>(r);
        rows[static_cast<std::size_t>(r)].role = u"命宮";
        rows[static_cast<std::size_t>(r)].targets = {u"夫妻", u"自化", u"福德", u"田宅"};
    }
    FlightTableModel model;
    // Has to be connected before the first SetRows, or that signal would be missed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.SetRows(rows));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(11, 6)) << "every cell: each row has its palace now";
    changed.clear();
    EXPECT_FALSE(model.SetRows(rows)) << "the same rows: nothing to size";
    EXPECT_EQ(changed.count(), 0);
    // One flight moves (4, 化科) and one flight's colour alone changes (7, 化權 into its own palace).
    rows[4].targets[2] = u"遷移";
    // The changes lie at (4, 4) and (7, 3), as transformation i is in column i + 2. A single
    // signal covers both with the smallest rectangle around them, from (4, 3) to (7, 4).
    rows[7].self[1] = true;
    EXPECT_TRUE(model.SetRows(rows));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(4, 3));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(7, 4));
    changed.clear();
    rows[2].self[0] = true;  // the colour alone: no text wider or narrower
    EXPECT_FALSE(model.SetRows(rows));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(2, 2));
    EXPECT_EQ(model.index(2, 2).data(Qt::ForegroundRole).value<QColor>(),
              QColor(qRgb(FlightColours[0].r, FlightColours[0].g, FlightColours[0].b)));
    EXPECT_EQ(model.RowOfPalace(7), 7);
    // No palace, and a row past the last one, both give -1 instead of an index.
    EXPECT_EQ(model.RowOfPalace(-1), -1);
    EXPECT_EQ(model.PalaceOfRow(12), -1);
}

// Keyboard and mouse have to lead to the same choice and the same picture. The grabs are therefore
// compared as a whole: without flights, with the second row's flights by key, and the same by
// click.
TEST_F(AnalysisPanelTest, ArrowKeysAndEnterChooseAFlightRowAsAClickDoes)
{
    Open(1);
    panel->SetActive(true);
    panel->show();
    auto* table = panel->findChild<QTableView*>(QStringLiteral("flightTable"));
    ASSERT_NE(table, nullptr);
    // Gives the palace that belongs to a table row, so the test needs no assumption about the
    // order of the rows.
    const FlightRows rows = BuildFlightRows(state, settings);
    const QImage before = Shown();
    table->setFocus();
    // The first arrow goes to the first row; each arrow draws its row's flights.
    QTest::keyClick(table, Qt::Key_Down);
    const int first = table->currentIndex().row();
    ASSERT_GE(first, 0);
    EXPECT_EQ(panel->ChosenPalace(), rows[static_cast<std::size_t>(first)].palace);
    QTest::keyClick(table, Qt::Key_Down);
    const int second = table->currentIndex().row();
    ASSERT_EQ(second, first + 1);
    EXPECT_EQ(panel->ChosenPalace(), rows[static_cast<std::size_t>(second)].palace);
    ASSERT_NE(panel->Overlay().flights, nullptr);
    const QImage drawn = Shown();
    EXPECT_FALSE(drawn == before) << "the arrows are drawn";
    // The same picture as choosing that row by a click.
    const int palace = panel->ChosenPalace();
    panel->ClearFlights();
    EXPECT_TRUE(Shown() == before);
    // The click goes to the viewport, because visualRect is given in its coordinates and not in
    // those of the table with its headers.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(second, 0)).center());
    EXPECT_EQ(panel->ChosenPalace(), palace);
    EXPECT_TRUE(Shown() == drawn);
    // Enter on the chosen row clears it, as a second click does, and chooses it again.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(panel->ChosenPalace(), -1);
    EXPECT_TRUE(Shown() == before);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(panel->ChosenPalace(), palace);
    // Clearing and choosing have left the current row in place, so Up goes from the second row to
    // the first.
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(panel->ChosenPalace(), rows[static_cast<std::size_t>(first)].palace);
    // Moving the choice must also select the row as a whole, not merely the current cell.
    EXPECT_TRUE(table->selectionModel()->isRowSelected(first, QModelIndex()));
}

// Mouse clicks go to the line edit inside the field, while keys go to the field itself. One click
// has to be enough for digits to replace the part under it.
TEST_F(AnalysisPanelTest, TheDateFieldTakesTypedDigitsAfterASingleClick)
{
    Open(1);
    panel->SetActive(true);
    panel->show();
    auto* field = panel->findChild<QDateTimeEdit*>(QStringLiteral("flowMoment"));
    ASSERT_NE(field, nullptr);
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QFontMetrics metrics(edit->font());
    // The middle of a part of "2026-12-18 10:00", where a click lands on it.
    const auto at = [&](int first, int count) {
        // Measures the text before the part and adds half the part's own width. In this format the
        // year starts at character 0, the month at 5 and the minutes at 14.
        const QString text = edit->text();
        const int left = metrics.horizontalAdvance(text.left(first));
        const int middle = left + metrics.horizontalAdvance(text.mid(first, count)) / 2;
        return QPoint(middle + edit->textMargins().left() + 2, edit->height() / 2);
    };
    // One click on the year, and the whole moment typed on from there.
    QTest::mouseClick(edit, Qt::LeftButton, {}, at(1, 2));
    // Twelve digits without separators: each full part passes the typing on to the next, giving
    // 2025, 08, 09, 10 and 30.
    QTest::keyClicks(field, QStringLiteral("202508091030"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2025, 8, 9), QTime(10, 30)));
    // The field showing the value is not enough; Return must have handed it to the panel, so the
    // flow's own moment is checked too.
    EXPECT_EQ(panel->CurrentFlow().moment.year, 2025);
    EXPECT_EQ(panel->CurrentFlow().moment.month, 8);
    EXPECT_EQ(panel->CurrentFlow().moment.day, 9);
    EXPECT_EQ(panel->CurrentFlow().moment.minute, 30);
    // One click in the middle of the minutes, and two digits replace them.
    QTest::mouseClick(edit, Qt::LeftButton, {}, at(14, 2));
    QTest::keyClicks(field, QStringLiteral("45"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2025, 8, 9), QTime(10, 45)));
    EXPECT_EQ(panel->CurrentFlow().moment.minute, 45);
    // A click on the month and a digit: the month alone.
    QTest::mouseClick(edit, Qt::LeftButton, {}, at(5, 2));
    QTest::keyClicks(field, QStringLiteral("11"));
    QTest::keyClick(field, Qt::Key_Return);
    // The day, hour and minute are those left by the earlier steps, which shows that typing a
    // month touches nothing else.
    EXPECT_EQ(field->dateTime(), QDateTime(QDate(2025, 11, 9), QTime(10, 45)));
}

// The wheel over the date field while it is without the focus goes on to the panel, which scrolls:
// scrolling past moves no part of the moment. With the focus the wheel turns it as ever.
TEST_F(AnalysisPanelTest, TheWheelPassesOverTheDateFieldUntilItHasTheFocus)
{
    Open(1);
    panel->SetActive(true);
    panel->show();
    // A widget has the focus only in the active window, so without this the hasFocus checks would
    // not hold.
    QApplication::setActiveWindow(panel.get());
    auto* field = panel->findChild<QDateTimeEdit*>(QStringLiteral("flowMoment"));
    ASSERT_NE(field, nullptr);
    const auto wheel = [](QWidget* over) {
        // An angle of -120 is one notch towards the user.
        QWheelEvent down(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &down);
        // The event is delivered at once and keeps its flag. Not accepted means that Qt offers the
        // wheel to the parent, which is how the panel gets to scroll.
        return down.isAccepted();
    };
    // Gives the focus to another control first, because the field could have received it when the
    // panel was shown.
    panel->findChild<QPushButton*>(QStringLiteral("flowNow"))->setFocus();
    ASSERT_FALSE(field->hasFocus());
    const QDateTime before = field->dateTime();
    EXPECT_FALSE(wheel(field));
    EXPECT_EQ(field->dateTime(), before);

    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    wheel(field);
    EXPECT_NE(field->dateTime(), before) << "with the focus the wheel turns it";
}

// A panel closed with a moment typed in its date field and not yet taken (the window going away
// under it) leaves the chart as it was: the field's focus goes only with the panel itself.
TEST_F(AnalysisPanelTest, APanelClosedWithAMomentTypedButNotTakenLeavesTheChart)
{
    Open(1);
    panel->SetActive(true);
    panel->show();
    QApplication::setActiveWindow(panel.get());
    auto* field = panel->findChild<QDateTimeEdit*>(QStringLiteral("flowMoment"));
    ASSERT_NE(field, nullptr);
    // The field needs the focus here: losing it while the panel is torn down ends the edit, and
    // that is the moment at which the typed date could reach the chart.
    field->setFocus();
    field->setDateTime(QDateTime(QDate(2030, 6, 1), QTime(12, 0)));
    // Shows that the typed moment has not been taken so far, so a level other than 0 after the
    // reset could come only from closing.
    ASSERT_EQ(state.periodLevel, 0);
    panel.reset();
    EXPECT_EQ(state.periodLevel, 0);
    EXPECT_EQ(state.selectedDecade, -1);
}

// Covers what leaves the program: the copied text, which must match the rules' text for the
// current flow, and the picture, composed of the chart, the overlay and the panel's image at its
// right.
TEST_F(AnalysisPanelTest, TheTextCopyAndThePictureWithThePanel)
{
    Open(1);
    ASSERT_TRUE(panel->SetMoment(Moment(2026, 12, 18, 10, 0)));
    EXPECT_EQ(panel->CopyText().toStdString(), ChartCopyText(state, settings, panel->CurrentFlow()));

    const QImage chart = RenderChartPicture(state, settings, 2);
    // An empty overlay and a null side image must give back the chart picture itself, with no
    // margin added.
    EXPECT_TRUE(ComposeAnalysisPicture(chart, 2, {}, QImage()) == chart) << "nothing added, nothing changed";
    panel->SetActive(true);
    panel->ChooseFlights(2);
    QImage side(100, 700, QImage::Format_RGB32);
    side.fill(qRgb(1, 2, 3));
    const QImage composed = ComposeAnalysisPicture(chart, 2, panel->Overlay(), side);
    // The widths add up and the taller image sets the height: the side image is 700 high, and the
    // chart's column is filled with white below the chart.
    ASSERT_EQ(composed.size(), QSize(chart.width() + 100, 700));
    EXPECT_EQ(composed.pixel(chart.width() + 50, 650), qRgb(1, 2, 3));
    EXPECT_EQ(composed.pixel(10, chart.height() + 10), qRgb(255, 255, 255));
    // The arrow of 化祿 ends in 午 in the picture too, shifted by the picture's top margin.
    const FlightArrow lu = ArrowsOfFlights(FlightsOfPalace(state, settings, 2))[0];
    int head = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            // From canvas to picture: subtract the origin of the picture's rectangle, then
            // multiply by the factor 2. The 6 pixels to either side are thus 3 on the canvas.
            const int x = (lu.to.x - kChartPictureRect.left) * 2 + dx;
            const int y = (lu.to.y - kChartPictureRect.top) * 2 + dy;
            // The chart lies at the top left of the composed picture, so the same coordinates can
            // be used in both images to tell an arrow pixel from one the chart already had.
            if ((composed.pixel(x, y) & 0xffffff) == Rgb32(FlightColours[0]) &&
                composed.pixel(x, y) != chart.pixel(x, y))
                ++head;
        }
    EXPECT_GE(head, 8);
}

TEST_F(AnalysisPanelTest, ThePanelsPictureIsPaintedFromItsRowsAtThePicturesFactor)
{
    Open(1);
    panel->SetActive(true);
    // Taken before a palace is chosen, as the reference in which no row is marked.
    const QImage none = panel->Picture(1);
    panel->ChooseFlights(2);
    const QImage one = panel->Picture(1);
    const QImage two = panel->Picture(2);
    ASSERT_FALSE(one.isNull());
    // Widths may differ by 2 pixels through rounding, while the height gets a wider range, from
    // 1.8 to 2.4 times the single one.
    EXPECT_NEAR(two.width(), 2 * one.width(), 2);
    EXPECT_GE(two.height(), 2 * one.height() * 9 / 10);  // wrapped lines may break elsewhere
    EXPECT_LE(two.height(), 2 * one.height() * 12 / 10);
    // Only the chosen palace's row is marked; and the four transformations' colours are there.
    const auto count = [](const QImage& image, Rgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == Rgb32(colour);
        return n;
    };
    EXPECT_EQ(count(none, Palette::paleCyan), 0);
    EXPECT_GT(count(one, Palette::paleCyan), 200);
    // The colours are counted with a lower bound and not exactly, since the number of text pixels
    // depends on the font.
    for (const Rgb colour : FlightColours) EXPECT_GT(count(one, colour), 20);
    // Another chart, another picture.
    ASSERT_TRUE(Recompute(state, settings, clock, messages, Moment(1993, 3, 21, 6, 10)));
    // The picture is built from the panel's rows, so the panel must take in the new chart before
    // the next picture.
    panel->FollowChart();
    EXPECT_FALSE(panel->Picture(1) == one);
}

TEST_F(AnalysisPanelTest, TheSaveDialogOffersThePanelUncheckedAndPassesTheChoiceOn)
{
    // Has no suffix on purpose, so that the request's path shows whether one is added.
    const QString file = QString::fromStdString((home.Root() / "with-panel").string());
    for (bool include : {false, true}) {
        SCOPED_TRACE(include);
        bool seenUnchecked = false;
        test::DialogAnswers answers;
        // The answer is registered before the dialog is asked for, because AskPictureFile returns
        // only when its questions have been answered.
        answers.Then<QDialog>([&](QDialog& options) {
            auto* box = options.findChild<QCheckBox*>(QStringLiteral("pictureWithAnalysis"));
            auto* factor = options.findChild<QComboBox*>(QStringLiteral("pictureScale"));
            ASSERT_NE(box, nullptr);
            ASSERT_NE(factor, nullptr);
            // Stored here and checked after the call, so a dialog that never appeared fails the
            // test as well: the flag would still be false.
            seenUnchecked = !box->isChecked();
            EXPECT_EQ(factor->currentIndex(), 1) << "the factor on screen";
            if (include) QTest::mouseClick(box, Qt::LeftButton);
            auto* next = options.findChild<QDialogButtonBox*>()->buttons().constFirst();
            // The button is found by its place, so its text is checked before the click; in
            // another order the test would press the wrong one.
            ASSERT_EQ(next->text(), QStringLiteral("下一步"));
            QTest::mouseClick(next, Qt::LeftButton);
        });
        QString offered;
        // Takes the place of the file dialog: it notes the proposed path and answers with the
        // fixed file.
        const auto choose = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
            offered = proposed;
            return file;
        };
        const std::optional<PictureRequest> request =
            AskPictureFile(nullptr, {2, 1, QString(), QStringLiteral("王小明.png")}, choose);
        EXPECT_TRUE(seenUnchecked) << "off by default";
        EXPECT_EQ(answers.Answered(), 1);
        // Only the end is compared, as the folder in front of the name is chosen by the code under
        // test when none is given.
        EXPECT_TRUE(offered.endsWith(QStringLiteral("/王小明.png"))) << offered.toStdString();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->scale, 2);
        EXPECT_EQ(request->withAnalysis, include);
        EXPECT_EQ(request->path, file + QStringLiteral(".png")) << "the suffix added";
    }
    // Cancelled at either step: no request, and the file is not asked for after a cancelled factor.
    {
        test::DialogAnswers answers;
        answers.Then<QDialog>([](QDialog& options) { QTest::keyClick(&options, Qt::Key_Escape); });
        bool asked = false;
        // The chooser just records that it was called. A cancelled first step must end the whole
        // request before a file is asked for.
        EXPECT_FALSE(AskPictureFile(nullptr, {1, 1, QString(), QString()}, [&](QWidget*, const QString&) {
            asked = true;
            return std::optional<QString>(file);
        }));
        EXPECT_FALSE(asked);
    }
    {
        test::DialogAnswers answers;
        // Here the first step is accepted with its defaults and the chooser returns nothing, so
        // the empty result comes from the second step.
        answers.Then<QDialog>([](QDialog& options) { options.accept(); });
        EXPECT_FALSE(AskPictureFile(nullptr, {1, 1, QString(), QString()},
                                    [](QWidget*, const QString&) { return std::optional<QString>(); }));
    }
}

}  // namespace
}  // namespace twf
