#include "ui/table_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>

namespace torvalink::ui {

namespace {

// Tab from another control of the same window; a window that becomes active
// hands its focus on with the Tab reason too, and that is no arrival.
class TabArrival : public QObject {
public:
    explicit TabArrival(QAbstractItemView* table) : QObject(table), m_table(table) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (now == m_table && m_byTab && old && old->window() == m_table->window())
                showCurrent();
            m_byTab = false;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_table && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_byTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showCurrent() {
        QItemSelectionModel* selection = m_table->selectionModel();
        if (!selection || !m_table->model() || m_table->model()->rowCount() == 0)
            return;
        QModelIndex current = m_table->currentIndex();
        if (!current.isValid()) {
            // The first row in sight rather than the top of a long list.
            current = m_table->indexAt(QPoint(1, 1));
            if (!current.isValid())
                current = m_table->model()->index(0, 0);
        }
        const auto rows = m_table->selectionBehavior() == QAbstractItemView::SelectRows
                              ? QItemSelectionModel::Rows
                              : QItemSelectionModel::NoUpdate;
        if (!selection->isSelected(current))
            selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | rows);
        else if (current != m_table->currentIndex())
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_table->scrollTo(current);
    }

    QAbstractItemView* m_table;
    bool m_byTab = false;
};

} // namespace

void makeTableOneTabStop(QAbstractItemView* table) {
    table->setTabKeyNavigation(false);
    table->installEventFilter(new TabArrival(table));
}

} // namespace torvalink::ui
