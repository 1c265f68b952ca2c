// The program's texts in the window program's script: set through SetShownText, shown again at
// once in the other script, back as they were in the first.

#include "model/qt/shown_text.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRawFont>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "model/simplified_tables.h"
#include "model/simplified_text.h"

namespace twf {
namespace {

// Every test starts and ends in 繁體, as the program does.
class ShownTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetShownScript(DisplayScript::Traditional); }
    void TearDown() override { SetShownScript(DisplayScript::Traditional); }
};

// Counts the LanguageChange events a widget hears.
class Listener : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) ++changes;
        QWidget::changeEvent(event);
    }
};

TEST_F(ShownTextTest, ShowsFixedAndComposedTextsInTheShownScript)
{
    EXPECT_EQ(Shown(u"設定"), QStringLiteral("設定"));
    SetShownScript(DisplayScript::Simplified);
    EXPECT_EQ(ShownScript(), DisplayScript::Simplified);
    EXPECT_EQ(Shown(u"設定"), QStringLiteral("设定"));
    EXPECT_EQ(Shown(QStringLiteral("以 %1 倍大小顯示命盤").arg(3)), QStringLiteral("以 3 倍大小显示命盘"));
    EXPECT_EQ(Shown(u"紫微"), QStringLiteral("紫微"));
    EXPECT_EQ(Shown(u""), QString());
}

TEST_F(ShownTextTest, EveryKeptTextTakesTheNewScriptAndGoesBack)
{
    Listener window;
    auto* label = new QLabel(&window);
    SetShownText(label, "text", u"新曆轉換農曆失敗");
    SetShownText(label, "toolTip", QStringLiteral("後一時辰（Alt+→）"));
    auto* name = new QLabel(QStringLiteral("張國榮"), &window);  // the user's own: never kept
    auto* menu = new QMenu(&window);
    SetShownText(menu, "title", u"檔案(&F)");
    QAction* action = menu->addAction(QString());
    SetShownText(action, "text", u"複製圖片");
    SetShownText(action, "statusTip", u"將命盤圖片複製到剪貼簿");
    auto* combo = new QComboBox(&window);
    AddShownItem(combo, u"陽順陰逆");
    AddShownItem(combo, u"不分陰陽");
    auto* list = new QListWidget(&window);
    SetShownText(new QListWidgetItem(list), u"鳳閣");
    SetShownText(&window, "windowTitle", u"紫微斗數");

    SetShownScript(DisplayScript::Simplified);
    EXPECT_EQ(window.changes, 1);
    EXPECT_EQ(label->text(), QStringLiteral("新历转换农历失败"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("后一时辰（Alt+→）"));
    EXPECT_EQ(name->text(), QStringLiteral("張國榮"));
    EXPECT_EQ(menu->title(), QStringLiteral("档案(&F)"));
    EXPECT_EQ(action->text(), QStringLiteral("复制图片"));
    EXPECT_EQ(action->statusTip(), QStringLiteral("将命盘图片复制到剪贴簿"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("阳顺阴逆"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("不分阴阳"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("凤阁"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("紫微斗数"));
    EXPECT_EQ(KeptText(action, "text"), QStringLiteral("複製圖片"));
    EXPECT_EQ(KeptText(name, "text"), QStringLiteral("張國榮"));

    SetShownScript(DisplayScript::Simplified);  // no change: nothing happens
    EXPECT_EQ(window.changes, 1);

    SetShownScript(DisplayScript::Traditional);
    EXPECT_EQ(window.changes, 2);
    EXPECT_EQ(label->text(), QStringLiteral("新曆轉換農曆失敗"));
    EXPECT_EQ(menu->title(), QStringLiteral("檔案(&F)"));
    EXPECT_EQ(action->statusTip(), QStringLiteral("將命盤圖片複製到剪貼簿"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("不分陰陽"));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("鳳閣"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("紫微斗數"));
}

TEST_F(ShownTextTest, ATextSetUnderSimplifiedGoesBackToTraditional)
{
    SetShownScript(DisplayScript::Simplified);
    QLabel label;
    SetShownText(&label, "text", u"輸入");
    EXPECT_EQ(label.text(), QStringLiteral("输入"));
    SetShownScript(DisplayScript::Traditional);
    EXPECT_EQ(label.text(), QStringLiteral("輸入"));
}

TEST_F(ShownTextTest, TheChartFontHasMainlandFormsUnderSimplified)
{
    EXPECT_EQ(ShownChartFont(2).family(), ChartFontFamily(GlyphForms::Taiwan));
    EXPECT_EQ(ShownChartFont(2).pixelSize(), 24);
    SetShownScript(DisplayScript::Simplified);
    EXPECT_EQ(ShownChartFont(1).family(), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(GlyphFormsOf(DisplayScript::Traditional), GlyphForms::Taiwan);
}

// Every character the table can show is in the mainland face: no simplified text falls back to
// another font's glyph.
TEST_F(ShownTextTest, TheMainlandFaceHasEveryCharacterOfTheTable)
{
    ASSERT_TRUE(ChartFontInstalled(GlyphForms::Mainland)) << "fonts-arphic-uming is not installed";
    const QRawFont font = QRawFont::fromFont(ChartFont(1, GlyphForms::Mainland));
    ASSERT_TRUE(font.isValid());
    int checked = 0;
    const auto check = [&](std::u16string_view text, std::u16string_view from) {
        for (char16_t c : text) {
            const bool han = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
            if (!han) continue;  // letters, digits and signs may come from other faces
            ++checked;
            EXPECT_TRUE(font.supportsCharacter(QChar(c))) << QString(QChar(c)).toStdString() << " of "
                                                          << QString::fromUtf16(from.data(), from.size()).toStdString();
        }
    };
    for (const SimplifiedPair& p : SimplifiedTexts) check(p.simplified, p.traditional);
    for (const SimplifiedPair& p : SimplifiedPhrases) check(p.simplified, p.traditional);
    EXPECT_GT(checked, 900);
}

// Qt's own texts (the edit menu of every field, the file and print dialogs) follow the script too,
// from Qt's translations: 複製 under 繁體, 复制 under 简体, and back.
TEST_F(ShownTextTest, QtsOwnTextsFollowTheScript)
{
    QtTextsInScript qtTexts;
    const auto editMenu = [] {
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QString texts;
        for (const QAction* action : menu->actions()) texts += action->text();
        return texts;
    };
    const QString traditional = editMenu();
    if (!traditional.contains(QStringLiteral("複製")))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed: " << traditional.toStdString();

    SetShownScript(DisplayScript::Simplified);
    const QString simplified = editMenu();
    EXPECT_TRUE(simplified.contains(QStringLiteral("复制"))) << simplified.toStdString();
    for (const QChar c : simplified)
        EXPECT_EQ(SimplifiedCharacter(c.unicode()), c.unicode()) << simplified.toStdString();

    SetShownScript(DisplayScript::Traditional);
    EXPECT_EQ(editMenu(), traditional);
}

}  // namespace
}  // namespace twf
