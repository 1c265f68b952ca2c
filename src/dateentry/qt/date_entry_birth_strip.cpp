// The birthplace strip of the date entry dialog: above the template's controls, where the eye
// goes first, a button that opens the birthplace dialog and shows the place, the correction with
// the double hour the chart will be cast in when the correction moves it, and the moment the
// chart will be cast for, refreshed with every change of the digits. The template's controls keep
// their places relative to each other, below the strip.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_description.h"
#include "dateentry/cast_hour.h"
#include "dateentry/place_dialog_rules.h"
#include "dateentry/qt/date_entry_dialog.h"
#include "dateentry/qt/place_dialog.h"
#include "model/qt/shown_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/modal_run.h"

namespace twf {

namespace {

// The strip's rows, in dialog units from the dialog's top; the template's controls move down by
// the strip's height.
constexpr int16_t kStripHeightDlu = 46;
constexpr DialogRect kStripGround{0, 0, kDialogWidthDlu, kStripHeightDlu};
constexpr DialogRect kPlaceButton{2, 2, 34, 12};
constexpr DialogRect kPlaceLabel{38, 2, 88, 12};
constexpr DialogRect kCorrectionPicker{2, 15, 50, 11};
constexpr DialogRect kCastHour{55, 15, 71, 11};
// Two lines: the moment cast for, and what the birthplace's clock did then when it is worth saying
// (a clock time shown twice or never), wrapped.
constexpr DialogRect kCastPreview{2, 27, 124, 18};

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
    const int strip = DluToPixelsY(kStripHeightDlu) * scale_;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->move(control->x(), control->y() + strip);
    setFixedSize(width(), height() + strip);
    const auto below = [this](const DialogRect& rect) { return Pixels(rect); };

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

    castHour_ = new QLabel(this);
    castHour_->setObjectName(QStringLiteral("castHour"));
    castHour_->setGeometry(below(kCastHour));
    castHour_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette marked = castHour_->palette();
    marked.setColor(QPalette::WindowText, QColor(170, 0, 0));  // it differs from the clock: marked
    castHour_->setPalette(marked);

    castPreview_ = new QLabel(this);
    castPreview_->setGeometry(below(kCastPreview));
    castPreview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    castPreview_->setWordWrap(true);

    connect(placeButton_, &QPushButton::clicked, this, &DateEntryDialog::ChooseBirthPlace);
    connect(correctionPicker_, &QComboBox::activated, this, [this](int item) {
        if (const std::optional<BirthCorrection> correction = BirthCorrectionOf(item)) birth_.correction = *correction;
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
    SetShownText(placeLabel_, "text", ShortBirthPlaceName(birth_.place));
    SetShownText(placeLabel_, "toolTip", DescribeBirthPlace(birth_.place));
    {
        const QSignalBlocker block(correctionPicker_);
        correctionPicker_->setCurrentIndex(static_cast<int>(IndexOf(birth_.correction)));
    }
    const QString preview = ToQString(CastPreview(state_.fields, birth_));
    // A remark that does not fit beside the moment goes on the second line whole.
    QString shown = preview;
    const QString separator = ToQString(BirthPreviewCaptions.remarkSeparator);
    if (castPreview_->fontMetrics().horizontalAdvance(preview) > castPreview_->width() && !separator.isEmpty()) {
        const qsizetype at = shown.indexOf(separator);
        if (at > 0) shown.replace(at, separator.size(), QLatin1Char('\n'));
    }
    SetShownText(castPreview_, "text", shown);
    SetShownText(castPreview_, "toolTip", preview);
    const QString castHour = ToQString(CastHourText(state_.fields, birth_));
    SetShownText(castHour_, "text", castHour);
    SetShownText(hourPicker_, "toolTip", castHour);  // the picker shows the clock's double hour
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
