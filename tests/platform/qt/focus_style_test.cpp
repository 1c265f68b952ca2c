// The focus frame: two pixels of the focus colour round the focused button or list row, and
// nothing of it anywhere without the focus.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/qt/focus_style.h"

namespace twf {
namespace {

// The pixels of the focus colour inside `area` of the widget's picture (all of it when empty).
int FocusPixels(QWidget& widget, QRect area = QRect())
{
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (area.isEmpty()) area = shown.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += shown.pixelColor(x, y) == FocusColour();
    return count;
}

TEST(FocusFrameStyle, FramesTheFocusedButtonAndListRowOnly)
{
    FocusFrameStyle style;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("確定"));
    auto* second = new QPushButton(QStringLiteral("取消"));
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(list)}) {
        w->setStyle(&style);
        layout->addWidget(w);
    }
    window.resize(160, 220);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Round the whole button, two pixels wide, less a few pixels at the corners at most.
    EXPECT_GE(FocusPixels(*first), 4 * (first->width() + first->height()) - 16);
    EXPECT_EQ(FocusPixels(*second), 0);
    EXPECT_EQ(FocusPixels(*list), 0);

    list->setCurrentRow(1);
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(FocusPixels(*first), 0);
    const QRect row = list->visualItemRect(list->item(1)).translated(list->viewport()->pos());
    const int onRow = FocusPixels(*list, row);
    EXPECT_GE(onRow, 2 * row.width());     // at least its top and bottom edges
    EXPECT_EQ(FocusPixels(*list), onRow);  // and nowhere else in the list
}

TEST(FocusFrameStyle, TheStyleSheetRuleUsesTheSameFrame)
{
    EXPECT_EQ(FocusFrameRule(QStringLiteral("QPushButton")),
              QStringLiteral("QPushButton:focus { border: 2px solid rgb(255, 128, 0); }"));
}

}  // namespace
}  // namespace twf
