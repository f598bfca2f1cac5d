#pragma once

// A read-only table of text rows (UTF-8) with a header row: the model behind
// the program's string grids. Rows are replaced whole; views keep fixed row
// heights, so even tens of thousands of rows reset instantly.

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

namespace torvalink::app {

class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Row = std::vector<std::string>;

    explicit StringGridModel(int columns, QObject* parent = nullptr);

    void setHeader(const QStringList& header);
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int m_columns;
    QStringList m_header;
    std::vector<Row> m_rows;
};

} // namespace torvalink::app
