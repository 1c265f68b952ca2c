#include "view/qt/chart_view.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "settings/settings_store.h"
#include "support/moments.h"
#include "support/temp_home.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"

namespace twf {
namespace {

const QColor kScreenColour(1, 2, 3);

class ChartViewTest : public ::testing::Test {
protected:
    test::TempHome home;
    FixedClock clock{test::Moment(2024, 5, 6, 10, 30)};
    RecordingMessageBox messages;
    ChartState state{};
    ChartSettings settings{};

    std::unique_ptr<CTarnwickfoldView> MakeView(int scale = 1)
    {
        auto view = std::make_unique<CTarnwickfoldView>(state, settings, clock, messages, scale);
        view->OnInitialUpdate();
        return view;
    }
};

// The pixels the painter must never touch, in canvas coordinates: row 21, column 0 and columns
// 238 and 239 from row 21 down, and every row from 267 down.
std::vector<QPoint> UntouchedPixels()
{
    std::vector<QPoint> points;
    for (int x = 0; x < kChartWidth; ++x) points.emplace_back(x, 21);
    for (int y = 21; y < kChartHeight; ++y)
        for (int x : {0, 238, 239}) points.emplace_back(x, y);
    for (int y = 267; y < kChartHeight; ++y)
        for (int x = 0; x < kChartWidth; ++x) points.emplace_back(x, y);
    return points;
}

// The first point, in image pixels, whose scale × scale block is not all `colour`.
std::optional<QPoint> FirstChanged(const QImage& image, int scale, const QColor& colour)
{
    for (const QPoint& p : UntouchedPixels())
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (image.pixelColor(p.x() * scale + dx, p.y() * scale + dy) != colour) return p;
    return std::nullopt;
}

TEST_F(ChartViewTest, PaintsTheChartOverTheLastFrameAndLeavesTheMarginsAlone)
{
    for (int scale : {1, 2}) {
        auto view = MakeView(scale);
        ASSERT_EQ(view->size(), QSize(240 * scale, 320 * scale));
        view->FillScreen(kScreenColour);
        for (int paint = 0; paint < 2; ++paint) {  // the second paint starts from the first's frame
            const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), view->size());
            const auto changed = FirstChanged(shown, scale, kScreenColour);
            EXPECT_FALSE(changed) << "scale " << scale << " paint " << paint << ": pixel " << changed->x() << ","
                                  << changed->y() << " was painted";
            EXPECT_EQ(view->Screen().pixelColor(120 * scale, 20 * scale),
                      QColor(173, 233, 226));  // the strip, under the buttons
            EXPECT_EQ(view->Screen().pixelColor(1 * scale, 100 * scale), QColor(100, 100, 100));  // a grid line
            EXPECT_EQ(shown.pixelColor(120 * scale, 20 * scale), QColor(173, 233, 226)) << "shown on screen";
        }
    }
}

TEST_F(ChartViewTest, PaintsWhatTheChartImageShows)
{
    auto view = MakeView();
    (void)view->grab();  // a paint over the white screen of a new view
    const QImage image = RenderChartImage(state, settings, 1);
    ASSERT_EQ(image.size(), QSize(240, 320));
    EXPECT_EQ(image.pixelColor(0, 300), QColor(Qt::white));
    EXPECT_TRUE(image == view->Screen());
    EXPECT_EQ(RenderChartImage(state, settings, 3).size(), QSize(720, 960));
}

// A settings file with a bad line: the rest of it is used, and the start says so once, naming the
// file and where the old one is kept before it is written again; loading writes nothing.
TEST_F(ChartViewTest, TheStartSaysOnceWhatOfTheSettingsFileCouldNotBeRead)
{
    ChartState saved;
    saved.birthTime = test::Moment(1984, 2, 4, 23, 30);
    saved.personName.assign(u"王小明");
    ChartSettings savedSettings{};
    ASSERT_TRUE(SaveSettings(savedSettings, saved));
    const std::filesystem::path file = home.ConfigDir() / "tarnwickfold" / "registry.reg";
    std::ofstream(file, std::ios::app) << "hello\n";
    const auto size = std::filesystem::file_size(file);

    const auto view = MakeView();
    EXPECT_EQ(state.personName, saved.personName);
    EXPECT_EQ(state.birthTime.year, 1984);
    ASSERT_EQ(messages.Count(), 1u);
    const std::u16string shown(messages.At(0));
    EXPECT_NE(shown.find(u"設定檔有部分內容無法讀取"), std::u16string::npos);
    EXPECT_NE(shown.find(file.u16string()), std::u16string::npos);
    EXPECT_NE(shown.find(file.u16string() + u".damaged"), std::u16string::npos);
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

class FramelessView : public CTarnwickfoldView {
public:
    using CTarnwickfoldView::CTarnwickfoldView;

protected:
    QImage CreateOffscreenFrame(QSize) const override { return QImage(); }
};

TEST_F(ChartViewTest, WithoutAnOffscreenFrameThePaintLeavesTheScreenAsItWas)
{
    FramelessView view(state, settings, clock, messages);
    view.OnInitialUpdate();
    view.FillScreen(kScreenColour);
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 21; y < 320; y += 3)
        for (int x = 0; x < 240; x += 3) ASSERT_EQ(shown.pixelColor(x, y), kScreenColour) << x << "," << y;
    EXPECT_EQ(view.Screen().pixelColor(120, 10), kScreenColour);
}

// The share of the button's pixels that have exactly this colour.
double Share(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++n;
    return static_cast<double>(n) / (image.width() * image.height());
}

TEST_F(ChartViewTest, TheFormButtonsStandAtTheirPlacesWithTheirCaptionsAndColours)
{
    struct Expected {
        int id;
        QString caption;
        QRect rect;
        QColor text, face;
    };
    const QColor blue(0, 0, 255), black(0, 0, 0), white(255, 255, 255), slate(100, 100, 200), paleGreen(230, 255, 231);
    const Expected expected[] = {
        {1007, QStringLiteral("?"), DluRect(3, 1, 11, 11), blue, white},
        {1005, QStringLiteral("設定"), DluRect(15, 1, 18, 11), black, paleGreen},
        {1006, QStringLiteral("紀錄"), DluRect(34, 1, 18, 11), black, paleGreen},
        {1008, QStringLiteral("五行"), DluRect(53, 1, 19, 11), blue, paleGreen},
        {1009, QStringLiteral("天地人"), DluRect(73, 1, 24, 11), blue, paleGreen},
        {1104, QStringLiteral("現在"), DluRect(98, 1, 18, 11), slate, paleGreen},
        {1105, QStringLiteral("輸入"), DluRect(117, 1, 18, 11), slate, paleGreen},
    };
    for (int colourMode : {1, 0}) {
        settings.colourMode = static_cast<int16_t>(colourMode);
        auto view = MakeView();
        settings.colourMode = static_cast<int16_t>(colourMode);  // whatever the registry held
        EXPECT_EQ(view->findChildren<QPushButton*>().size(), 7);
        for (const Expected& e : expected) {
            QPushButton* button = view->Button(e.id);
            ASSERT_NE(button, nullptr) << e.id;
            EXPECT_EQ(button->text(), e.caption) << e.id;
            EXPECT_EQ(button->geometry(), e.rect) << e.id;
            EXPECT_FALSE(button->isHidden()) << e.id;
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << e.id;
            const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_GT(Share(face, e.face), 0.4) << e.id << " face";
            EXPECT_GT(Share(face, e.text), 0.02) << e.id << " caption";
        }
    }
}

TEST_F(ChartViewTest, EveryCommandOfTheViewIsAnnounced)
{
    auto view = MakeView();
    QSignalSpy spy(view.get(), &CTarnwickfoldView::commandIssued);
    std::vector<int> clicked;
    for (const FormButton& b : kFormButtons) {
        QTest::mouseClick(view->Button(b.id), Qt::LeftButton);
        clicked.push_back(b.id);
    }
    view->IssueCommand(kCommandHourStepBack);
    view->IssueCommand(kCommandHourStepForward);
    clicked.push_back(kCommandHourStepBack);
    clicked.push_back(kCommandHourStepForward);
    ASSERT_EQ(spy.count(), static_cast<int>(clicked.size()));
    for (std::size_t i = 0; i < clicked.size(); ++i) EXPECT_EQ(spy.at(static_cast<int>(i)).at(0).toInt(), clicked[i]);
}

TEST_F(ChartViewTest, ALeftButtonReleaseReachesTheTapHookInCanvasCoordinates)
{
    auto view = MakeView(2);
    std::vector<std::pair<int, int>> taps;
    view->SetTapHook([&](int x, int y) { taps.emplace_back(x, y); });
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(101, 61));
    QTest::mouseClick(view.get(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(300, 400));
    ASSERT_EQ(taps.size(), 1u);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(300, 401));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], std::make_pair(50, 30));
    EXPECT_EQ(taps[1], std::make_pair(150, 200));
}

TEST_F(ChartViewTest, TheInitialUpdateLoadsTheLastInputAndComputesItsChart)
{
    ChartState saved{};
    saved.birthTime = test::Moment(1980, 3, 4, 5, 6);
    saved.gender = 1;
    ChartSettings savedSettings{};
    savedSettings.colourMode = 0;
    ASSERT_TRUE(SaveSettings(savedSettings, saved));

    auto view = MakeView();
    EXPECT_EQ(state.birthTime.year, 1980);
    EXPECT_EQ(state.birthTime.month, 3);
    EXPECT_EQ(state.birthTime.day, 4);
    EXPECT_EQ(state.birthTime.hour, 5);
    EXPECT_EQ(state.birthTime.minute, 6);
    EXPECT_EQ(state.gender, 1);
    EXPECT_EQ(settings.colourMode, 0);
    // Recompute ran on it: the present moment is the clock's and the birth's lunar date is known
    // (1980-03-04 is day 18 of the first month of the lunar year that began on 1980-02-16).
    EXPECT_EQ(state.nowTime, clock.Now());
    EXPECT_EQ(state.lunarYear, 1980);
    EXPECT_EQ(state.lunarMonth, 1);
    EXPECT_EQ(state.lunarDay, 18);
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
}  // namespace twf
