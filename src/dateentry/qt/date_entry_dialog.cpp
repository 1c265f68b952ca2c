#include "dateentry/qt/date_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string_view>

#include "model/qt/shown_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/qt_colour.h"

namespace twf {

namespace {

// The template's font is Tahoma 9 point, 12 pixels on the handheld; the Ming face stands in for
// the characters Tahoma lacks.
constexpr int kFontPixels = 12;
// Rows of the lists and of the drop-downs: the template's 84-unit lists hold their 10 items.
constexpr int kItemPixels = 14;
// A closed drop-down list; the template's height includes the opened list.
constexpr int kClosedDropDownDlu = 11;

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A single-selection list box as the handheld has it: a click or a key always selects exactly one
// item, and nothing deselects it.
class SelectionListWidget final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override
    {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
};

void ShowRow(QListWidget* list, int row)
{
    const QSignalBlocker block(list);
    if (row < 0) {
        list->setCurrentRow(-1);
        list->clearSelection();
    } else if (list->currentRow() != row || list->selectedItems().isEmpty()) {
        list->setCurrentRow(row);
    }
}

void SetTextColours(QWidget* widget, QPalette::ColorRole textRole, Rgb text, QPalette::ColorRole groundRole, Rgb ground)
{
    QPalette palette = widget->palette();
    palette.setColor(textRole, ToQColor(text));
    palette.setColor(groundRole, ToQColor(ground));
    widget->setPalette(palette);
}

}  // namespace

DateEntryDialog::DateEntryDialog(const SystemTime& birthTime, int16_t gender, QWidget* parent, int scale)
    : QDialog(parent), scale_(scale < 1 ? 1 : scale), state_(OpenDateEntry(birthTime, gender))
{
    setWindowTitle(ToQString(DateEntryCaptions.title));
    setModal(true);
    setFixedSize(DluToPixelsX(kDialogWidthDlu) * scale_, DluToPixelsY(kDialogHeightDlu) * scale_);

    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), ShownChartFontFamily()});
    font.setPixelSize(kFontPixels * scale_);
    if (scale_ == 1) font.setStyleStrategy(QFont::NoAntialias);
    setFont(font);

    BuildControls();
    ConnectControls();
    ShowState();
    digitLists_[0]->setFocus();
}

QRect DateEntryDialog::Pixels(const DialogRect& rect) const
{
    return DluRect(rect.x, rect.y, rect.width, rect.height, scale_);
}

void DateEntryDialog::BuildControls()
{
    const DateEntryLayout& layout = DateEntryTemplate;
    const int itemHeight = kItemPixels * scale_;

    // Created in the order Tab walks them.
    auto makeList = [this, itemHeight](const DialogRect& rect, std::span<const std::u16string_view> items) {
        auto* list = new SelectionListWidget(this);
        list->setGeometry(Pixels(rect));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFrameStyle(QFrame::Box | QFrame::Plain);
        list->setLineWidth(1);
        list->setUniformItemSizes(true);
        // "19" and "12" are wider than the item's text margins leave; they may use the margins.
        list->setTextElideMode(Qt::ElideNone);
        for (std::u16string_view text : items) {
            auto* item = new QListWidgetItem(ToQString(text), list);
            item->setTextAlignment(Qt::AlignCenter);
            item->setSizeHint(QSize(1, itemHeight));
        }
        return list;
    };
    for (int i = 0; i < kDigitListCount; ++i) {
        digitLists_[static_cast<std::size_t>(i)] =
            makeList(layout.digitLists[static_cast<std::size_t>(i)], DigitListItems[static_cast<std::size_t>(i)]);
        digitLists_[static_cast<std::size_t>(i)]->installEventFilter(this);
    }
    genderList_ = makeList(layout.genderList, GenderItems);

    for (int i = 0; i < kHeadingCount; ++i) {
        auto* label = new QLabel(ToQString(InitialHeadings[static_cast<std::size_t>(i)]), this);
        label->setGeometry(Pixels(layout.headings[static_cast<std::size_t>(i)]));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, ToQColor(DateEntryColours.headingBrush));
        label->setPalette(palette);
        headings_[static_cast<std::size_t>(i)] = label;
    }

    auto makeCheckBox = [this](const DialogRect& rect, std::u16string_view text) {
        auto* box = new QCheckBox(ToQString(text), this);
        box->setGeometry(Pixels(rect));
        box->setAutoFillBackground(true);
        SetTextColours(box, QPalette::WindowText, DateEntryColours.checkBoxText, QPalette::Window,
                       DateEntryColours.checkBoxBrush);
        return box;
    };
    lunarBox_ = makeCheckBox(layout.lunarBox, DateEntryCaptions.lunarBox);
    leapBox_ = makeCheckBox(layout.leapBox, DateEntryCaptions.leapBox);

    auto makeDropDown = [this, itemHeight](const DialogRect& rect, std::span<const std::u16string_view> items) {
        auto* combo = new QComboBox(this);
        const QRect opened = Pixels(rect);
        const int closedHeight = DluToPixelsY(kClosedDropDownDlu) * scale_;
        combo->setGeometry(opened.x(), opened.y(), opened.width(), closedHeight);
        combo->setMaxVisibleItems(std::max(1, (opened.height() - closedHeight) / itemHeight));
        for (std::u16string_view text : items) combo->addItem(ToQString(text));
        return combo;
    };
    hourPicker_ = makeDropDown(layout.hourPicker, HourPickerItems);
    timeReference_ = makeDropDown(layout.timeReference, TimeReferenceItems);
    // For reference only: nothing reads its selection.
    timeReference_->setCurrentIndex(0);

    // The reason "確定" is hidden takes the notice's rectangle, which only a valid date shows:
    // dark red on the dialog's ground, so it is not taken for the notice.
    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("confirm_hidden_reason"));
    reason_->setTextFormat(Qt::PlainText);
    reason_->setGeometry(Pixels(layout.notice));
    reason_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    {
        QPalette palette = reason_->palette();
        palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
        reason_->setPalette(palette);
    }
    reason_->hide();

    notice_ = new QLabel(ToQString(DateEntryCaptions.notice), this);
    notice_->setGeometry(Pixels(layout.notice));
    notice_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    notice_->setAutoFillBackground(true);
    SetTextColours(notice_, QPalette::WindowText, DateEntryColours.noticeText, QPalette::Window,
                   DateEntryColours.noticeBrush);

    auto makeButton = [this](const DialogRect& rect, std::u16string_view text, Rgb textColour) {
        auto* button = new QPushButton(ToQString(text), this);
        button->setGeometry(Pixels(rect));
        SetTextColours(button, QPalette::ButtonText, textColour, QPalette::Button, DateEntryColours.buttonBrush);
        return button;
    };
    cancelButton_ = makeButton(layout.cancelButton, DateEntryCaptions.cancel, DateEntryColours.cancelText);
    confirmButton_ = makeButton(layout.confirmButton, DateEntryCaptions.confirm, DateEntryColours.confirmText);
    // Enter presses "確定" (a focused "取消" takes Enter for itself, as push buttons do).
    confirmButton_->setDefault(true);
}

void DateEntryDialog::ConnectControls()
{
    for (int i = 0; i < kDigitListCount; ++i) {
        connect(digitLists_[static_cast<std::size_t>(i)], &QListWidget::currentRowChanged, this, [this, i](int row) {
            SelectDigit(state_, static_cast<DigitList>(i), row);
            ShowState();
        });
    }
    connect(genderList_, &QListWidget::currentRowChanged, this, [this](int row) {
        SelectGender(state_, row);
        ShowState();
    });
    connect(lunarBox_, &QCheckBox::clicked, this, [this](bool checked) {
        ClickLunarBox(state_, checked);
        ShowState();
    });
    connect(leapBox_, &QCheckBox::clicked, this, [this](bool checked) {
        ClickLeapBox(state_, checked);
        ShowState();
    });
    // Only the user's choice: the picker also follows the hour digits, which must not echo back.
    connect(hourPicker_, &QComboBox::activated, this, [this](int item) {
        ChooseHourPickerItem(state_, item);
        ShowState();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmButton_, &QPushButton::clicked, this, &DateEntryDialog::accept);
}

void DateEntryDialog::ShowState()
{
    const DateEntryFields& fields = state_.fields;
    for (int i = 0; i < kDigitListCount; ++i)
        ShowRow(digitLists_[static_cast<std::size_t>(i)], fields.digits[static_cast<std::size_t>(i)]);
    ShowRow(genderList_, fields.gender);

    {
        const QSignalBlocker blockLunar(lunarBox_);
        const QSignalBlocker blockLeap(leapBox_);
        lunarBox_->setChecked(fields.lunar != 0);
        leapBox_->setChecked(fields.leap != 0);
    }
    leapBox_->setVisible(state_.leapBoxVisible);

    {
        const QSignalBlocker block(hourPicker_);
        hourPicker_->setCurrentIndex(state_.hourPicker);
    }

    for (int i = 0; i < kHeadingCount; ++i)
        SetShownText(headings_[static_cast<std::size_t>(i)], "text", state_.headings[static_cast<std::size_t>(i)]);

    // Hiding the focused button would leave the focus nowhere; hand it to the last digit list.
    if (!state_.confirmVisible && confirmButton_->hasFocus()) digitLists_[kDigitListCount - 1]->setFocus();
    confirmButton_->setVisible(state_.confirmVisible);

    SetShownText(notice_, "text", state_.notice);
    notice_->setVisible(state_.noticeVisible);
    SetShownText(reason_, "text", state_.confirmHiddenReason);
    reason_->setVisible(!state_.confirmVisible && !state_.confirmHiddenReason.empty());
    if (placeButton_ != nullptr) ShowBirthStrip();
}

void DateEntryDialog::accept()
{
    const std::optional<DateEntryFields> fields = ConfirmDateEntry(state_);
    if (!fields) return;
    result_ = fields;
    QDialog::accept();
}

void DateEntryDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, DateEntryColours.groundWidth * scale_, DateEntryColours.groundHeight * scale_),
                     ToQColor(DateEntryColours.ground));
    // With the birthplace strip the template stands lower: the ground reaches its foot too.
    if (placeButton_ != nullptr) painter.fillRect(rect(), ToQColor(DateEntryColours.ground));
}

// Left and Right step between the digit lists, as the columns stand on screen.
bool DateEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0 && key->modifiers() == Qt::NoModifier) {
            for (int i = 0; i < kDigitListCount; ++i) {
                if (watched != digitLists_[static_cast<std::size_t>(i)]) continue;
                const int next = i + step;
                if (next >= 0 && next < kDigitListCount)
                    digitLists_[static_cast<std::size_t>(next)]->setFocus(step < 0 ? Qt::BacktabFocusReason
                                                                                   : Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<DateEntryFields> RunDateEntryDialog(const SystemTime& birthTime, int16_t gender, QWidget* parent,
                                                  int scale)
{
    DateEntryDialog dialog(birthTime, gender, parent, scale);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Result();
}

}  // namespace twf
