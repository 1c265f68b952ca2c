// CSettingsDialog offscreen: its controls, items and colours, and what a confirmed run hands back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "settings/qt/settings_dialog.h"
#include "settings/settings_model.h"
#include "support/qt/dialog_driving.h"

namespace twf {
namespace {

namespace sd = settings_dialog;

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

SettingsWorkingCopies BuiltIn() { return {ZhongzhouDefaults, DefaultStarFlags, 1}; }

QListWidget* List(const CSettingsDialog& d, int id) { return qobject_cast<QListWidget*>(d.Control(id)); }
QComboBox* Combo(const CSettingsDialog& d, int id) { return qobject_cast<QComboBox*>(d.Control(id)); }
QPushButton* Button(const CSettingsDialog& d, int id) { return qobject_cast<QPushButton*>(d.Control(id)); }
QCheckBox* PlaceStar(const CSettingsDialog& d) { return qobject_cast<QCheckBox*>(d.Control(sd::kPlaceStarCheck)); }

QString CurrentText(const QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }

// A stylus tap on a row, scrolled into view first as the user would.
void ClickRow(QListWidget* list, int row)
{
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void Show(CSettingsDialog& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

class SettingsDialogWindow : public ::testing::TestWithParam<int> {};

TEST_P(SettingsDialogWindow, EveryControlOfTheTemplateSitsAtItsRectangle)
{
    const int scale = GetParam();
    CSettingsDialog dialog(BuiltIn(), nullptr, scale);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
    EXPECT_EQ(dialog.size(), QSize(236 * scale, 238 * scale));
    for (const SettingsControlTemplate& c : SettingsDialogTemplate) {
        QWidget* widget = dialog.Control(c.id);
        ASSERT_NE(widget, nullptr) << c.id;
        const int height = c.kind == SettingsControlKind::DropDown ? 12 : c.height;
        EXPECT_EQ(widget->geometry(), DluRect(c.x, c.y, c.width, height, scale)) << c.id;
        EXPECT_EQ(widget->parentWidget(), &dialog) << c.id;
        switch (c.kind) {
            case SettingsControlKind::Label:
                ASSERT_NE(qobject_cast<QLabel*>(widget), nullptr) << c.id;
                EXPECT_EQ(qobject_cast<QLabel*>(widget)->text(), Q(c.text)) << c.id;
                break;
            case SettingsControlKind::List:
                EXPECT_NE(qobject_cast<QListWidget*>(widget), nullptr) << c.id;
                break;
            case SettingsControlKind::DropDown:
                EXPECT_NE(qobject_cast<QComboBox*>(widget), nullptr) << c.id;
                break;
            case SettingsControlKind::CheckBox:
                ASSERT_NE(qobject_cast<QCheckBox*>(widget), nullptr) << c.id;
                EXPECT_EQ(qobject_cast<QCheckBox*>(widget)->text(), Q(c.text)) << c.id;
                break;
            case SettingsControlKind::Button:
            case SettingsControlKind::DefaultButton:
                ASSERT_NE(qobject_cast<QPushButton*>(widget), nullptr) << c.id;
                EXPECT_EQ(qobject_cast<QPushButton*>(widget)->text(), Q(c.text)) << c.id;
                EXPECT_EQ(qobject_cast<QPushButton*>(widget)->isDefault(),
                          c.kind == SettingsControlKind::DefaultButton);
                break;
        }
    }
    // Spot checks in pixels: 1124 at (25, 1, 82, 9) and 1146 at (78, 102, 20, 32).
    EXPECT_EQ(dialog.Control(1124)->geometry(), QRect(43 * scale, 1 * scale, 143 * scale, 15 * scale));
    EXPECT_EQ(dialog.Control(1146)->geometry(), QRect(136 * scale, 178 * scale, 35 * scale, 56 * scale));
}

INSTANTIATE_TEST_SUITE_P(Scales, SettingsDialogWindow, ::testing::Values(1, 2));

class SettingsDialogRows : public ::testing::TestWithParam<int> {};

// Each list row is taller than a line of the font, so there is a blank pixel row (per factor)
// between the characters of neighbouring rows.
TEST_P(SettingsDialogRows, RowsLeaveRoomBetweenTheCharactersOfNeighbouringRows)
{
    const int scale = GetParam();
    CSettingsDialog dialog(BuiltIn(), nullptr, scale);
    Show(dialog);
    const int lists[] = {
        sd::kStemList,  sd::kTransformationLists[0], sd::kTransformationLists[3], sd::kMinorStarList, sd::kLevelList,
        sd::kSymbolList};
    for (const int id : lists) {
        QListWidget* list = List(dialog, id);
        ASSERT_NE(list, nullptr) << id;
        ASSERT_GE(list->count(), 2) << id;
        list->scrollToTop();
        const int lineHeight = QFontMetrics(list->font()).height();
        const QRect first = list->visualItemRect(list->item(0));
        const QRect second = list->visualItemRect(list->item(1));
        EXPECT_GE(second.top() - first.top(), lineHeight + 2 * scale) << "list " << id << " at factor " << scale;
        EXPECT_GE(first.height(), lineHeight + 2 * scale) << "list " << id << " at factor " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, SettingsDialogRows, ::testing::Values(1, 2, 3, 4));

// What the eye sees at factor 1: between the lowest ink of a row and the highest ink of the row
// below lies at least one pixel row of the list's plain ground.
TEST(SettingsDialog, CharactersOfNeighbouringRowsDoNotTouchAtFactorOne)
{
    CSettingsDialog dialog(BuiltIn(), nullptr, 1);
    Show(dialog);
    int checked = 0;
    for (const int id : {sd::kStemList, sd::kTransformationLists[0], sd::kMinorStarList}) {
        QListWidget* list = List(dialog, id);
        ASSERT_NE(list, nullptr);
        list->clearSelection();
        list->setCurrentRow(-1);
        list->scrollToTop();
        const QImage image = list->viewport()->grab().toImage();
        // The ground is the colour most pixels have.
        std::map<QRgb, int> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ++colours[image.pixel(x, y)];
        const QRgb ground = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
        const auto inked = [&](int y) {
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != ground) return true;
            return false;
        };
        // The first and last pixel rows with ink inside each row's rectangle.
        struct Ink {
            int top = -1, bottom = -1;
        };
        std::vector<Ink> rows;
        for (int row = 0; row < list->count(); ++row) {
            const QRect r = list->visualItemRect(list->item(row));
            if (r.bottom() >= image.height()) break;
            Ink ink;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                if (!inked(y)) continue;
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
            }
            rows.push_back(ink);
        }
        for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
            if (rows[row].bottom < 0 || rows[row + 1].top < 0) continue;
            EXPECT_GE(rows[row + 1].top - rows[row].bottom, 2)
                << "list " << id << ": rows " << row << " and " << row + 1 << " touch";
            ++checked;
        }
    }
    EXPECT_GE(checked, 6);
}

TEST(SettingsDialog, ListsAndDropDownsHoldTheirItemsInOrder)
{
    CSettingsDialog dialog(BuiltIn());
    const auto items = [](const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts.join(u' ');
    };
    EXPECT_EQ(items(List(dialog, 1129)), QStringLiteral("甲 乙 丙 丁 戊 己 庚 辛 壬 癸"));
    for (const int id : sd::kTransformationLists)
        EXPECT_EQ(items(List(dialog, id)),
                  QStringLiteral("紫 機 陽 武 同 廉 府 陰 貪 巨 相 梁 殺 破 馬 昌 曲 魁 鉞 火 鈴 羊 陀 空 劫 輔 弼"));
    EXPECT_EQ(List(dialog, 1142)->count(), 39);
    EXPECT_EQ(List(dialog, 1142)->item(2)->text(), QStringLiteral("天刑"));
    EXPECT_EQ(List(dialog, 1142)->item(38)->text(), QStringLiteral("劫煞"));
    EXPECT_EQ(items(List(dialog, 1145)), QStringLiteral("廟 旺 平 閑 陷 地 得 利 不"));
    EXPECT_EQ(items(List(dialog, 1146)), QStringLiteral("◎ ○ △ ╳ ● 　 － ＋"));

    const auto comboItems = [](const QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        return texts.join(u' ');
    };
    const std::pair<int, const char16_t*> combos[] = {
        {1130, u"黑白 彩色"},         {1131, u"◎● 文字"},
        {1140, u"顯示 隱藏"},         {1136, u"計上月 16為下月 計下月"},
        {1138, u"陽順陰逆 不分陰陽"}, {1137, u"子:火星 子:鈴星"},
        {1141, u"生年年支 命宮宮支"}, {1143, u"命宮起始 鄰宮起始"},
        {1144, u"中州 全集 全書"},
    };
    for (const auto& [id, expected] : combos) {
        ASSERT_NE(Combo(dialog, id), nullptr) << id;
        EXPECT_FALSE(Combo(dialog, id)->isEditable()) << id;
        EXPECT_EQ(comboItems(Combo(dialog, id)), QString::fromUtf16(expected)) << id;
    }
}

TEST(SettingsDialog, OpensOnJiaAndTheActiveSettings)
{
    SettingsWorkingCopies active = BuiltIn();
    active.options[kPackedTrineLines] = 1;
    active.colourMode = 0;
    active.starFlags[0] = 0;
    CSettingsDialog dialog(active);
    Show(dialog);
    EXPECT_EQ(CurrentText(List(dialog, 1129)), QStringLiteral("甲"));
    QString stars;
    for (const int id : sd::kTransformationLists) stars += CurrentText(List(dialog, id));
    EXPECT_EQ(stars, QStringLiteral("廉破武陽"));
    EXPECT_EQ(Combo(dialog, 1130)->currentText(), QStringLiteral("黑白"));
    EXPECT_EQ(Combo(dialog, 1140)->currentText(), QStringLiteral("隱藏"));
    EXPECT_EQ(Combo(dialog, 1136)->currentText(), QStringLiteral("16為下月"));
    EXPECT_EQ(CurrentText(List(dialog, 1142)), QStringLiteral("台輔"));
    EXPECT_FALSE(PlaceStar(dialog)->isChecked());
    EXPECT_EQ(CurrentText(List(dialog, 1145)), QStringLiteral("廟"));
    EXPECT_EQ(CurrentText(List(dialog, 1146)), QStringLiteral("◎"));
}

TEST(SettingsDialog, PaintsItsGroundAndControlColours)
{
    CSettingsDialog dialog(BuiltIn());
    Show(dialog);
    const QImage image = dialog.grab().toImage();
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    // Any pixel of `colour` inside the control's rectangle (its text), and its ground colour just
    // inside the frame.
    const auto holds = [&](int id, QColor colour) {
        const QRect r = dialog.Control(id)->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    };
    const QColor ground(235, 225, 255);
    EXPECT_EQ(at(176, 122), ground);  // between the minor-star list and the 三方線 list
    EXPECT_EQ(at(235, 237), ground);
    EXPECT_EQ(at(0, 0), ground);

    const struct {
        int id;
        QColor text, brush;
    } cases[] = {
        {1, {100, 100, 200}, {244, 244, 239}},
        {2, {0, 150, 0}, {244, 244, 239}},
        {1128, {0, 0, 0}, {230, 255, 231}},
        {1139, {0, 0, 0}, {230, 255, 231}},
        {1042, {0, 0, 255}, ground},
        {1076, {0, 0, 255}, ground},
        {1081, {0, 0, 255}, ground},
        {1084, {0, 0, 255}, ground},
        {1123, {0, 0, 0}, ground},
        {1124, {0, 0, 0}, ground},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(holds(c.id, c.text)) << c.id;
        const QRect r = dialog.Control(c.id)->geometry();
        EXPECT_EQ(at(r.right() - 3, r.top() + 3), c.brush) << c.id;
    }
    // The lists keep the platform's colours.
    EXPECT_NE(at(List(dialog, 1129)->geometry().center().x(), List(dialog, 1129)->geometry().bottom() - 3), ground);
}

TEST(SettingsDialog, ChangedCellFlagSymbolAndOptionComeBackOnConfirm)
{
    CSettingsDialog dialog(BuiltIn());
    Show(dialog);
    ClickRow(List(dialog, 1134), 25);  // 甲 化科 → 輔
    ClickRow(List(dialog, 1129), 1);   // 乙
    EXPECT_EQ(CurrentText(List(dialog, 1134)), QStringLiteral("紫"));
    ClickRow(List(dialog, 1129), 0);  // 甲
    EXPECT_EQ(CurrentText(List(dialog, 1134)), QStringLiteral("輔"));

    ClickRow(List(dialog, 1142), 2);  // 天刑
    EXPECT_TRUE(PlaceStar(dialog)->isChecked());
    QTest::mouseClick(PlaceStar(dialog), Qt::LeftButton);
    EXPECT_FALSE(PlaceStar(dialog)->isChecked());
    ClickRow(List(dialog, 1142), 3);  // 天姚
    EXPECT_TRUE(PlaceStar(dialog)->isChecked());
    ClickRow(List(dialog, 1142), 2);
    EXPECT_FALSE(PlaceStar(dialog)->isChecked());

    ClickRow(List(dialog, 1145), 2);  // 平
    EXPECT_EQ(CurrentText(List(dialog, 1146)), QString(QChar(0x3000)));
    ClickRow(List(dialog, 1146), 2);                     // △
    QTest::keyClick(Combo(dialog, 1136), Qt::Key_Down);  // 16為下月 → 計下月

    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SettingsWorkingCopies copies = dialog.WorkingCopies();
    PackedOptions options = ZhongzhouDefaults;
    options[18] = 25;
    options[kPackedLeapMonthRule] = 2;
    PackedStarFlags flags = DefaultStarFlags;
    flags[2] = 0;
    flags[kPackedFirstSymbol + 2] = 2;
    EXPECT_EQ(copies.options, options);
    EXPECT_EQ(copies.starFlags, flags);
    EXPECT_EQ(copies.colourMode, 1);
}

TEST(SettingsDialog, GeneralDefaultsButtonKeepsTrineLinesAndColour)
{
    CSettingsDialog dialog(BuiltIn());
    Show(dialog);
    QTest::keyClick(Combo(dialog, 1140), Qt::Key_Down);  // 隱藏
    QTest::keyClick(Combo(dialog, 1130), Qt::Key_Up);    // 黑白
    ClickRow(List(dialog, 1129), 6);                     // 庚
    QTest::mouseClick(Button(dialog, 1128), Qt::LeftButton);
    EXPECT_EQ(Combo(dialog, 1136)->currentText(), QStringLiteral("計下月"));
    EXPECT_EQ(Combo(dialog, 1137)->currentText(), QStringLiteral("子:鈴星"));
    EXPECT_EQ(Combo(dialog, 1141)->currentText(), QStringLiteral("命宮宮支"));
    EXPECT_EQ(Combo(dialog, 1140)->currentText(), QStringLiteral("隱藏"));
    EXPECT_EQ(Combo(dialog, 1130)->currentText(), QStringLiteral("黑白"));
    EXPECT_EQ(CurrentText(List(dialog, 1134)), QStringLiteral("陰"));
    QTest::mouseClick(Button(dialog, 1139), Qt::LeftButton);
    EXPECT_EQ(Combo(dialog, 1136)->currentText(), QStringLiteral("16為下月"));
    EXPECT_EQ(CurrentText(List(dialog, 1134)), QStringLiteral("府"));
    QTest::mouseClick(Button(dialog, 1), Qt::LeftButton);
    PackedOptions expected = ZhongzhouDefaults;
    expected[kPackedTrineLines] = 1;
    EXPECT_EQ(dialog.WorkingCopies().options, expected);
    EXPECT_EQ(dialog.WorkingCopies().colourMode, 0);
}

TEST(SettingsDialog, KeyboardWorksLikeTheStylus)
{
    CSettingsDialog dialog(BuiltIn());
    Show(dialog);
    List(dialog, 1129)->setFocus();
    QTest::keyClick(List(dialog, 1129), Qt::Key_Down);  // 乙
    EXPECT_EQ(CurrentText(List(dialog, 1129)), QStringLiteral("乙"));
    EXPECT_EQ(CurrentText(List(dialog, 1132)), QStringLiteral("機"));
    QTest::keyClick(List(dialog, 1132), Qt::Key_Up);  // 乙 化祿 → 紫
    EXPECT_EQ(dialog.WorkingCopies().options[4 * 5 + 0], 0);

    // "取消" is the template's default button: Return cancels.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// Runs RunSettingsDialog with `interact` applied to the dialog once it is up.
std::optional<SettingsWorkingCopies> RunWith(const ChartSettings& active,
                                             std::function<void(CSettingsDialog&)> interact)
{
    test::DialogAnswers answers;
    answers.Then<CSettingsDialog>(std::move(interact));
    auto result = RunSettingsDialog(active);
    EXPECT_EQ(answers.Answered(), 1);
    return result;
}

ChartSettings BuiltInSettings()
{
    ChartSettings settings;
    UnpackOptions(ZhongzhouDefaults, settings);
    UnpackStarFlags(DefaultStarFlags, settings);
    ApplySettings(settings);
    return settings;
}

TEST(SettingsDialog, ModalRunReturnsTheCopiesOnlyAfterConfirm)
{
    const ChartSettings active = BuiltInSettings();
    const auto edit = [](CSettingsDialog& d) {
        ClickRow(List(d, 1135), 26);  // 甲 化忌 → 弼
        ClickRow(List(d, 1142), 2);   // 天刑
        QTest::mouseClick(PlaceStar(d), Qt::LeftButton);
    };
    const auto confirmed = RunWith(active, [&](CSettingsDialog& d) {
        edit(d);
        QTest::mouseClick(Button(d, 1), Qt::LeftButton);
    });
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_EQ(confirmed->options[19], 26);
    EXPECT_EQ(confirmed->starFlags[2], 0);
    EXPECT_EQ(confirmed->starFlags[3], 1);
    EXPECT_EQ(confirmed->colourMode, 1);

    EXPECT_FALSE(RunWith(active, [&](CSettingsDialog& d) {
                     edit(d);
                     QTest::mouseClick(Button(d, 2), Qt::LeftButton);
                 }).has_value());
    EXPECT_FALSE(RunWith(active, [&](CSettingsDialog& d) {
                     edit(d);
                     QTest::keyClick(&d, Qt::Key_Escape);
                 }).has_value());
}

}  // namespace
}  // namespace twf
