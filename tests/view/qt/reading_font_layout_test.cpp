// The reading chart laid out with the real font and painted: the layout's rules hold with the
// font's own widths, and the picture shows every palace and the centre.

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../reading_fixture.h"
#include "platform/qt/chart_font.h"
#include "view/qt/reading_font.h"
#include "view/qt/reading_painter.h"

namespace twf {
namespace {

TEST(ReadingFontLayout, TheRulesHoldWithTheFontsOwnWidths)
{
    ASSERT_TRUE(ChartFontInstalled());
    auto list = std::make_unique<ReadingDisplayList>();
    for (const test::ReadingCase& c : test::ReadingCases()) {
        for (const float side : {640.0f, 1000.0f, 1600.0f, 4000.0f}) {
            const BoxF area{0, 0, side, side};
            ReadingOptions options;
            options.flow = c.flow.get();
            options.flightsPalace = c.flightsPalace;
            LayOutReadingChart(c.chart, c.settings, options, area, QtTextMeasure::Shared(), *list);
            test::ExpectSoundLayout(c.chart, *list, area, c.what + " at " + std::to_string(static_cast<int>(side)));
        }
    }
}

// Between the pinned sizes too: the rounding of each text's size to whole pixels changes the room a
// palace's rows have, so every size from the smallest up keeps every chosen level's labels.
TEST(ReadingFontLayout, EverySizeKeepsThePeriodsLabels)
{
    auto list = std::make_unique<ReadingDisplayList>();
    for (const test::ReadingCase& c : test::ReadingCases()) {
        if (c.chart.periodLevel < 3) continue;
        for (int side = 640; side <= 4000; side += 16) {
            const float width = static_cast<float>(side);
            for (const BoxF area : {BoxF{0, 0, width, width}, BoxF{0, 0, width, width * 1.4f}}) {
                LayOutReadingChart(c.chart, c.settings, {.flow = c.flow.get()}, area, QtTextMeasure::Shared(), *list);
                test::ExpectThePeriodsLabels(
                    c.chart, *list,
                    c.what + " at " + std::to_string(side) + "×" + std::to_string(static_cast<int>(area.bottom)));
            }
        }
    }
}

// The main stars' names are bold at every size: the strokes thicken alike whether the glyphs come
// from the font's cache (small sizes) or are drawn as outlines (large ones, and small ones at a high
// device pixel ratio), so one chart never shows some main stars bold and others not.
TEST(ReadingFontLayout, BoldNamesAreBoldAtEverySizeAndRatio)
{
    const auto inkOf = [](int pixelSize, bool bold, double ratio) {
        auto list = std::make_unique<ReadingDisplayList>();
        const float size = static_cast<float>(pixelSize);
        ReadingText run;
        run.box = {size, size, 2 * size, 3 * size};
        run.pixelSize = static_cast<int16_t>(pixelSize);
        run.vertical = true;
        run.bold = bold;
        run.role = ReadingRole::StarName;
        list->Add(run, u"紫微");
        QImage image(static_cast<int>(3 * size * ratio), static_cast<int>(4 * size * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintReadingChart(painter, *list);
        }
        double mass = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) mass += 255 - qGray(image.pixel(x, y));
        return mass / (ratio * ratio * size * size);
    };
    // 60 px is drawn from the cache, 80 and 120 px as outlines.
    const double cached = inkOf(60, true, 1.0) / inkOf(60, false, 1.0);
    for (const double ratio : {1.0, 2.0})
        for (const int size : {22, 40, 60, 80, 120}) {
            const double heavier = inkOf(size, true, ratio) / inkOf(size, false, ratio);
            EXPECT_GT(heavier, 1.3) << size << " px at ratio " << ratio;
            if (size > 64) {
                EXPECT_NEAR(heavier, cached, 0.15 * cached) << size << " px at ratio " << ratio;
            }
        }
}

// The print preview records the sheet as a picture and shows it at any zoom: a bold name recorded
// large and shown small is as heavy as one painted at the size shown, neither thin nor a blot.
TEST(ReadingFontLayout, BoldNamesRecordedInAPictureKeepTheirWeightAtEveryZoom)
{
    constexpr int kRecorded = 200;
    // The ink of "紫微" drawn at `pixelSize` and shown at `zoom`, recorded in a picture first or not.
    const auto inkOf = [](int pixelSize, bool bold, bool recorded, double zoom) {
        auto list = std::make_unique<ReadingDisplayList>();
        const float size = static_cast<float>(pixelSize);
        ReadingText run;
        run.box = {size, size, 2 * size, 3 * size};
        run.pixelSize = static_cast<int16_t>(pixelSize);
        run.vertical = true;
        run.bold = bold;
        run.role = ReadingRole::StarName;
        list->Add(run, u"紫微");
        QImage image(static_cast<int>(3 * size * zoom), static_cast<int>(4 * size * zoom), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPicture picture;
        if (recorded) {
            QPainter recorder(&picture);
            PaintReadingChart(recorder, *list);
        }
        {
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            if (recorded)
                painter.drawPicture(0, 0, picture);
            else
                PaintReadingChart(painter, *list);
        }
        double mass = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) mass += 255 - qGray(image.pixel(x, y));
        return mass;
    };
    for (const double zoom : {0.1, 0.2, 0.5, 1.0}) {
        const int shown = static_cast<int>(kRecorded * zoom);
        const double painted = inkOf(shown, true, false, 1.0) / inkOf(shown, false, false, 1.0);
        const double recorded = inkOf(kRecorded, true, true, zoom) / inkOf(kRecorded, false, true, zoom);
        EXPECT_NEAR(recorded, painted, 0.15 * painted) << "zoom " << zoom;
    }
}

TEST(ReadingFontLayout, TheMeasureAgreesWithTheFont)
{
    const QtTextMeasure& measure = QtTextMeasure::Shared();
    for (const int size : {9, 12, 20, 64}) {
        const QFontMetricsF metrics(ReadingFont(size));
        for (const char16_t* text : {u"紫微", u"36-45", u"2026 43歲", u"四化 中州預設　閏月 計上月"}) {
            const std::u16string_view view(text);
            const QString q = QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size()));
            EXPECT_NEAR(measure.Advance(view, size), metrics.horizontalAdvance(q), 0.5 + 0.02 * size)
                << size << " px: " << q.toStdString();
        }
    }
    // A wide character is one em of the Ming face.
    EXPECT_NEAR(measure.Advance(u"命", 20), 20.0, 0.5);
}

// Ink in every palace and in the centre; the image at twice the ratio has twice the pixels and the
// same picture.
TEST(ReadingFontLayout, ThePictureShowsEveryPalaceAndHonoursTheDevicePixelRatio)
{
    const std::vector<test::ReadingCase> cases = test::ReadingCases();
    const test::ReadingCase& sample = cases[1];
    ReadingOptions options;
    options.flow = sample.flow.get();
    const QImage image = RenderReadingChart(sample.chart, sample.settings, options, 800, 800);
    ASSERT_EQ(image.size(), QSize(800, 800));
    const std::array<BoxF, 12> boxes = ReadingPalaceBoxes({0, 0, 800, 800});
    const auto inkIn = [](const QImage& picture, const BoxF& b, double ratio) {
        int dark = 0;
        for (int y = static_cast<int>((b.top + 6) * ratio); y < static_cast<int>((b.bottom - 6) * ratio); ++y)
            for (int x = static_cast<int>((b.left + 6) * ratio); x < static_cast<int>((b.right - 6) * ratio); ++x)
                if (qGray(picture.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    for (const BoxF& b : boxes) EXPECT_GT(inkIn(image, b, 1.0), 50);
    EXPECT_GT(inkIn(image, ReadingCentreBox({0, 0, 800, 800}), 1.0), 500);

    const QImage sharp = RenderReadingChart(sample.chart, sample.settings, options, 800, 800, 2.0);
    ASSERT_EQ(sharp.size(), QSize(1600, 1600));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
    // The same picture, drawn finer: the ink in each palace (its darkness summed over the area, which
    // antialiasing keeps) stays near that of the plain one.
    const auto inkMass = [](const QImage& picture, const BoxF& b, double ratio) {
        double mass = 0;
        for (int y = static_cast<int>(b.top * ratio); y < static_cast<int>(b.bottom * ratio); ++y)
            for (int x = static_cast<int>(b.left * ratio); x < static_cast<int>(b.right * ratio); ++x)
                mass += 255 - qGray(picture.pixel(x, y));
        return mass / (ratio * ratio);
    };
    for (const BoxF& b : boxes)
        EXPECT_NEAR(inkMass(sharp, b, 2.0), inkMass(image, b, 1.0), 0.2 * inkMass(image, b, 1.0));
}

// A character the Ming face lacks (the minus sign of "−8分" in the centre's cast line) is drawn from
// a font that has it, as the screen's text is: a thin bar, not the face's empty box.
TEST(ReadingFontLayout, ACharacterTheFaceLacksIsDrawnFromAnotherFont)
{
    auto list = std::make_unique<ReadingDisplayList>();
    list->width = 300;
    list->height = 200;
    ReadingText run;
    run.box = {20, 20, 280, 120};
    run.pixelSize = 100;
    run.colour = {0, 0, 0};
    ASSERT_TRUE(list->Add(run, u"\u2212"));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintReadingChart(painter, *list);
    }
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, 0) << "no ink";
    EXPECT_LT(bottom - top, 20) << "taller than a minus sign";
    EXPECT_GT(right - left, 30);
}

}  // namespace
}  // namespace twf
