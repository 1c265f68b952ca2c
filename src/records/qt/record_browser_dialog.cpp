#include "records/qt/record_browser_dialog.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

#include <limits>

#include "model/palette.h"
#include "model/qt/shown_text.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/focus_style.h"
#include "platform/qt/modal_run.h"
#include "platform/qt/qt_colour.h"

namespace twf {

// Owner data: the list holds no items, it asks the rules for each row's name.
class RecordListModel final : public QAbstractTableModel {
public:
    explicit RecordListModel(RecordBrowserRules& rules, QObject* parent) : QAbstractTableModel(parent), rules_(rules) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return QString::fromStdU16String(rules_.RowText(index.row()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section == 0) {
            if (role == Qt::DisplayRole) return QStringLiteral("姓名");
            if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    }
    // Sets the item count; the rows themselves are asked for again when they are painted.
    void SetRowCount(int rows)
    {
        if (rows == rows_) return;
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

private:
    RecordBrowserRules& rules_;
    int rows_ = 0;
};

namespace {

enum class Kind { Label, RightLabel, Edit, Memo, Check, Radio, Button, List };

struct ControlSpec {
    int id;
    Kind kind;
    int x, y, width, height;  // dialog units
    const char16_t* text;
};

// The dialog template, in tab order.
constexpr ControlSpec kControls[] = {
    {kIdGregorianYear, Kind::Label, 1, 1, 39, 9, u""},
    {kIdGregorianMonth, Kind::RightLabel, 41, 1, 25, 9, u""},
    {kIdGregorianDay, Kind::RightLabel, 67, 1, 18, 9, u""},
    {kIdHour, Kind::RightLabel, 86, 1, 17, 9, u""},
    {kIdMinute, Kind::RightLabel, 104, 1, 17, 9, u""},
    {kIdBoardMode, Kind::RightLabel, 121, 1, 17, 9, u""},
    {kIdLunarYear, Kind::Label, 1, 10, 39, 9, u""},
    {kIdLunarMonth, Kind::RightLabel, 41, 10, 25, 9, u""},
    {kIdLunarDay, Kind::RightLabel, 67, 10, 18, 9, u""},
    {kIdHourBranch, Kind::RightLabel, 86, 10, 17, 9, u""},
    {kIdGenderZodiac, Kind::Label, 106, 10, 31, 9, u""},
    {kIdNameLabel, Kind::Label, 1, 21, 16, 9, u"姓名"},
    {kIdNameEdit, Kind::Edit, 17, 19, 90, 12, u""},
    {kIdCompoundSurname, Kind::Check, 110, 20, 27, 11, u"複姓"},
    {kIdContactLabel, Kind::Label, 1, 33, 16, 9, u"聯絡"},
    {kIdContactEdit, Kind::Edit, 17, 32, 121, 12, u""},
    {kIdMemoEdit, Kind::Memo, 1, 44, 137, 37, u""},
    {kIdList, Kind::List, 1, 82, 87, 71, u""},
    {kIdCounter, Kind::Label, 89, 81, 48, 9, u"1/1"},
    {kIdSearchEdit, Kind::Edit, 89, 91, 47, 12, u""},
    {kIdChange, Kind::Button, 89, 104, 23, 12, u"修改"},
    {kIdSearch, Kind::Button, 113, 104, 23, 12, u"搜尋"},
    {kIdSearchName, Kind::Radio, 89, 103, 40, 11, u"搜尋姓名"},
    {kIdSearchContact, Kind::Radio, 89, 116, 40, 11, u"搜尋聯絡"},
    {kIdSearchMemo, Kind::Radio, 89, 129, 40, 11, u"搜尋備註"},
    {kIdAdd, Kind::Button, 89, 117, 23, 12, u"新增"},
    {kIdDelete, Kind::Button, 113, 117, 23, 12, u"刪除"},
    {kIdImportChart, Kind::Check, 89, 130, 44, 10, u"匯入命盤"},
    {kIdClose, Kind::Button, 89, 140, 23, 12, u"關閉"},
    {kIdShowChart, Kind::Button, 113, 140, 23, 12, u"命盤"},
    {kIdAbandonAdd, Kind::Button, 89, 140, 23, 12, u"放棄"},
    {kIdAbandonChange, Kind::Button, 89, 140, 23, 12, u"放棄"},
    {kIdAbandonDelete, Kind::Button, 89, 140, 23, 12, u"放棄"},
    {kIdAbandonSearch, Kind::Button, 89, 140, 23, 12, u"放棄"},
    {kIdConfirmAdd, Kind::Button, 113, 140, 23, 12, u"確定"},
    {kIdConfirmChange, Kind::Button, 113, 140, 23, 12, u"確定"},
    {kIdConfirmDelete, Kind::Button, 113, 140, 23, 12, u"確定"},
    {kIdSearchOn, Kind::Button, 113, 140, 23, 12, u"搜尋"},
};

// The three backgrounds of the dialog's controls.
const QColor kBackgroundA = ToQColor(Palette::aqua);
const QColor kBackgroundB = ToQColor(Palette::paleGreen);
const QColor kBackgroundC = ToQColor(Palette::paper);

struct ControlColour {
    int id;
    QColor text;
    const QColor* background;
};

const QColor kPurple = ToQColor(Palette::slate);
const QColor kGreen = ToQColor(Palette::green);
const QColor kRed = ToQColor(Palette::red);
const QColor kBlue = ToQColor(Palette::blue);
const QColor kOchre = ToQColor(Palette::ochre);
const QColor kBlack = ToQColor(Palette::black);

const ControlColour kColours[] = {
    {kIdShowChart, kPurple, &kBackgroundC},     {kIdAdd, kPurple, &kBackgroundC},
    {kIdChange, kPurple, &kBackgroundC},        {kIdSearch, kPurple, &kBackgroundC},
    {kIdClose, kGreen, &kBackgroundC},          {kIdDelete, kRed, &kBackgroundC},
    {kIdConfirmAdd, kPurple, &kBackgroundB},    {kIdConfirmChange, kPurple, &kBackgroundB},
    {kIdConfirmDelete, kPurple, &kBackgroundB}, {kIdSearchOn, kPurple, &kBackgroundB},
    {kIdAbandonAdd, kGreen, &kBackgroundB},     {kIdAbandonChange, kGreen, &kBackgroundB},
    {kIdAbandonDelete, kGreen, &kBackgroundB},  {kIdAbandonSearch, kGreen, &kBackgroundB},
    {kIdGregorianYear, kBlue, &kBackgroundA},   {kIdGregorianMonth, kBlue, &kBackgroundA},
    {kIdGregorianDay, kBlue, &kBackgroundA},    {kIdHour, kBlue, &kBackgroundA},
    {kIdMinute, kBlue, &kBackgroundA},          {kIdCounter, kBlue, &kBackgroundA},
    {kIdLunarYear, kOchre, &kBackgroundA},      {kIdLunarMonth, kOchre, &kBackgroundA},
    {kIdLunarDay, kOchre, &kBackgroundA},       {kIdHourBranch, kOchre, &kBackgroundA},
    {kIdGenderZodiac, kOchre, &kBackgroundA},   {kIdNameLabel, kBlack, &kBackgroundA},
    {kIdContactLabel, kBlack, &kBackgroundA},   {kIdCompoundSurname, kBlack, &kBackgroundA},
    {kIdSearchName, kBlack, &kBackgroundA},     {kIdSearchContact, kBlack, &kBackgroundA},
    {kIdSearchMemo, kBlack, &kBackgroundA},     {kIdBoardMode, kBlack, &kBackgroundA},
    {kIdImportChart, kPurple, &kBackgroundA},
};

// Controls that the mode shows or hides; every other control is always shown.
constexpr int kModeControls[] = {kIdAdd,         kIdChange,        kIdDelete,        kIdSearch,        kIdClose,
                                 kIdShowChart,   kIdConfirmAdd,    kIdAbandonAdd,    kIdConfirmChange, kIdAbandonChange,
                                 kIdImportChart, kIdConfirmDelete, kIdAbandonDelete, kIdSearchOn,      kIdAbandonSearch,
                                 kIdSearchEdit,  kIdSearchName,    kIdSearchContact, kIdSearchMemo};

constexpr int kLabels[] = {kIdGregorianYear, kIdGregorianMonth, kIdGregorianDay, kIdHour,
                           kIdMinute,        kIdBoardMode,      kIdLunarYear,    kIdLunarMonth,
                           kIdLunarDay,      kIdHourBranch,     kIdGenderZodiac};

// The dialog's font: the system's Ming face at 12 pixels (9 point on the handheld), crisp at
// scale 1, in the display script's glyph forms.
QFont DialogFont(int scale)
{
    QFont font(ShownChartFontFamily());
    font.setPixelSize(12 * scale);
    if (scale == 1) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The multi-line edit keeps line breaks as CR LF, as they are stored.
QString MemoForEdit(const std::u16string& memo)
{
    return QString::fromStdU16String(memo).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::u16string MemoFromEdit(const QString& text)
{
    QString t = text;
    return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdU16String();
}

}  // namespace

RecordBrowserDialog::RecordBrowserDialog(const ChartInput& chart, int32_t& recordIndex, RecordHandover& handover,
                                         MessageBox& messages, int scale, QWidget* parent)
    : QDialog(parent),
      scale_(scale < 1 ? 1 : scale),
      store_(messages),
      rules_(store_, messages, chart, recordIndex, handover)
{
    Build();
    rules_.Start();
    Sync();
}

RecordBrowserDialog::~RecordBrowserDialog() { store_.Close(); }

QWidget* RecordBrowserDialog::Control(int id) const
{
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void RecordBrowserDialog::Build()
{
    setWindowTitle(QStringLiteral("紀錄1"));
    setFont(DialogFont(scale_));
    // The handheld shows the dialog over the whole 240-pixel width of its screen.
    setFixedSize(240 * scale_, 300 * scale_);
    style_ = new FocusFrameStyle(QStringLiteral("Fusion"));  // the focused button plainly framed
    if (style_) style_->setParent(this);

    auto* searchGroup = new QButtonGroup(this);
    for (const ControlSpec& c : kControls) {
        const QString text = QString::fromUtf16(c.text);
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::Label:
            case Kind::RightLabel: {
                auto* label = new QLabel(text, this);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment((c.kind == Kind::RightLabel ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
                if (c.id == kIdCounter) counter_ = label;
                w = label;
                break;
            }
            case Kind::Edit: {
                auto* edit = new QLineEdit(this);
                edit->setMaxLength(std::numeric_limits<int>::max());
                if (c.id == kIdNameEdit) nameEdit_ = edit;
                if (c.id == kIdContactEdit) contactEdit_ = edit;
                if (c.id == kIdSearchEdit) searchEdit_ = edit;
                w = edit;
                break;
            }
            case Kind::Memo: {
                memoEdit_ = new QPlainTextEdit(this);
                memoEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                memoEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                w = memoEdit_;
                break;
            }
            case Kind::Check: {
                auto* box = new QCheckBox(text, this);
                if (c.id == kIdCompoundSurname) compoundBox_ = box;
                if (c.id == kIdImportChart) importBox_ = box;
                w = box;
                break;
            }
            case Kind::Radio: {
                auto* radio = new QRadioButton(text, this);
                searchGroup->addButton(radio, c.id);
                if (c.id == kIdSearchName) searchName_ = radio;
                if (c.id == kIdSearchContact) searchContact_ = radio;
                if (c.id == kIdSearchMemo) searchMemo_ = radio;
                w = radio;
                break;
            }
            case Kind::Button: {
                auto* button = new QPushButton(text, this);
                button->setAutoDefault(false);  // Enter in an edit presses nothing
                w = button;
                break;
            }
            case Kind::List: {
                list_ = new QTableView(this);
                model_ = new RecordListModel(rules_, this);
                list_->setModel(model_);
                MarkTyped(list_);  // the people's names, as typed
                list_->setSelectionMode(QAbstractItemView::SingleSelection);
                list_->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
                list_->setShowGrid(true);
                list_->setSortingEnabled(false);
                list_->horizontalHeader()->hide();
                list_->verticalHeader()->hide();
                list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
                list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(DialogFont(scale_)).height() + 2 * scale_);
                list_->setColumnWidth(0, 137 * scale_);
                list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
                list_->setWordWrap(false);
                // The selection stays shown when the list does not have the focus.
                QPalette p = list_->palette();
                p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
                p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                           p.color(QPalette::Active, QPalette::HighlightedText));
                list_->setPalette(p);
                connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                        &RecordBrowserDialog::OnSelectionChanged);
                w = list_;
                break;
            }
        }
        w->setObjectName(QStringLiteral("control_%1").arg(c.id));
        w->setGeometry(DluRect(c.x, c.y, c.width, c.height, scale_));
        if (style_ && (c.kind == Kind::Button || c.kind == Kind::Check || c.kind == Kind::Radio)) w->setStyle(style_);
        controls_[c.id] = w;
    }
    // The mark of a damaged record covers the lunar labels, which it leaves empty; red on the
    // dialog's ground.
    faultMark_ = new QLabel(this);
    faultMark_->setObjectName(QStringLiteral("fault_mark"));
    faultMark_->setTextFormat(Qt::PlainText);
    faultMark_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    faultMark_->setGeometry(DluRect(1, 10, 104, 9, scale_));
    {
        QPalette p = faultMark_->palette();
        p.setColor(QPalette::WindowText, kRed);
        faultMark_->setPalette(p);
    }
    faultMark_->hide();

    // The two edits are moved and widened once the dialog is up.
    nameEdit_->setGeometry(30 * scale_, 33 * scale_, 155 * scale_, 21 * scale_);
    contactEdit_->setGeometry(30 * scale_, 55 * scale_, 210 * scale_, 21 * scale_);

    for (const ControlColour& c : kColours) {
        QWidget* w = controls_.at(c.id);
        QPalette p = w->palette();
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, c.text);
        for (const auto role : {QPalette::Window, QPalette::Button}) p.setColor(role, *c.background);
        w->setPalette(p);
        w->setAutoFillBackground(false);  // text on a transparent background
    }

    struct Wiring {
        int id;
        void (RecordBrowserRules::*action)();
    };
    const Wiring wiring[] = {
        {kIdAdd, &RecordBrowserRules::BeginAdd},
        {kIdConfirmAdd, &RecordBrowserRules::ConfirmAdd},
        {kIdAbandonAdd, &RecordBrowserRules::AbandonAdd},
        {kIdChange, &RecordBrowserRules::BeginChange},
        {kIdConfirmChange, &RecordBrowserRules::ConfirmChange},
        {kIdAbandonChange, &RecordBrowserRules::AbandonChange},
        {kIdDelete, &RecordBrowserRules::BeginDelete},
        {kIdConfirmDelete, &RecordBrowserRules::ConfirmDelete},
        {kIdAbandonDelete, &RecordBrowserRules::AbandonDelete},
        {kIdSearch, &RecordBrowserRules::BeginSearch},
        {kIdAbandonSearch, &RecordBrowserRules::AbandonSearch},
    };
    for (const Wiring& w : wiring) {
        auto* button = static_cast<QPushButton*>(controls_.at(w.id));
        connect(button, &QPushButton::clicked, this, [this, action = w.action] { Act(action); });
    }
    connect(static_cast<QPushButton*>(controls_.at(kIdSearchOn)), &QPushButton::clicked, this, [this] {
        PushInput();
        rules_.SearchOn();
        Sync();
    });
    connect(static_cast<QPushButton*>(controls_.at(kIdShowChart)), &QPushButton::clicked, this, [this] {
        PushInput();
        const bool take = rules_.ConfirmShowChart();
        Sync();
        if (take) accept();
    });
    connect(static_cast<QPushButton*>(controls_.at(kIdClose)), &QPushButton::clicked, this, &QDialog::reject);
}

void RecordBrowserDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 240 * scale_, 300 * scale_), kBackgroundA);
}

void RecordBrowserDialog::Act(void (RecordBrowserRules::*action)())
{
    PushInput();
    (rules_.*action)();
    Sync();
}

// Hands the user's input to the rules. An edit the user did not touch hands over the text it was
// given, so a text the edit cannot carry exactly (a memo's lone line feed) is never altered.
void RecordBrowserDialog::PushInput()
{
    if (nameEdit_->isModified()) shownEdits_.name = nameEdit_->text().toStdU16String();
    if (contactEdit_->isModified()) shownEdits_.contact = contactEdit_->text().toStdU16String();
    if (memoEdit_->document()->isModified()) shownEdits_.memo = MemoFromEdit(memoEdit_->toPlainText());
    shownEdits_.compoundSurname = compoundBox_->isChecked();
    rules_.SetEdits(shownEdits_);
    rules_.SetImportChart(importBox_->isChecked());
    const RecordField field = searchName_->isChecked()      ? RecordField::Name
                              : searchContact_->isChecked() ? RecordField::Contact
                                                            : RecordField::Memo;
    rules_.SetSearch(searchEdit_->text().toStdU16String(), field);
}

// Copies the rules' state onto the controls.
void RecordBrowserDialog::Sync()
{
    syncing_ = true;
    for (int id : kModeControls) {
        controls_.at(id)->setVisible(rules_.IsVisible(id));
        controls_.at(id)->setEnabled(rules_.IsEnabled(id));
    }
    list_->setEnabled(rules_.ListEnabled());
    for (int id : kLabels) {
        auto* label = static_cast<QLabel*>(controls_.at(id));
        const QString text = QString::fromStdU16String(std::u16string(rules_.Labels().Text(id)));
        if (KeptText(label, "text") != text) SetShownText(label, "text", text);
    }
    counter_->setText(QString::fromStdU16String(rules_.Counter()));
    const QString mark = QString::fromStdU16String(std::u16string(rules_.FaultMark()));
    SetShownText(faultMark_, "text", mark);
    faultMark_->setVisible(!mark.isEmpty());

    const BrowserEdits& edits = rules_.Edits();
    if (edits.name != shownEdits_.name) {
        nameEdit_->setText(QString::fromStdU16String(edits.name));
        nameEdit_->setCursorPosition(0);
    }
    if (edits.contact != shownEdits_.contact) {
        contactEdit_->setText(QString::fromStdU16String(edits.contact));
        contactEdit_->setCursorPosition(0);
    }
    if (edits.memo != shownEdits_.memo) {
        memoEdit_->setPlainText(MemoForEdit(edits.memo));
        memoEdit_->document()->setModified(false);
    }
    shownEdits_ = edits;
    compoundBox_->setChecked(edits.compoundSurname);
    importBox_->setChecked(rules_.ImportChart());

    const QString search = QString::fromStdU16String(rules_.SearchText());
    if (searchEdit_->text() != search) searchEdit_->setText(search);
    searchName_->setChecked(rules_.SearchField() == RecordField::Name);
    searchContact_->setChecked(rules_.SearchField() == RecordField::Contact);
    searchMemo_->setChecked(rules_.SearchField() == RecordField::Memo);

    model_->SetRowCount(rules_.RowCount());
    const int row = rules_.SelectedRow();
    if (row >= 0) {
        list_->selectRow(row);
        list_->scrollTo(model_->index(row, 0));
    } else {
        list_->clearSelection();
    }
    list_->viewport()->update();

    switch (rules_.TakeFocusRequest()) {
        case FocusTarget::List:
            list_->setFocus();
            break;
        case FocusTarget::SearchEdit:
            // The last text offered selected, so that typing replaces it.
            searchEdit_->setFocus();
            searchEdit_->selectAll();
            break;
        case FocusTarget::None:
            break;
    }
    syncing_ = false;
}

void RecordBrowserDialog::OnSelectionChanged()
{
    if (syncing_) return;
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    PushInput();
    rules_.SelectRow(rows.first().row());
    Sync();
}

std::optional<RecordHandover> RunRecordBrowserDialog(ChartState& state, RecordHandover& handover, MessageBox& messages,
                                                     int scale, QWidget* parent, ZiHourRule ziHourRule)
{
    RecordBrowserDialog dialog(ChartInput::From(state, ziHourRule), state.recordIndex, handover, messages, scale,
                               parent);
    if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return handover;
}

}  // namespace twf
