#pragma once

// The rows of a transmitter table list (the receiver's table online, the
// offline configuration), sorted by position, with the column layout of the
// list that shows them. The delegate (transmitter_list_delegate.h) draws the
// check box, the remote mark and the delete mark from ColumnKindRole.

#include "ui/language.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

namespace torvalink::receiver {

struct TransmitterRow {
    std::int32_t position = 0;
    std::int32_t serial = 0;
    QString counter;
    QString name;
    bool blocked = false;
    bool remote = false;
};

enum class ColumnKind { Position, Serial, Counter, Name, Blocked, Remote, Delete };

class TransmitterListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // What a column shows, for the delegate.
    static constexpr int ColumnKindRole = Qt::UserRole + 1;

    struct Column {
        ColumnKind kind;
        const char* caption;  // English; see ui::say
        int width;            // 0: the view's default
        bool stretch = false; // takes whatever room the view gives
        const char* disambiguation = nullptr;
    };

    explicit TransmitterListModel(std::vector<Column> columns, QObject* parent = nullptr);

    // The online editor's seven columns, the offline editor's six.
    static std::vector<Column> onlineColumns();
    static std::vector<Column> offlineColumns();

    void setLanguage(ui::Language language);

    // Updates the row of that position or inserts it in position order;
    // true when inserted.
    bool setRow(const TransmitterRow& row);
    // Replaces every row at once (a download, a loaded file).
    void setRows(std::vector<TransmitterRow> rows);
    bool removePosition(std::int32_t position);
    void clear();

    // Row index of a position, or -1.
    int rowOf(std::int32_t position) const;
    const TransmitterRow& rowAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    int columnOf(ColumnKind kind) const;
    ColumnKind kindOf(int column) const { return m_columns[static_cast<std::size_t>(column)].kind; }
    int defaultWidth(int column) const { return m_columns[static_cast<std::size_t>(column)].width; }
    bool stretches(int column) const { return m_columns[static_cast<std::size_t>(column)].stretch; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The name is the one cell edited in place.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A name was typed in the list (sent even when it is unchanged).
    void nameEdited(int row);

private:
    std::vector<Column> m_columns;
    std::vector<TransmitterRow> m_rows; // ascending by position
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
