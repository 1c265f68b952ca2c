// The settings dialog's rows below its template: the 夜子 rule, the default birthplace and the
// correction a new chart opens with.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "settings/qt/settings_dialog.h"
#include "settings/settings_model.h"
#include "support/birth_places.h"

namespace twf {
namespace {

namespace sd = settings_dialog;

SettingsWorkingCopies BuiltIn() { return {ZhongzhouDefaults, DefaultStarFlags, 1}; }

BirthPlace Taipei() { return test::PlaceAt(u"臺北", 121.53, 25.05, "Asia/Taipei"); }

TEST(SettingsBirthRows, KeepTheTemplateWhereItWasAndAddTheirRowsBelow)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        CSettingsDialog plain(BuiltIn(), nullptr, scale);
        CSettingsDialog rows(BuiltIn(), BirthPlaceChooser{}, nullptr, scale);
        EXPECT_EQ(plain.ZiHourRulePicker(), nullptr);
        ASSERT_NE(rows.ZiHourRulePicker(), nullptr);
        EXPECT_EQ(rows.width(), plain.width());
        EXPECT_GT(rows.height(), plain.height());
        for (const SettingsControlTemplate& control : SettingsDialogTemplate)
            EXPECT_EQ(rows.Control(control.id)->geometry(), plain.Control(control.id)->geometry()) << control.id;
        for (QWidget* added :
             std::initializer_list<QWidget*>{rows.ZiHourRulePicker(), rows.DefaultPlaceButton(),
                                             rows.DefaultPlaceLabel(), rows.DefaultCorrectionPicker()}) {
            EXPECT_GE(added->geometry().top(), plain.height());
            EXPECT_LE(added->geometry().bottom(), rows.height());
        }
    }
}

TEST(SettingsBirthRows, ChooseTheRuleAndTheDefaultBirthplace)
{
    SettingsWorkingCopies active = BuiltIn();
    active.defaultBirthPlace = Taipei();
    BirthPlace offered;
    int asked = 0;
    CSettingsDialog dialog(
        active,
        [&](const BirthPlace& current, QWidget*) -> std::optional<BirthPlace> {
            offered = current;
            ++asked;
            if (asked == 1) return BirthPlace{};  // "不指定"
            return std::nullopt;                  // "取消"
        },
        nullptr, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.ZiHourRulePicker()->count(), 2);
    EXPECT_EQ(dialog.ZiHourRulePicker()->currentText(), QStringLiteral("夜子不換日"));
    EXPECT_EQ(dialog.DefaultPlaceLabel()->text(), QStringLiteral("臺北"));
    EXPECT_EQ(dialog.DefaultPlaceLabel()->toolTip(), QStringLiteral("臺北 東經121.53° Asia/Taipei"));

    dialog.ZiHourRulePicker()->setCurrentIndex(1);
    emit dialog.ZiHourRulePicker()->activated(1);
    EXPECT_EQ(dialog.WorkingCopies().ziHourRule, ZiHourRule::NextDay);

    QTest::mouseClick(dialog.DefaultPlaceButton(), Qt::LeftButton);
    EXPECT_EQ(offered, Taipei());
    EXPECT_EQ(dialog.DefaultPlaceLabel()->text(), QStringLiteral("未指定出生地"));
    EXPECT_FALSE(dialog.WorkingCopies().defaultBirthPlace.IsSet());

    QTest::mouseClick(dialog.DefaultPlaceButton(), Qt::LeftButton);  // cancelled: nothing changes
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(dialog.WorkingCopies().defaultBirthPlace.IsSet());
    EXPECT_EQ(dialog.WorkingCopies().ziHourRule, ZiHourRule::NextDay);

    // The correction a new chart opens with.
    QComboBox* correction = dialog.DefaultCorrectionPicker();
    ASSERT_NE(correction, nullptr);
    EXPECT_EQ(correction->count(), 3);
    EXPECT_EQ(correction->currentText(), QStringLiteral("不校正"));
    correction->setCurrentIndex(2);
    emit correction->activated(2);
    EXPECT_EQ(dialog.WorkingCopies().defaultBirthCorrection, BirthCorrection::TrueSolarTime);
    EXPECT_EQ(correction->currentText(), QStringLiteral("真太陽時"));
}

}  // namespace
}  // namespace twf
