#pragma once
// The result table of the 搜尋 section: a small model over the rows of a search's runs (時段 農曆
// 年齡 宮位), reset as a whole when a search ends.

#include <QAbstractTableModel>

#include <vector>

#include "view/flow_search_rules.h"

namespace twf {

class FlowSearchModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit FlowSearchModel(QObject* parent = nullptr);

    void SetRows(std::vector<SearchResultRow> rows);
    void Clear() { SetRows({}); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SearchResultRow> rows_;
};

}  // namespace twf
