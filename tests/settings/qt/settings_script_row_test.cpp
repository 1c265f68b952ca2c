// The settings dialog's display script list, beside the 夜子 rule.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "model/qt/shown_text.h"
#include "settings/qt/settings_dialog.h"
#include "settings/settings_model.h"

namespace twf {
namespace {

SettingsWorkingCopies BuiltIn() { return {ZhongzhouDefaults, DefaultStarFlags, 1}; }

class SettingsScriptRow : public ::testing::Test {
protected:
    void TearDown() override { SetShownScript(DisplayScript::Traditional); }
};

TEST_F(SettingsScriptRow, StandsBesideTheZiRuleInsideTheDialog)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        CSettingsDialog plain(BuiltIn(), nullptr, scale);
        EXPECT_EQ(plain.DisplayScriptPicker(), nullptr);
        CSettingsDialog rows(BuiltIn(), BirthPlaceChooser{}, nullptr, scale);
        QComboBox* script = rows.DisplayScriptPicker();
        ASSERT_NE(script, nullptr);
        EXPECT_TRUE(rows.rect().contains(script->geometry()));
        EXPECT_GE(script->geometry().top(), plain.height());
        EXPECT_FALSE(script->geometry().intersects(rows.ZiHourRulePicker()->geometry()));
        EXPECT_FALSE(script->geometry().intersects(rows.DefaultPlaceButton()->geometry()));
        EXPECT_FALSE(script->geometry().intersects(rows.DefaultPlaceLabel()->geometry()));
        EXPECT_FALSE(script->geometry().intersects(rows.DefaultCorrectionPicker()->geometry()));
    }
}

TEST_F(SettingsScriptRow, OpensOnTheActiveScriptAndHandsTheChoiceBack)
{
    SettingsWorkingCopies active = BuiltIn();
    CSettingsDialog dialog(active, BirthPlaceChooser{}, nullptr, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* script = dialog.DisplayScriptPicker();
    ASSERT_EQ(script->count(), 2);
    EXPECT_EQ(script->itemText(0), QStringLiteral("繁體"));
    EXPECT_EQ(script->itemText(1), QStringLiteral("简体"));
    EXPECT_EQ(script->currentIndex(), 0);
    script->setFocus();
    QTest::keyClick(script, Qt::Key_Down);
    EXPECT_EQ(script->currentIndex(), 1);
    EXPECT_EQ(dialog.WorkingCopies().displayScript, DisplayScript::Simplified);
    QTest::mouseClick(dialog.Control(settings_dialog::kConfirmButton), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    active.displayScript = DisplayScript::Simplified;
    SetShownScript(DisplayScript::Simplified);
    CSettingsDialog again(active, BirthPlaceChooser{}, nullptr, 1);
    EXPECT_EQ(again.DisplayScriptPicker()->currentIndex(), 1);
    EXPECT_EQ(again.DisplayScriptPicker()->itemText(0), QStringLiteral("繁体"));  // each named in the shown script
}

}  // namespace
}  // namespace twf
