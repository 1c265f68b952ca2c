#include "dateentry/qt/place_dialog.h"

#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include <string_view>

#include "model/qt/shown_text.h"
#include "platform/qt/modal_run.h"

namespace twf {

namespace {

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string_view ToView(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The zones of the listed places, for completing what is typed in the zone field.
QStringList ListedZones()
{
    QStringList zones;
    for (const Place& place : AllPlaces()) {
        const QString zone = QString::fromLatin1(place.timeZone.data(), static_cast<qsizetype>(place.timeZone.size()));
        if (!zones.contains(zone)) zones.append(zone);
    }
    zones.sort();
    return zones;
}

}  // namespace

PlaceDialog::PlaceDialog(const BirthPlace& current, QWidget* parent, int scale)
    : QDialog(parent), state_(OpenPlaceDialog(current))
{
    const PlaceDialogTexts& t = PlaceDialogCaptions;
    setWindowTitle(ToQString(t.title));
    setModal(true);
    QFont font = this->font();
    font.setFamilies({ShownChartFontFamily()});  // the Ming face, in the script's glyph forms
    font.setPixelSize(12 * (scale < 1 ? 1 : scale));
    setFont(font);

    search_ = new QLineEdit(this);
    search_->setPlaceholderText(QStringLiteral("臺北、廣東、Tokyo…"));
    search_->setClearButtonEnabled(true);
    matches_ = new QListWidget(this);
    longitude_ = new QLineEdit(this);
    longitude_->setPlaceholderText(QStringLiteral("121.53 / 74.01W"));
    zone_ = new QLineEdit(this);
    zone_->setPlaceholderText(QStringLiteral("Asia/Taipei"));
    auto* completer = new QCompleter(ListedZones(), zone_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    zone_->setCompleter(completer);
    summary_ = new QLabel(this);
    // One line, which the dialog widens to fit: a wrap would break a zone name after its "/".
    summary_->setWordWrap(false);
    none_ = new QPushButton(ToQString(t.none), this);
    auto* cancel = new QPushButton(ToQString(t.cancel), this);
    confirm_ = new QPushButton(ToQString(t.confirm), this);
    confirm_->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(ToQString(t.search), search_);
    form->addRow(QString(), matches_);
    form->addRow(ToQString(t.longitude), longitude_);
    form->addRow(ToQString(t.zone), zone_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(none_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        TypeSearch(state_, ToView(text));
        ShowState();
    });
    connect(matches_, &QListWidget::currentRowChanged, this, [this](int row) {
        SelectMatch(state_, row);
        ShowState();
    });
    connect(matches_, &QListWidget::itemActivated, this, [this] { accept(); });
    connect(longitude_, &QLineEdit::textEdited, this, [this](const QString& text) {
        TypeLongitude(state_, ToView(text));
        ShowState();
    });
    connect(zone_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (ToView(text) == std::u16string_view(state_.zoneText)) return;  // our own echo
        TypeZone(state_, ToView(text));
        ShowState();
    });
    connect(none_, &QPushButton::clicked, this, [this] {
        result_ = BirthPlace{};
        QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QPushButton::clicked, this, &PlaceDialog::accept);

    {
        const QSignalBlocker block(search_);
        search_->setText(ToQString(state_.query));
    }
    ShowState();
    search_->setFocus();
}

void PlaceDialog::ShowState()
{
    {
        const QSignalBlocker block(matches_);
        // Refilled only when the matches changed, so that choosing one keeps the list where it is.
        if (shownCount_ != state_.matchCount || shownMatches_ != state_.matches) {
            matches_->clear();
            for (int i = 0; i < state_.matchCount; ++i) {
                const Place& place = *state_.matches[static_cast<std::size_t>(i)];
                SetShownText(new QListWidgetItem(matches_), PlaceMatchText(place));
            }
            shownMatches_ = state_.matches;
            shownCount_ = state_.matchCount;
        }
        matches_->setCurrentRow(state_.selected);
    }
    {
        const QSignalBlocker blockLongitude(longitude_);
        const QSignalBlocker blockZone(zone_);
        if (ToView(longitude_->text()) != std::u16string_view(state_.longitudeText))
            longitude_->setText(ToQString(state_.longitudeText));
        if (ToView(zone_->text()) != std::u16string_view(state_.zoneText)) zone_->setText(ToQString(state_.zoneText));
    }
    SetShownText(summary_, "text", state_.summary);
    confirm_->setEnabled(state_.confirmEnabled);
}

void PlaceDialog::accept()
{
    const std::optional<BirthPlace> place = ConfirmPlaceDialog(state_);
    if (!place) return;
    result_ = place;
    QDialog::accept();
}

std::optional<BirthPlace> RunPlaceDialog(const BirthPlace& current, QWidget* parent, int scale)
{
    PlaceDialog dialog(current, parent, scale);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Result();
}

}  // namespace twf
