#pragma once

// The rows of one list of the summary dialog: the entries of one category as
// the comparison left them, with the columns of that list. The "Nie
// zmieniaj" toggle changes the entry's category in the summary itself, so the
// transfer skips it.

#include "offline/comparison.h"
#include "receiver/transmitter_list_model.h"
#include "ui/language.h"

#include <QAbstractTableModel>
#include <vector>

namespace torvalink::offline {

enum class SummaryColumn { Position, Serial, Name, OldName, Blocked, Leave };

class SummaryListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The "Nie zmieniaj" column, for the delegate.
    static constexpr int kLeaveKind = 100;

    struct Column {
        SummaryColumn content;
        const char* caption; // English; see ui::say
        int width;
        const char* disambiguation = nullptr;
    };

    SummaryListModel(Category category, std::vector<Column> columns, QObject* parent = nullptr);

    // The columns of the lists of new, replaced, modified and deleted transmitters.
    static std::vector<Column> columnsFor(Category category);

    // Takes the rows of this list's category; the summary must outlive the rows.
    void setSummary(Comparison* summary);
    void setLanguage(ui::Language language);

    // Marks or unmarks the row's entry as left unchanged.
    void toggleLeave(int row);
    int leaveColumn() const;
    int defaultWidth(int column) const { return m_columns[static_cast<std::size_t>(column)].width; }
    std::size_t entryOf(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The entry whose "Nie zmieniaj" mark the row shows: the first at its position.
    Trecord_zestawienie& markedEntry(int row) const;

    Category m_category;
    std::vector<Column> m_columns;
    Comparison* m_summary = nullptr;
    std::vector<std::size_t> m_rows; // summary entries shown, in table order
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::offline
