#pragma once
// CSettingsDialog ("設定", template 140): the controls of the template at their dialog-unit
// rectangles, wired to SettingsDialogRules. It edits working copies only; the caller takes them
// over after "確定".

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "settings/settings_dialog_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace twf {

// Asks the user for a birthplace, starting from the current one; the choice (unset for none), or
// nothing when the user cancelled. The window that owns the birthplace dialog provides it.
using BirthPlaceChooser = std::function<std::optional<BirthPlace>(const BirthPlace& current, QWidget* parent)>;

class CSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `scale` multiplies every pixel rectangle and the font; [1, 4].
    explicit CSettingsDialog(const SettingsWorkingCopies& active, QWidget* parent = nullptr, int scale = 1);
    // The same with rows below the template's controls: the 夜子 rule, the default birthplace,
    // which `choosePlace` asks for, and its correction (settings_birth_rows.cpp).
    CSettingsDialog(const SettingsWorkingCopies& active, BirthPlaceChooser choosePlace, QWidget* parent = nullptr,
                    int scale = 1);

    // The working copies as "確定" hands them back (meaningful once the dialog was accepted).
    SettingsWorkingCopies WorkingCopies() const { return rules_.Confirmed(); }
    const SettingsDialogRules& Rules() const { return rules_; }
    int Scale() const { return scale_; }

    // The control of a template id, or nullptr.
    QWidget* Control(int id) const;
    // The rows below the template; null without them.
    QComboBox* ZiHourRulePicker() const { return ziHourRule_; }
    QPushButton* DefaultPlaceButton() const { return defaultPlaceButton_; }
    QLabel* DefaultPlaceLabel() const { return defaultPlaceLabel_; }
    QComboBox* DefaultCorrectionPicker() const { return defaultCorrection_; }
    // The display script's list, beside the 夜子 rule (settings_script_row.cpp); null without the rows.
    QComboBox* DisplayScriptPicker() const { return displayScript_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void ShowSelections();  // the rules' selections into the controls, without notifications
    void AddBirthRows();
    void ShowBirthRows();
    void AddScriptRow(int top);
    void ShowScriptRow();

    SettingsDialogRules rules_;
    int scale_ = 1;
    std::map<int, QWidget*> controls_;
    QListWidget* stems_ = nullptr;
    std::array<QListWidget*, kTransformationColumns> transformations_{};
    QComboBox* colour_ = nullptr;
    std::array<QComboBox*, kOptionCount> options_{};
    QListWidget* minorStars_ = nullptr;
    QCheckBox* placeStar_ = nullptr;
    QListWidget* levels_ = nullptr;
    QListWidget* symbols_ = nullptr;
    BirthPlaceChooser choosePlace_;
    QComboBox* ziHourRule_ = nullptr;
    QPushButton* defaultPlaceButton_ = nullptr;
    QLabel* defaultPlaceLabel_ = nullptr;
    QComboBox* defaultCorrection_ = nullptr;
    QComboBox* displayScript_ = nullptr;
};

// Runs the dialog modally on the active settings; the confirmed working copies after "確定",
// nothing after "取消" or closing the window.
std::optional<SettingsWorkingCopies> RunSettingsDialog(const ChartSettings& active, QWidget* parent = nullptr,
                                                       int scale = 1);
std::optional<SettingsWorkingCopies> RunSettingsDialog(const SettingsWorkingCopies& active, QWidget* parent, int scale);
// The same with the rows of the 夜子 rule and the default birthplace.
std::optional<SettingsWorkingCopies> RunSettingsDialog(const ChartSettings& active, BirthPlaceChooser choosePlace,
                                                       QWidget* parent, int scale);

}  // namespace twf
