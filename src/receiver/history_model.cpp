#include "receiver/history_model.h"

#include "receiver/history_rows.h"

namespace torvalink::receiver {

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryModel::setLanguage(ui::Language language) {
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, kHistoryColumns - 1);
}

void HistoryModel::setEvents(std::vector<HistoryEvent> events) {
    beginResetModel();
    m_events = std::move(events);
    endResetModel();
}

int HistoryModel::appendEvent(HistoryEvent event) {
    const int row = static_cast<int>(m_events.size());
    beginInsertRows({}, row, row);
    m_events.push_back(std::move(event));
    endInsertRows();
    return row;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_events.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kHistoryColumns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const HistoryEvent& e = m_events[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case kColumnLp:
        return QString::number(e.lp);
    case kColumnData:
        return QString::fromStdString(e.data);
    case kColumnPoz:
        return QString::number(e.poz);
    case kColumnOpis:
        return QString::fromStdString(e.opis);
    default:
        return QString::fromStdString(e.wjazd);
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kHistoryColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(historyColumnCaption(section, m_language == ui::Language::English));
}

void HistoryModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kHistoryColumns)
        return;
    beginResetModel();
    sortHistory(m_events, column, order == Qt::DescendingOrder);
    endResetModel();
}

} // namespace torvalink::receiver
