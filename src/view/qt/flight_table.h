#pragma once
// The 飛化 table of the analysis panel: a small model over the twelve FlightRows, which tells its
// view only the cells whose text or colour changed, and the view, which sizes its columns once per
// change instead of measuring them at every cell. A palace is chosen by a click, by moving to its
// row with the arrow keys, or with Enter or Space on it.

#include <QAbstractTableModel>
#include <QTableView>

#include "view/analysis_panel_rules.h"

namespace twf {

inline constexpr int kFlightColumns = 7;  // 宮 干 祿 權 科 忌 沖

class FlightTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FlightTableModel(QObject* parent = nullptr);

    // Takes the rows; announces the cells that differ from the rows held before (one range).
    // Gives whether any text changed, so the columns need sizing again.
    bool SetRows(const FlightRows& rows);
    const FlightRows& Rows() const { return rows_; }
    // The palace of a row (its position), -1 outside the rows.
    int PalaceOfRow(int row) const;
    // The row of a palace, -1 for none.
    int RowOfPalace(int palace) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    FlightRows rows_{};
};

class FlightTableView final : public QTableView {
    Q_OBJECT

public:
    explicit FlightTableView(QWidget* parent = nullptr);

    FlightTableModel& Model() { return model_; }
    // Fills the table with the rows; a column widens when a text needs it, never narrows.
    void SetRows(const FlightRows& rows);
    // Selects the row of the palace (none for -1) without announcing it.
    void ShowChosen(int palace);
    // Sizes the rows and columns to their texts (after a change of font).
    void FitToContents();

signals:
    // A click, Enter or Space on a row: the palace is chosen, or cleared when it was the chosen one.
    void palaceToggled(int palace);
    // The arrow keys moved to a row: its palace is chosen.
    void palaceChosen(int palace);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitSize();  // the table's size: all its rows and columns
    int ColumnWidthNeeded(int column) const;
    int RowHeightNeeded() const;

    FlightTableModel model_;
};

}  // namespace twf
