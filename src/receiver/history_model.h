#pragma once

// The monitoring list's model: one day of entry history, in the order the
// events happened until a column header asks for another order.

#include "receiver/history_file.h"
#include "ui/language.h"

#include <QAbstractTableModel>
#include <vector>

namespace torvalink::receiver {

class HistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit HistoryModel(QObject* parent = nullptr);

    void setLanguage(ui::Language language);
    void setEvents(std::vector<HistoryEvent> events);
    // Adds a row at the end; returns its row number.
    int appendEvent(HistoryEvent event);
    void clear() { setEvents({}); }
    const std::vector<HistoryEvent>& events() const { return m_events; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<HistoryEvent> m_events;
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
