#include "settings/qt/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "model/qt/shown_text.h"
#include "platform/qt/chart_font.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/qt_colour.h"

namespace twf {

namespace {

namespace sd = settings_dialog;

// A drop-down list's template height is that of its open list; closed it is one line high.
constexpr int kClosedDropDownDlu = 12;

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

const SettingsControlColour* FindColour(int id)
{
    const auto found = std::find_if(SettingsDialogColours.begin(), SettingsDialogColours.end(),
                                    [id](const SettingsControlColour& c) { return c.id == id; });
    return found == SettingsDialogColours.end() ? nullptr : &*found;
}

// Labels and the check box: their text colour over a solid ground.
void ColourPlainControl(QWidget* widget, const SettingsControlColour& colour)
{
    QPalette palette = widget->palette();
    // A check box fills with its button role and draws its label with the window text role.
    for (const QPalette::ColorRole role : {QPalette::WindowText, widget->foregroundRole()})
        palette.setColor(role, ToQColor(colour.text));
    for (const QPalette::ColorRole role : {QPalette::Window, widget->backgroundRole()})
        palette.setColor(role, ToQColor(colour.brush));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Push buttons: a flat solid ground in a one-pixel black frame (two for the default button),
// inverted while pressed.
void ColourButton(QPushButton* button, const SettingsControlColour& colour, int scale)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(colour.text));
    palette.setColor(QPalette::Button, ToQColor(colour.brush));
    button->setPalette(palette);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: %2; border: %3px solid black;"
                                         " padding: 0px; }"
                                         "QPushButton:default { border-width: %4px; }"
                                         "QPushButton:pressed { color: %2; background-color: %1; }")
                              .arg(CssColour(colour.text), CssColour(colour.brush))
                              .arg(scale)
                              .arg(2 * scale));
}

// What a list box is filled with at initialisation.
struct ListFill {
    int16_t id;
    int count;
    std::u16string_view (*item)(int) noexcept;
};

constexpr std::array<ListFill, 8> kListFills{{
    {sd::kLevelList, kBrightnessLevels, LevelListItem},
    {sd::kSymbolList, kSymbolCount, SymbolListItem},
    {sd::kMinorStarList, kMinorStarCount, MinorStarListItem},
    {sd::kStemList, kStemCount, StemListItem},
    {sd::kTransformationLists[0], kTransformationStars, TransformationListItem},
    {sd::kTransformationLists[1], kTransformationStars, TransformationListItem},
    {sd::kTransformationLists[2], kTransformationStars, TransformationListItem},
    {sd::kTransformationLists[3], kTransformationStars, TransformationListItem},
}};

ListFill ListFillOf(int id)
{
    for (const ListFill& fill : kListFills)
        if (fill.id == id) return fill;
    return {static_cast<int16_t>(id), 0, nullptr};
}

std::span<const std::u16string_view> DropDownItemsOf(int id)
{
    if (id == sd::kColourList) return ColourModeItems;
    for (int option = 0; option < kOptionCount; ++option)
        if (sd::kOptionLists[option] == id) return OptionItems[option];
    return {};
}

// The handheld's drop-down lists have a narrow arrow button, so that "16為下月" fits the 39
// dialog units of its list; the platform style keeps drawing everything else.
class CompactDropDownStyle final : public QProxyStyle {
public:
    CompactDropDownStyle(int scale, QObject* owner) : scale_(scale) { setParent(owner); }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            const QRect r = option->rect;
            const int arrow = 12 * scale_;
            const int frame = 2 * scale_;
            if (sub == SC_ComboBoxArrow)
                return QRect(r.right() - arrow - frame + 1, r.top(), arrow + frame, r.height());
            return QRect(r.left() + frame, r.top() + frame, r.width() - arrow - 2 * frame, r.height() - 2 * frame);
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

private:
    int scale_;
};

// A list row: the font's line height and one pixel (per factor) above and below it, so that the
// characters of neighbouring rows never touch.
int ListRowPixels(const QFont& font, int scale) { return QFontMetrics(font).height() + 2 * scale; }

QListWidget* MakeList(QWidget* parent, const ListFill& fill, int scale)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::Box);
    const int rowHeight = ListRowPixels(parent->font(), scale);
    for (int i = 0; i < fill.count; ++i) {
        auto* item = new QListWidgetItem(ToQString(fill.item(i)), list);
        item->setSizeHint(QSize(1, rowHeight));
    }
    return list;
}

QComboBox* MakeDropDown(QWidget* parent, std::span<const std::u16string_view> items)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    for (const auto text : items) combo->addItem(ToQString(text));
    combo->setMaxVisibleItems(static_cast<int>(items.size()));
    return combo;
}

void ShowListSelection(QListWidget* list, int row)
{
    const QSignalBlocker blocker(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

void ShowComboSelection(QComboBox* combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The row the user selected, or −1 when the selection was emptied.
int SelectedRow(const QListWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

}  // namespace

CSettingsDialog::CSettingsDialog(const SettingsWorkingCopies& active, QWidget* parent, int scale)
    : QDialog(parent), scale_(std::clamp(scale, 1, 4))
{
    setWindowTitle(ToQString(sd::kCaption));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ShownChartFont(scale_));
    setFixedSize(DluToPixelsX(sd::kWidthDlu) * scale_, DluToPixelsY(sd::kHeightDlu) * scale_);

    CreateControls();
    rules_.Initialise(active);
    ShowSelections();
    ConnectControls();
}

QWidget* CSettingsDialog::Control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void CSettingsDialog::CreateControls()
{
    for (const SettingsControlTemplate& control : SettingsDialogTemplate) {
        QWidget* widget = nullptr;
        int height = control.height;
        switch (control.kind) {
            case SettingsControlKind::Label: {
                auto* label = new QLabel(ToQString(control.text), this);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setMargin(0);
                widget = label;
                break;
            }
            case SettingsControlKind::List:
                widget = MakeList(this, ListFillOf(control.id), scale_);
                break;
            case SettingsControlKind::DropDown:
                widget = MakeDropDown(this, DropDownItemsOf(control.id));
                height = kClosedDropDownDlu;
                break;
            case SettingsControlKind::CheckBox:
                widget = new QCheckBox(ToQString(control.text), this);
                break;
            case SettingsControlKind::Button:
            case SettingsControlKind::DefaultButton: {
                auto* button = new QPushButton(ToQString(control.text), this);
                button->setAutoDefault(false);
                button->setDefault(control.kind == SettingsControlKind::DefaultButton);
                widget = button;
                break;
            }
        }
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(DluRect(control.x, control.y, control.width, height, scale_));
        if (const SettingsControlColour* colour = FindColour(control.id)) {
            if (auto* button = qobject_cast<QPushButton*>(widget))
                ColourButton(button, *colour, scale_);
            else
                ColourPlainControl(widget, *colour);
        }
        controls_[control.id] = widget;
    }
    // Tab order follows the template, as the handheld's dialog manager does.
    for (std::size_t i = 1; i < SettingsDialogTemplate.size(); ++i)
        setTabOrder(controls_[SettingsDialogTemplate[i - 1].id], controls_[SettingsDialogTemplate[i].id]);

    const auto list = [this](int id) { return static_cast<QListWidget*>(controls_.at(id)); };
    const auto combo = [this](int id) { return static_cast<QComboBox*>(controls_.at(id)); };
    stems_ = list(sd::kStemList);
    for (int column = 0; column < kTransformationColumns; ++column)
        transformations_[column] = list(sd::kTransformationLists[column]);
    minorStars_ = list(sd::kMinorStarList);
    levels_ = list(sd::kLevelList);
    symbols_ = list(sd::kSymbolList);
    colour_ = combo(sd::kColourList);
    for (int option = 0; option < kOptionCount; ++option) options_[option] = combo(sd::kOptionLists[option]);
    placeStar_ = static_cast<QCheckBox*>(controls_.at(sd::kPlaceStarCheck));

    // Made after the drop-downs, so that as a child of the dialog it outlives them.
    auto* dropDownStyle = new CompactDropDownStyle(scale_, this);
    colour_->setStyle(dropDownStyle);
    for (QComboBox* option : options_) option->setStyle(dropDownStyle);
}

void CSettingsDialog::ConnectControls()
{
    // Each user choice goes to the rules; the controls then show the rules' selections again,
    // which also undoes a selection the user emptied.
    const auto onList = [this](QListWidget* list, auto event) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, event] {
            if (const int row = SelectedRow(list); row >= 0) event(row);
            ShowSelections();
        });
    };
    onList(stems_, [this](int row) { rules_.StemChosen(row); });
    for (int column = 0; column < kTransformationColumns; ++column)
        onList(transformations_[column], [this, column](int row) { rules_.TransformationChosen(column, row); });
    onList(minorStars_, [this](int row) { rules_.MinorStarChosen(row); });
    onList(levels_, [this](int row) { rules_.LevelChosen(row); });
    onList(symbols_, [this](int row) { rules_.SymbolChosen(row); });

    connect(colour_, &QComboBox::activated, this, [this](int index) {
        rules_.ColourChosen(index);
        ShowSelections();
    });
    for (int option = 0; option < kOptionCount; ++option)
        connect(options_[option], &QComboBox::activated, this, [this, option](int index) {
            rules_.OptionChosen(static_cast<SettingsOption>(option), index);
            ShowSelections();
        });

    connect(placeStar_, &QCheckBox::clicked, this, [this](bool checked) {
        rules_.PlaceStarClicked(checked);
        ShowSelections();
    });
    const auto onButton = [this](int id, auto action) {
        connect(static_cast<QPushButton*>(controls_[id]), &QPushButton::clicked, this, action);
    };
    onButton(sd::kGeneralDefaultsButton, [this] {
        rules_.GeneralDefaultsClicked();
        ShowSelections();
    });
    onButton(sd::kZhongzhouDefaultsButton, [this] {
        rules_.ZhongzhouDefaultsClicked();
        ShowSelections();
    });
    onButton(sd::kConfirmButton, [this] { accept(); });
    onButton(sd::kCancelButton, [this] { reject(); });
}

void CSettingsDialog::ShowSelections()
{
    const SettingsDialogSelections& s = rules_.Selections();
    ShowListSelection(stems_, s.stem);
    for (int column = 0; column < kTransformationColumns; ++column)
        ShowListSelection(transformations_[column], s.transformation[column]);
    ShowComboSelection(colour_, s.colour);
    for (int option = 0; option < kOptionCount; ++option) ShowComboSelection(options_[option], s.option[option]);
    ShowListSelection(minorStars_, s.minorStar);
    {
        const QSignalBlocker blocker(placeStar_);
        placeStar_->setChecked(s.placeStar);
    }
    ShowListSelection(levels_, s.level);
    ShowListSelection(symbols_, s.symbol);
    if (ziHourRule_ != nullptr) ShowBirthRows();
}

void CSettingsDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, sd::kGroundWidth * scale_, sd::kGroundHeight * scale_), ToQColor(sd::kGround));
}

void CSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowSelections();  // the lists scroll their selections into view once they have a size
}

std::optional<SettingsWorkingCopies> RunSettingsDialog(const SettingsWorkingCopies& active, QWidget* parent, int scale)
{
    CSettingsDialog dialog(active, parent, scale);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.WorkingCopies();
}

std::optional<SettingsWorkingCopies> RunSettingsDialog(const ChartSettings& active, QWidget* parent, int scale)
{
    return RunSettingsDialog(WorkingCopiesOf(active), parent, scale);
}

}  // namespace twf
