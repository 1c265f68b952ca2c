// The chart sheet from the window: its layout in the real chart font, the picture of a page, the
// print preview opened and painted offscreen, printing through the print dialog into a file, and
// 匯出 PDF… with its options, its file dialog, its folder and its failures.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/flows.h"
#include "platform/qt/chart_font.h"
#include "platform/utf8.h"
#include "support/qt/dialog_driving.h"
#include "support/qt/started_chart.h"
#include "view/chart_geometry.h"
#include "view/chart_sheet_content.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_sheet_painter.h"
#include "view/qt/chart_view.h"
#include "view/qt/reading_font.h"
#include "view/qt/sheet_commands.h"
#include "view/qt/sheet_options_dialog.h"
#include "view/reading_display_list.h"

namespace twf {
namespace {

class SheetTest : public test::StartedChart {
protected:
    Flow flow;

    void SetUp() override
    {
        StartedChart::SetUp();
        CastSample();
        state.personName.assign(u"陳大文");
        ASSERT_TRUE(ComputeFlow(state, settings, test::Moment(2026, 12, 18, 9, 30), flow));
    }

    SheetSource Source() const { return SheetSource{state, settings, flow, clock.Now()}; }
};

std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

TEST_F(SheetTest, InTheChartFontNoTextLeavesThePageOrLiesOverAnotherOrTheChart)
{
    for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter})
        for (const SheetOrientation orientation : {SheetOrientation::Portrait, SheetOrientation::Landscape})
            for (const SheetFace face : {SheetFace::Canvas, SheetFace::Reading}) {
                const SheetLayout layout = LayOutSheet(Source(), SheetOptions{paper, orientation, face, true});
                ASSERT_EQ(layout.pages.size(), 2u);
                for (const SheetPage& page : layout.pages) {
                    for (std::size_t i = 0; i < page.texts.size(); ++i) {
                        const SheetText& t = page.texts[i];
                        EXPECT_TRUE(page.printable.Contains(t.Box())) << Utf8(t.text);
                        if (page.chart) {
                            EXPECT_FALSE(page.chart->Overlaps(t.Box())) << Utf8(t.text);
                        }
                        for (std::size_t j = i + 1; j < page.texts.size(); ++j)
                            EXPECT_FALSE(t.Box().Overlaps(page.texts[j].Box()))
                                << Utf8(t.text) << " / " << Utf8(page.texts[j].text);
                    }
                }
            }
}

TEST_F(SheetTest, TheMeasureFollowsTheFontAsItIsDrawn)
{
    const TextMeasure& measure = QtTextMeasure::Shared();
    // A CJK character is one em wide at any size; a Latin run scales with the size.
    EXPECT_NEAR(SheetAdvance(measure, u"紫", 10), 10, 0.01);
    EXPECT_NEAR(SheetAdvance(measure, u"紫微斗數", 7.5), 30, 0.01);
    EXPECT_NEAR(SheetAdvance(measure, u"Tarnwickfold 2026", 18), 2 * SheetAdvance(measure, u"Tarnwickfold 2026", 9),
                1e-6);
    // As the sheet draws it: unhinted, at 10 points in twentieths of a point.
    QFont font(ChartFontFamily());
    font.setPixelSize(200);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    const double drawn =
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("1990年7月15日 14時40分 Asia/Taipei")) / 20;
    EXPECT_NEAR(drawn, SheetAdvance(measure, u"1990年7月15日 14時40分 Asia/Taipei", 10), 0.01 * drawn);
}

TEST_F(SheetTest, APagePictureShowsTheCanvasInTheChartsRectangleAsTheWindowPaintsIt)
{
    SheetOptions options;
    options.face = SheetFace::Canvas;
    const SheetLayout layout = LayOutSheet(Source(), options);
    const SheetRect chart = *layout.pages[0].chart;
    // 240 dots per inch: the canvas pixel is about 7.5 dots.
    const double dpi = 240;
    QImage page(static_cast<int>(layout.pages[0].size.width * dpi / 72),
                static_cast<int>(layout.pages[0].size.height * dpi / 72), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PaintSheetPage(painter, layout, 0, Source(), dpi, dpi);
    }
    const double scale = chart.width / (kChartPictureRect.right - kChartPictureRect.left);
    const QImage canvas = RenderChartPicture(state, settings, 1);
    // Every canvas pixel of the grid is grey in the middle of its block on the page (but where a
    // trine line, smooth on paper, ends beside it), and nearly every one of the ground: the text,
    // drawn in outline rather than the bitmap font, covers a few of its neighbours' middles.
    const auto besideTrine = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (canvas.valid(x + dx, y + dy) && canvas.pixel(x + dx, y + dy) == qRgb(255, 0, 255)) return true;
        return false;
    };
    int grid = 0, gridSame = 0, ground = 0, groundSame = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb c = canvas.pixel(x, y);
            if (besideTrine(x, y)) continue;
            const bool isGrid = c == qRgb(100, 100, 100);
            if (!isGrid && c != qRgb(255, 255, 255) && c != qRgb(180, 255, 255)) continue;
            const double px = (chart.left + (x + 0.5) * scale) * dpi / 72;
            const double py = (chart.top + (y + 0.5) * scale) * dpi / 72;
            const bool same = page.pixel(static_cast<int>(px), static_cast<int>(py)) == c;
            ++(isGrid ? grid : ground);
            (isGrid ? gridSame : groundSame) += same;
        }
    ASSERT_GT(grid, 2000);
    ASSERT_GT(ground, 30000);
    EXPECT_EQ(gridSame, grid);
    EXPECT_GT(groundSame, ground * 95 / 100) << groundSame << " of " << ground;
    // The grid lines exactly.
    for (const Rect& line : gridOutlines) {
        const double px = (chart.left + (line.left + 0.5) * scale) * dpi / 72;
        const double py = (chart.top + (line.top - kChartPictureRect.top + 30.5) * scale) * dpi / 72;
        EXPECT_EQ(page.pixel(static_cast<int>(px), static_cast<int>(py)), qRgb(100, 100, 100));
    }
}

TEST_F(SheetTest, TheReadingChartOnTheSheetHasThePanelsDayAndHourOnlyWhileThePanelShowsThem)
{
    const SheetLayout layout = LayOutSheet(Source(), SheetOptions{});
    ASSERT_EQ(layout.face, SheetFace::Reading);
    const SheetRect chart = *layout.pages[0].chart;
    EXPECT_NEAR(chart.width, layout.pages[0].printable.width, 0.01);  // as wide as the page
    const auto badges = [&](const SheetSource& source, ReadingLevel level) {
        auto list = std::make_unique<ReadingDisplayList>();
        LayOutSheetReading(source, chart, *list);
        EXPECT_FALSE(list->overflowed);
        EXPECT_NEAR(list->width * SheetReadingScale(chart), chart.width, 0.01);
        EXPECT_NEAR(list->height * SheetReadingScale(chart), chart.height, 0.01);
        int n = 0;
        for (const ReadingText& t : list->Texts())
            n += t.role == ReadingRole::Badge && t.level == static_cast<int16_t>(level);
        return n;
    };
    SheetSource plain = Source();
    EXPECT_EQ(badges(plain, ReadingLevel::Day), 0);
    EXPECT_GT(badges(plain, ReadingLevel::Natal), 0);
    SheetSource marked = Source();
    marked.chartFlow = &flow;
    EXPECT_GT(badges(marked, ReadingLevel::Day), 0);
    EXPECT_GT(badges(marked, ReadingLevel::Hour), 0);
}

int PreviewPages(QPrintPreviewDialog& preview)
{
    auto* widget = preview.findChild<QPrintPreviewWidget*>();
    if (!widget) return -1;
    widget->updatePreview();
    return widget->pageCount();
}

TEST_F(SheetTest, ThePreviewPaintsTheSheetOnThePrintersPaper)
{
    CTarnwickfoldView view(state, settings, clock, messages);
    SheetCommands sheet(view, [this]() -> const Flow& { return flow; });
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout(SheetOptions{}));
    QPrintPreviewDialog preview(&printer);
    sheet.ConnectPreview(preview);
    QSignalSpy painted(&preview, &QPrintPreviewDialog::paintRequested);
    EXPECT_EQ(PreviewPages(preview), 2);
    EXPECT_GE(painted.count(), 1);

    SheetOptions one;
    one.pageTwo = false;
    sheet.SetOptions(one);
    EXPECT_EQ(PreviewPages(preview), 1);
}

TEST_F(SheetTest, PreviewAsksForTheOptionsThenShowsThePreview)
{
    CTarnwickfoldView view(state, settings, clock, messages);
    SheetCommands sheet(view, [this]() -> const Flow& { return flow; });
    QSignalSpy changed(&sheet, &SheetCommands::optionsChanged);
    test::DialogAnswers answers;
    int pages = 0;
    QString paper;
    answers
        .Then<QDialog>([](QDialog& options) {
            // The options dialog opens on the reading chart and offers the canvas; here the canvas,
            // on Letter, lying down, without page two.
            auto* reading = options.findChild<QRadioButton*>(QStringLiteral("sheetFace0"));
            auto* canvas = options.findChild<QRadioButton*>(QStringLiteral("sheetFace1"));
            ASSERT_TRUE(reading && canvas);
            EXPECT_TRUE(reading->isChecked());
            EXPECT_TRUE(options.findChild<QCheckBox*>(QStringLiteral("sheetPageTwo"))->isChecked());
            canvas->setChecked(true);
            options.findChild<QComboBox*>(QStringLiteral("sheetPaper"))->setCurrentIndex(1);
            options.findChild<QRadioButton*>(QStringLiteral("sheetOrientation1"))->setChecked(true);
            options.findChild<QCheckBox*>(QStringLiteral("sheetPageTwo"))->setChecked(false);
            options.accept();
        })
        .Then<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            pages = PreviewPages(preview);
            paper = preview.findChild<QPrintPreviewWidget*>() ? QStringLiteral("shown") : QString();
            preview.reject();
        });
    EXPECT_TRUE(sheet.Preview());
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(paper, QStringLiteral("shown"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(sheet.Options().face, SheetFace::Canvas);
    EXPECT_EQ(sheet.Options().paper, SheetPaper::Letter);
    EXPECT_EQ(sheet.Options().orientation, SheetOrientation::Landscape);
    EXPECT_FALSE(sheet.Options().pageTwo);
}

TEST_F(SheetTest, PrintingPrintsOnThePaperAndToThePlaceThePrintDialogChose)
{
    CTarnwickfoldView view(state, settings, clock, messages);
    SheetCommands sheet(view, [this]() -> const Flow& { return flow; });
    sheet.SetOptionsAsker([](QWidget*, const SheetOptions& current, const QString&) { return current; });
    const QString out = QString::fromStdString((home.Root() / "printed.pdf").string());
    test::DialogAnswers answers;
    answers.Then<QPrintDialog>([&](QPrintDialog& dialog) {
        // Without a print server the dialog offers printing to a file; its file field names it.
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        file->setText(out);
        dialog.accept();
    });
    QString reported;
    sheet.SetFailureReporter([&](QWidget*, const QString& text) { reported = text; });
    EXPECT_TRUE(sheet.Print());
    EXPECT_TRUE(reported.isEmpty()) << reported.toStdString();
    QFile printed(out);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2) << "two pages";

    // Cancelled, nothing prints.
    test::DialogAnswers cancel;
    cancel.Then<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(sheet.Print());
}

TEST_F(SheetTest, ExportProposesThePersonsNameInTheLastFolderAndWritesThere)
{
    CTarnwickfoldView view(state, settings, clock, messages);
    SheetCommands sheet(view, [this]() -> const Flow& { return flow; });
    const QString folder = QString::fromStdString(home.Root().string());
    sheet.SetFolder(folder);
    EXPECT_EQ(sheet.ProposedPdfPath(), QDir(folder).filePath(QStringLiteral("陳大文.pdf")));

    QSignalSpy folders(&sheet, &SheetCommands::folderChanged);
    const QString sub = QDir(folder).filePath(QStringLiteral("sheets"));
    QDir().mkpath(sub);
    test::DialogAnswers answers;
    answers.Then<QDialog>([](QDialog& options) { options.accept(); }).Then<QFileDialog>([&](QFileDialog& files) {
        EXPECT_EQ(files.selectedFiles().value(0), QDir(folder).filePath(QStringLiteral("陳大文.pdf")));
        files.selectFile(QDir(sub).filePath(QStringLiteral("陳大文")));  // no suffix: .pdf is added
        static_cast<QDialog&>(files).accept();
    });
    EXPECT_TRUE(sheet.ExportPdf());
    QFile pdf(QDir(sub).filePath(QStringLiteral("陳大文.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.at(0).at(0).toString(), sub);
    EXPECT_EQ(sheet.Folder(), sub);
    EXPECT_EQ(sheet.ProposedPdfPath(), QDir(sub).filePath(QStringLiteral("陳大文.pdf")));

    // Without a name, and in a folder that is gone.
    state.personName.clear();
    sheet.SetFolder(QDir(folder).filePath(QStringLiteral("gone")));
    EXPECT_TRUE(sheet.ProposedPdfPath().endsWith(QStringLiteral("/未命名.pdf")));
    EXPECT_FALSE(sheet.ProposedPdfPath().contains(QStringLiteral("gone")));
}

TEST_F(SheetTest, AnExportThatFailsSaysWhyAndWhere)
{
    CTarnwickfoldView view(state, settings, clock, messages);
    SheetCommands sheet(view, [this]() -> const Flow& { return flow; });
    sheet.SetOptionsAsker([](QWidget*, const SheetOptions& current, const QString&) { return current; });
    const QString missing = QString::fromStdString((home.Root() / "no-such-folder" / "x.pdf").string());
    sheet.SetPdfFileAsker([&](QWidget*, const QString&) { return std::optional<QString>(missing); });
    QString reported;
    sheet.SetFailureReporter([&](QWidget*, const QString& text) { reported = text; });
    QSignalSpy folders(&sheet, &SheetCommands::folderChanged);
    EXPECT_FALSE(sheet.ExportPdf());
    EXPECT_TRUE(reported.startsWith(QStringLiteral("無法匯出 PDF：資料夾不存在。"))) << reported.toStdString();
    EXPECT_TRUE(reported.contains(missing));
    EXPECT_EQ(folders.count(), 0);
    EXPECT_FALSE(QFile::exists(missing));

    // Cancelled at the options or at the file, nothing is asked further or written.
    reported.clear();
    sheet.SetOptionsAsker([](QWidget*, const SheetOptions&, const QString&) { return std::optional<SheetOptions>(); });
    sheet.SetPdfFileAsker([](QWidget*, const QString&) -> std::optional<QString> {
        ADD_FAILURE() << "the file was asked for after the options were cancelled";
        return std::nullopt;
    });
    EXPECT_FALSE(sheet.ExportPdf());
    EXPECT_TRUE(reported.isEmpty());
}

TEST(SheetFileName, KeepsTheNameButWhatAFileNameCannotHold)
{
    EXPECT_EQ(SheetFileName(QStringLiteral("陳大文")), QStringLiteral("陳大文"));
    EXPECT_EQ(SheetFileName(QStringLiteral("a/b\\c:d")), QStringLiteral("a_b_c_d"));
    EXPECT_EQ(SheetFileName(QStringLiteral("..")), QStringLiteral("未命名"));
    EXPECT_EQ(SheetFileName(QStringLiteral("  ")), QStringLiteral("未命名"));
}

TEST(SheetPaperOfLocale, TheLocalesCountryChoosesThePaper)
{
    EXPECT_EQ(PaperOfLocale(QLocale(QLocale::English, QLocale::UnitedStates)), SheetPaper::Letter);
    EXPECT_EQ(PaperOfLocale(QLocale(QLocale::Spanish, QLocale::Mexico)), SheetPaper::Letter);
    EXPECT_EQ(PaperOfLocale(QLocale(QLocale::Filipino, QLocale::Philippines)), SheetPaper::Letter);
    EXPECT_EQ(PaperOfLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)),
              SheetPaper::A4);
    EXPECT_EQ(PaperOfLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)), SheetPaper::A4);
}

}  // namespace
}  // namespace twf
