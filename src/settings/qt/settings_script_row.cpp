// The display script's list in the settings dialog's rows below the template, beside the 夜子
// rule: 繁體 or 简体, each named in its own characters. It takes effect when the dialog is
// confirmed.

#include <QComboBox>
#include <QSignalBlocker>

#include "model/qt/shown_text.h"
#include "platform/qt/dialog_units.h"
#include "settings/qt/settings_dialog.h"

namespace twf {

namespace {

// In dialog units from the top of the rows; the list stands over the column of the buttons.
constexpr int kScriptX = 100, kScriptY = 2, kScriptWidth = 34, kScriptHeight = 11;

}  // namespace

void CSettingsDialog::AddScriptRow(int top)
{
    displayScript_ = new QComboBox(this);
    displayScript_->setObjectName(QStringLiteral("displayScript"));
    for (std::u16string_view name : DisplayScriptItems) AddShownItem(displayScript_, name);
    displayScript_->setGeometry(DluRect(kScriptX, kScriptY, kScriptWidth, kScriptHeight, scale_).translated(0, top));
    SetShownText(displayScript_, "toolTip", u"程式的文字以繁體或简体顯示");
    connect(displayScript_, &QComboBox::activated, this, [this](int index) {
        rules_.DisplayScriptChosen(index);
        ShowSelections();
    });
}

void CSettingsDialog::ShowScriptRow()
{
    const QSignalBlocker block(displayScript_);
    displayScript_->setCurrentIndex(rules_.Selections().displayScript);
}

}  // namespace twf
