#include "view/qt/flow_search_model.h"
#include "model/qt/shown_text.h"

namespace twf {
namespace {

// The cells' texts are the program's own: shown in the window's script each time they are painted.
QString Q(std::u16string_view text) { return Shown(text); }

constexpr int kColumns = static_cast<int>(SearchResultColumnTitles.size());

}  // namespace

FlowSearchModel::FlowSearchModel(QObject* parent) : QAbstractTableModel(parent) {}

void FlowSearchModel::SetRows(std::vector<SearchResultRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FlowSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FlowSearchModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant FlowSearchModel::data(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const SearchResultRow& row = rows_[static_cast<std::size_t>(index.row())];
    // The whole run as a tip, for a table narrower than its texts.
    if (role == Qt::ToolTipRole) return Q(row.span + u"　" + row.lunar + u"　" + row.age + u"\n" + row.levels);
    switch (index.column()) {
        case 0:
            return Q(row.span);
        case 1:
            return Q(row.lunar);
        case 2:
            return Q(row.age);
        case 3:
            return Q(row.levels);
        default:
            return {};
    }
}

QVariant FlowSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    return Q(SearchResultColumnTitles[static_cast<std::size_t>(section)]);
}

}  // namespace twf
