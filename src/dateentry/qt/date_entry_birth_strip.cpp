// The birthplace strip of the date entry dialog: below the template's controls, a button that
// opens the birthplace dialog and shows the place, the correction, and the moment the chart will
// be cast for, refreshed with every change of the digits.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_description.h"
#include "dateentry/place_dialog_rules.h"
#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/modal_run.h"

namespace twf {

namespace {

// The strip's rows, in dialog units from the strip's top, which is the foot of whatever the
// dialog held before it.
constexpr int16_t kStripHeightDlu = 38;
constexpr DialogRect kStripGround{0, 0, kDialogWidthDlu, kStripHeightDlu};
constexpr DialogRect kPlaceButton{2, 2, 34, 12};
constexpr DialogRect kPlaceLabel{38, 2, 88, 12};
constexpr DialogRect kCorrectionPicker{2, 15, 50, 11};
constexpr DialogRect kCastPreview{2, 27, 124, 10};

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DateEntryDialog::DateEntryDialog(const SystemTime& birthTime, int16_t gender, const BirthMomentChoice& birth,
                                 QWidget* parent, int scale)
    : DateEntryDialog(birthTime, gender, parent, scale)
{
    birth_ = birth;
    AddBirthStrip();
    ShowState();
}

void DateEntryDialog::AddBirthStrip()
{
    const int top = height();
    setFixedSize(width(), top + DluToPixelsY(kStripHeightDlu) * scale_);
    const auto below = [this, top](const DialogRect& rect) { return Pixels(rect).translated(0, top); };

    auto* ground = new QWidget(this);
    ground->setGeometry(below(kStripGround));
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    const Rgb colour = DateEntryColours.ground;
    palette.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
    ground->setPalette(palette);
    ground->lower();

    placeButton_ = new QPushButton(ToQString(BirthPreviewCaptions.place), this);
    placeButton_->setGeometry(below(kPlaceButton));
    placeLabel_ = new QLabel(this);
    placeLabel_->setGeometry(below(kPlaceLabel));
    placeLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    correctionPicker_ = new QComboBox(this);
    correctionPicker_->setGeometry(below(kCorrectionPicker));
    for (std::u16string_view name : BirthCorrectionNames) correctionPicker_->addItem(ToQString(name));
    correctionPicker_->setToolTip(ToQString(BirthPreviewCaptions.correction));

    castPreview_ = new QLabel(this);
    castPreview_->setGeometry(below(kCastPreview));
    castPreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(placeButton_, &QPushButton::clicked, this, &DateEntryDialog::ChooseBirthPlace);
    connect(correctionPicker_, &QComboBox::activated, this, [this](int item) {
        if (item >= 0 && item < kBirthCorrectionCount) birth_.correction = static_cast<int16_t>(item);
        ShowState();
    });
}

void DateEntryDialog::ChooseBirthPlace()
{
    if (const std::optional<BirthPlace> place = RunPlaceDialog(birth_.place, this, scale_)) birth_.place = *place;
    ShowState();
}

void DateEntryDialog::ShowBirthStrip()
{
    placeLabel_->setText(ToQString(ShortBirthPlaceName(birth_.place)));
    placeLabel_->setToolTip(ToQString(DescribeBirthPlace(birth_.place)));
    {
        const QSignalBlocker block(correctionPicker_);
        correctionPicker_->setCurrentIndex(birth_.correction);
    }
    castPreview_->setText(ToQString(CastPreview(state_.fields, birth_)));
}

std::optional<DateEntryResult> RunDateEntryDialog(const SystemTime& birthTime, int16_t gender,
                                                  const BirthMomentChoice& birth, QWidget* parent, int scale,
                                                  const QString& title)
{
    DateEntryDialog dialog(birthTime, gender, birth, parent, scale);
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    if (RunModal(dialog) != QDialog::Accepted || !dialog.Result()) return std::nullopt;
    return DateEntryResult{*dialog.Result(), dialog.BirthChoice()};
}

}  // namespace twf
