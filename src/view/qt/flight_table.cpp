#include "view/qt/flight_table.h"

#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

#include "model/qt/shown_text.h"
#include "platform/qt/qt_colour.h"
#include "view/analysis_overlay.h"

namespace twf {
namespace {

// The cells' texts are the program's own: shown in the window's script each time they are painted.
QString Q(std::u16string_view text) { return Shown(text); }

// A flight that lands in its own palace is shown in its transformation's colour.
bool IsSelfCell(const FlightRow& row, int column)
{
    return column >= 2 && column < 6 && row.self[static_cast<std::size_t>(column - 2)];
}

}  // namespace

FlightTableModel::FlightTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool FlightTableModel::SetRows(const FlightRows& rows)
{
    int top = kPalaceCount, bottom = -1, left = kFlightColumns, right = -1;
    bool textChanged = false;
    for (int r = 0; r < kPalaceCount; ++r) {
        const FlightRow& was = rows_[static_cast<std::size_t>(r)];
        const FlightRow& now = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < kFlightColumns; ++c) {
            const bool text =
                FlightCellText(was, static_cast<std::size_t>(c)) != FlightCellText(now, static_cast<std::size_t>(c));
            if (!text && IsSelfCell(was, c) == IsSelfCell(now, c) && was.palace == now.palace) continue;
            textChanged = textChanged || text;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    rows_ = rows;
    if (bottom >= 0) emit dataChanged(index(top, left), index(bottom, right));
    return textChanged;
}

int FlightTableModel::PalaceOfRow(int row) const
{
    return row >= 0 && row < kPalaceCount ? rows_[static_cast<std::size_t>(row)].palace : -1;
}

int FlightTableModel::RowOfPalace(int palace) const
{
    if (palace < 0) return -1;
    for (int r = 0; r < kPalaceCount; ++r)
        if (rows_[static_cast<std::size_t>(r)].palace == palace) return r;
    return -1;
}

int FlightTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPalaceCount; }

int FlightTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFlightColumns; }

QVariant FlightTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= kPalaceCount || index.column() >= kFlightColumns) return {};
    const FlightRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return Q(FlightCellText(row, static_cast<std::size_t>(index.column())));
        case Qt::ForegroundRole:
            return IsSelfCell(row, index.column())
                       ? QColor(ToQColor(FlightColours[static_cast<std::size_t>(index.column() - 2)]))
                       : QColor(Qt::black);
        case Qt::UserRole:
            return static_cast<int>(row.palace);
        default:
            return {};
    }
}

QVariant FlightTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kFlightColumns) return {};
    if (role == Qt::DisplayRole) return Q(FlightColumnTitles[static_cast<std::size_t>(section)]);
    if (role == Qt::ForegroundRole && section >= 2 && section < 6)
        return QColor(ToQColor(FlightColours[static_cast<std::size_t>(section - 2)]));
    return {};
}

FlightTableView::FlightTableView(QWidget* parent) : QTableView(parent), model_(this)
{
    setModel(&model_);
    verticalHeader()->setVisible(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Sized by FitToContents when a text changes, never while the cells are filled.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The table takes the size of all its rows and columns (FitSize), so every palace reads at a
    // glance; the panel's own scroll area scrolls when the panel is larger than its room.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit palaceToggled(model_.PalaceOfRow(index.row())); });
}

void FlightTableView::SetRows(const FlightRows& rows)
{
    if (!model_.SetRows(rows)) return;
    // A column only widens, so a new chart repaints the cells alone instead of moving the table.
    bool wider = false;
    for (int c = 0; c < kFlightColumns; ++c) {
        const int needed = ColumnWidthNeeded(c);
        if (needed > columnWidth(c)) {
            setColumnWidth(c, needed);
            wider = true;
        }
    }
    if (wider) FitSize();
}

int FlightTableView::ColumnWidthNeeded(int column) const
{
    // Every row, whether or not it is in view yet (the view may not be laid out).
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int width = horizontalHeader()->sectionSizeHint(column);
    for (int r = 0; r < kPalaceCount; ++r)
        width = std::max(width, itemDelegate()->sizeHint(option, model_.index(r, column)).width());
    return width + (showGrid() ? 1 : 0);
}

int FlightTableView::RowHeightNeeded() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int height = 0;
    for (int c = 0; c < kFlightColumns; ++c)
        height = std::max(height, itemDelegate()->sizeHint(option, model_.index(0, c)).height());
    // As tall as the header's own rows would be, shown or not, as the table always was.
    return std::max(height + (showGrid() ? 1 : 0), verticalHeader()->sectionSizeHint(0));
}

void FlightTableView::FitSize()
{
    const int frame = 2 * frameWidth();
    setFixedSize(horizontalHeader()->length() + frame,
                 horizontalHeader()->sizeHint().height() + verticalHeader()->length() + frame);
}

void FlightTableView::ShowChosen(int palace)
{
    const int row = model_.RowOfPalace(palace);
    if (row < 0) {
        clearSelection();
        return;
    }
    if (selectionModel()->isRowSelected(row, QModelIndex()) && currentIndex().row() == row) return;
    selectionModel()->setCurrentIndex(model_.index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FlightTableView::FitToContents()
{
    for (int c = 0; c < kFlightColumns; ++c) setColumnWidth(c, ColumnWidthNeeded(c));
    const int height = RowHeightNeeded();
    verticalHeader()->setMinimumSectionSize(1);
    for (int r = 0; r < kPalaceCount; ++r) setRowHeight(r, height);
    FitSize();
}

void FlightTableView::keyPressEvent(QKeyEvent* event)
{
    const int before = currentIndex().row();
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (before >= 0) {
                emit palaceToggled(model_.PalaceOfRow(before));
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QTableView::keyPressEvent(event);
    const int after = currentIndex().row();
    if (after >= 0 && after != before) emit palaceChosen(model_.PalaceOfRow(after));
}

}  // namespace twf
