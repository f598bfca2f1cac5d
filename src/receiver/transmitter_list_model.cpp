#include "receiver/transmitter_list_model.h"

#include <algorithm>

namespace torvalink::receiver {

namespace {
QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

TransmitterListModel::TransmitterListModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)) {}

std::vector<TransmitterListModel::Column> TransmitterListModel::onlineColumns() {
    return {
        {ColumnKind::Position, "No.", 40},
        {ColumnKind::Serial, "Serial No.", 75},
        {ColumnKind::Counter, "Counter", 70},
        // The name takes whatever room the window gives; the marks keep their width.
        {ColumnKind::Name, "Info", 200, true},
        {ColumnKind::Blocked, "Blocked", 70},
        {ColumnKind::Remote, "Auto.", 60},
        {ColumnKind::Delete, "Delete", 60},
    };
}

std::vector<TransmitterListModel::Column> TransmitterListModel::offlineColumns() {
    return {
        {ColumnKind::Position, "No.", 40, false, "offline column"},
        {ColumnKind::Serial, "Serial No.", 75, false, "offline column"},
        {ColumnKind::Name, "Info", 200, false, "offline column"},
        {ColumnKind::Blocked, "Blocked", 70, false, "offline column"},
        {ColumnKind::Remote, "Auto.", 50, false, "offline column"},
        {ColumnKind::Delete, "Delete", 50, false, "offline column"},
    };
}

void TransmitterListModel::setLanguage(ui::Language language) {
    if (m_language == language)
        return;
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TransmitterListModel::rowOf(std::int32_t position) const {
    const auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), position,
                         [](const TransmitterRow& r, std::int32_t p) { return r.position < p; });
    if (it == m_rows.end() || it->position != position)
        return -1;
    return static_cast<int>(it - m_rows.begin());
}

int TransmitterListModel::columnOf(ColumnKind kind) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].kind == kind)
            return static_cast<int>(i);
    return -1;
}

bool TransmitterListModel::setRow(const TransmitterRow& row) {
    const auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), row.position,
                         [](const TransmitterRow& r, std::int32_t p) { return r.position < p; });
    const int index = static_cast<int>(it - m_rows.begin());
    if (it != m_rows.end() && it->position == row.position) {
        *it = row;
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
        return false;
    }
    beginInsertRows({}, index, index);
    m_rows.insert(it, row);
    endInsertRows();
    return true;
}

void TransmitterListModel::setRows(std::vector<TransmitterRow> rows) {
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const TransmitterRow& a, const TransmitterRow& b) { return a.position < b.position; });
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

bool TransmitterListModel::removePosition(std::int32_t position) {
    const int row = rowOf(position);
    if (row < 0)
        return false;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    return true;
}

void TransmitterListModel::clear() {
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int TransmitterListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TransmitterListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TransmitterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ColumnKind kind = kindOf(index.column());
    if (role == ColumnKindRole)
        return static_cast<int>(kind);
    const TransmitterRow& row = rowAt(index.row());
    if (role == Qt::EditRole && kind == ColumnKind::Name)
        return row.name;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (kind) {
        case ColumnKind::Position:
            return QString::number(row.position);
        case ColumnKind::Serial:
            return QString::number(row.serial);
        case ColumnKind::Counter:
            return row.counter;
        case ColumnKind::Name:
            return row.name;
        case ColumnKind::Blocked:
            return role == Qt::DisplayRole ? trueFalse(row.blocked) : QVariant();
        case ColumnKind::Remote:
            return role == Qt::DisplayRole ? trueFalse(row.remote) : QVariant();
        case ColumnKind::Delete:
            return {};
        }
    }
    if (role == Qt::CheckStateRole && kind == ColumnKind::Blocked)
        return row.blocked ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags TransmitterListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && kindOf(index.column()) == ColumnKind::Name)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TransmitterListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole ||
        kindOf(index.column()) != ColumnKind::Name)
        return false;
    m_rows[static_cast<std::size_t>(index.row())].name = value.toString();
    emit dataChanged(index, index);
    emit nameEdited(index.row());
    return true;
}

QVariant TransmitterListModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& c = m_columns[static_cast<std::size_t>(section)];
    return ui::say(m_language, c.caption, c.disambiguation);
}

} // namespace torvalink::receiver
