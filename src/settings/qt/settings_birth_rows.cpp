// The rows below the settings dialog's template: the 夜子 rule, the birthplace that the date entry
// offers when the chart has none, and the correction a new chart opens with.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_description.h"
#include "model/qt/shown_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/modal_run.h"
#include "settings/qt/settings_dialog.h"

namespace twf {

namespace {

// The rows, in dialog units from their top, which is the foot of whatever the dialog held before.
constexpr int kRowsHeightDlu = 41;
struct RowRect {
    int x, y, width, height;  // dialog units
};
constexpr RowRect kZiHourRule{2, 2, 62, 11};
constexpr RowRect kPlaceButton{2, 15, 48, 12};
constexpr RowRect kPlaceLabel{52, 15, 81, 12};
constexpr RowRect kCorrectionLabel{2, 29, 34, 11};
constexpr RowRect kCorrectionPicker{38, 28, 52, 11};
constexpr std::u16string_view kPlaceButtonText = u"預設出生地…";
constexpr std::u16string_view kCorrectionLabelText = u"預設校正";
constexpr std::u16string_view kCorrectionTip = u"新命盤在預設出生地所用的校正";

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CSettingsDialog::CSettingsDialog(const SettingsWorkingCopies& active, BirthPlaceChooser choosePlace, QWidget* parent,
                                 int scale)
    : CSettingsDialog(active, parent, scale)
{
    choosePlace_ = std::move(choosePlace);
    AddBirthRows();
    ShowSelections();
}

void CSettingsDialog::AddBirthRows()
{
    const int top = height();
    setFixedSize(width(), top + DluToPixelsY(kRowsHeightDlu) * scale_);
    const auto rect = [this, top](const RowRect& r) {
        return DluRect(r.x, r.y, r.width, r.height, scale_).translated(0, top);
    };

    ziHourRule_ = new QComboBox(this);
    for (std::u16string_view name : ZiHourRuleNames) ziHourRule_->addItem(ToQString(name));
    ziHourRule_->setGeometry(rect(kZiHourRule));
    defaultPlaceButton_ = new QPushButton(ToQString(kPlaceButtonText), this);
    defaultPlaceButton_->setAutoDefault(false);
    defaultPlaceButton_->setGeometry(rect(kPlaceButton));
    defaultPlaceLabel_ = new QLabel(this);
    defaultPlaceLabel_->setGeometry(rect(kPlaceLabel));
    defaultPlaceLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* correctionLabel = new QLabel(ToQString(kCorrectionLabelText), this);
    correctionLabel->setGeometry(rect(kCorrectionLabel));
    correctionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    defaultCorrection_ = new QComboBox(this);
    defaultCorrection_->setObjectName(QStringLiteral("defaultCorrection"));
    for (std::u16string_view name : BirthCorrectionNames) defaultCorrection_->addItem(ToQString(name));
    defaultCorrection_->setGeometry(rect(kCorrectionPicker));
    defaultCorrection_->setToolTip(ToQString(kCorrectionTip));
    correctionLabel->setBuddy(defaultCorrection_);
    AddScriptRow(top);

    connect(ziHourRule_, &QComboBox::activated, this, [this](int index) {
        rules_.ZiHourRuleChosen(index);
        ShowSelections();
    });
    connect(defaultCorrection_, &QComboBox::activated, this, [this](int index) {
        rules_.DefaultBirthCorrectionChosen(index);
        ShowSelections();
    });
    connect(defaultPlaceButton_, &QPushButton::clicked, this, [this] {
        if (!choosePlace_) return;
        if (const std::optional<BirthPlace> place = choosePlace_(rules_.DefaultBirthPlace(), this))
            rules_.DefaultBirthPlaceChosen(*place);
        ShowSelections();
    });
}

void CSettingsDialog::ShowBirthRows()
{
    {
        const QSignalBlocker block(ziHourRule_);
        ziHourRule_->setCurrentIndex(rules_.Selections().ziHourRule);
    }
    SetShownText(defaultPlaceLabel_, "text", ShortBirthPlaceName(rules_.DefaultBirthPlace()));
    SetShownText(defaultPlaceLabel_, "toolTip", DescribeBirthPlace(rules_.DefaultBirthPlace()));
    {
        const QSignalBlocker block(defaultCorrection_);
        defaultCorrection_->setCurrentIndex(static_cast<int>(IndexOf(rules_.DefaultBirthCorrection())));
    }
    ShowScriptRow();
}

std::optional<SettingsWorkingCopies> RunSettingsDialog(const ChartSettings& active, BirthPlaceChooser choosePlace,
                                                       QWidget* parent, int scale)
{
    CSettingsDialog dialog(WorkingCopiesOf(active), std::move(choosePlace), parent, scale);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.WorkingCopies();
}

}  // namespace twf
