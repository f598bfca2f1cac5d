/*
 * Keeps, for one category, the indices of the Comparison entries that its list shows, and serves
 * them to a table view as display text, check states and a column kind that the delegate reads.
 * The summary is held by pointer and owned elsewhere. setSummary rebuilds the row indices.
 * toggleLeave writes the leave mark into the summary itself, always on the first entry at the
 * row's position, and data reads the mark from that same entry.
 */
#include "offline/summary_list_model.h"

namespace torvalink::offline {

using receiver::ColumnKind;
using receiver::TransmitterListModel;

SummaryListModel::SummaryListModel(Category category, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_category(category), m_columns(std::move(columns)) {}

// Each list starts with the position column and ends with Leave, and the deleted list has no
// Blocked column. Widths are in pixels and are applied by the dialog.
std::vector<SummaryListModel::Column> SummaryListModel::columnsFor(Category category) {
    using C = SummaryColumn;
    const Column position{C::Position, "Index", 40, "summary column"};
    const Column leave{C::Leave, "Leave", 85, "summary column"};
    const Column blocked{C::Blocked, "Blocked", 70, "summary column"};
    switch (category) {
    case kNew:
        return {position,
                {C::Serial, "Serial No.", 75, "summary column"},
                {C::Name, "Info", 200, "summary column"},
                blocked,
                leave};
    case kReplaced:
        return {position,
                {C::OldName, "Old info", 100, "summary column"},
                {C::Name, "New info", 200, "summary column"},
                {C::Serial, "New Serial No.", 75, "summary column"},
                blocked,
                leave};
    case kModified:
        return {position,
                {C::OldName, "Old info", 100, "summary column"},
                {C::Name, "New info", 200, "summary column"},
                {C::Serial, "Serial No.", 75, "summary column"},
                blocked,
                leave};
    default:
        return {position,
                {C::Serial, "Serial No.", 75, "summary column"},
                {C::Name, "Info", 200, "summary column"},
                leave};
    }
}

void SummaryListModel::setSummary(Comparison* summary) {
    beginResetModel();
    m_summary = summary;
    m_rows.clear();
    if (summary) {
        for (std::size_t i = 0; i < summary->entries.size(); ++i) {
            const Trecord_zestawienie& e = summary->entries[i];
            // A row is an entry whose tmp is this category, or an entry marked left unchanged
            // whose tmp2 is this category, so a marked entry is still found through tmp2. Rows
            // keep summary order.
            if (e.tmp == m_category || (isLeftUnchanged(e) && e.tmp2 == m_category))
                m_rows.push_back(i);
        }
    }
    endResetModel();
}

void SummaryListModel::setLanguage(ui::Language language) {
    m_language = language;
    // Only the headers depend on the language; the "True" and "False" cell texts are fixed.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int SummaryListModel::leaveColumn() const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].content == SummaryColumn::Leave)
            return static_cast<int>(i);
    // Returns -1 when the list has no Leave column, though columnsFor gives every list one.
    return -1;
}

void SummaryListModel::toggleLeave(int row) {
    // A missing summary and out-of-range rows are ignored.
    if (!m_summary || row < 0 || row >= rowCount())
        return;
    Trecord_zestawienie& e = markedEntry(row);
    leaveUnchanged(e, !isLeftUnchanged(e));
    // Other rows of the position show the same mark.
    emit dataChanged(index(0, leaveColumn()), index(rowCount() - 1, leaveColumn()));
}

// Looks up the row's position (lp) and returns the first summary entry at that position. For
// example, entries 2 and 5 both at position 7 give entry 2 for either row.
Trecord_zestawienie& SummaryListModel::markedEntry(int row) const {
    const std::size_t first =
        firstAtPosition(m_summary->entries, m_summary->entries[entryOf(row)].lp);
    return m_summary->entries[first];
}

int SummaryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SummaryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant SummaryListModel::data(const QModelIndex& index, int role) const {
    if (!m_summary || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const SummaryColumn content = m_columns[static_cast<std::size_t>(index.column())].content;
    const Trecord_zestawienie& e = m_summary->entries[entryOf(index.row())];
    // The kind tells the delegate how to draw the cell: OldName falls under Name, and Leave
    // returns kLeaveKind.
    if (role == TransmitterListModel::ColumnKindRole) {
        switch (content) {
        case SummaryColumn::Position:
            return static_cast<int>(ColumnKind::Position);
        case SummaryColumn::Serial:
            return static_cast<int>(ColumnKind::Serial);
        case SummaryColumn::Blocked:
            return static_cast<int>(ColumnKind::Blocked);
        case SummaryColumn::Leave:
            return kLeaveKind;
        default:
            return static_cast<int>(ColumnKind::Name);
        }
    }
    const auto trueFalse = [](bool b) {
        return b ? QStringLiteral("True") : QStringLiteral("False");
    };
    // Boolean columns also carry "True" or "False" as untranslated display text.
    if (role == Qt::DisplayRole) {
        switch (content) {
        case SummaryColumn::Position:
            return QString::number(e.lp);
        case SummaryColumn::Serial:
            return QString::number(e.serial);
        case SummaryColumn::Name:
            return QString::fromStdString(e.nazwa);
        case SummaryColumn::OldName:
            return QString::fromStdString(e.nazwa_stara);
        case SummaryColumn::Blocked:
            return trueFalse(e.zabl);
        case SummaryColumn::Leave:
            return trueFalse(isLeftUnchanged(markedEntry(index.row())));
        }
    }
    // Blocked reflects the row's own entry, while Leave reflects the marked entry at the row's
    // position.
    if (role == Qt::CheckStateRole) {
        if (content == SummaryColumn::Blocked)
            return e.zabl ? Qt::Checked : Qt::Unchecked;
        if (content == SummaryColumn::Leave)
            return isLeftUnchanged(markedEntry(index.row())) ? Qt::Checked : Qt::Unchecked;
    }
    return {};
}

// Only horizontal display headers are translated, with each column's disambiguation passed to
// ui::say; everything else falls back to the base class.
QVariant SummaryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& c = m_columns[static_cast<std::size_t>(section)];
    return ui::say(m_language, c.caption, c.disambiguation);
}

} // namespace torvalink::offline
