#include "receiver/transmitter_table_view.h"

#include "receiver/transmitter_list_delegate.h"
#include "receiver/transmitter_list_model.h"
#include "ui/table_keys.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace torvalink::receiver {

TransmitterTableView::TransmitterTableView(TransmitterListModel* model, const char* name,
                                           const char* editorName, QWidget* parent)
    : QTableView(parent), m_model(model) {
    setObjectName(QLatin1String(name));
    setModel(model);
    setItemDelegate(new TransmitterListDelegate(this, editorName));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the name is editable (the model's flags), and only this way or with F2.
    setEditTriggers(QAbstractItemView::DoubleClicked);
    ui::makeTableOneTabStop(this);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(TransmitterListDelegate::kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->defaultWidth(c) > 0)
            setColumnWidth(c, model->defaultWidth(c));
        if (model->stretches(c))
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    connect(this, &QTableView::clicked, this, &TransmitterTableView::cellClicked);
    connect(this, &QTableView::doubleClicked, this, &TransmitterTableView::cellDoubleClicked);
}

QLineEdit* TransmitterTableView::nameEditor() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return nullptr;
    return qobject_cast<QLineEdit*>(
        indexWidget(m_model->index(current.row(), m_model->columnOf(ColumnKind::Name))));
}

void TransmitterTableView::commitNameEdit() {
    if (QLineEdit* editor = nameEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TransmitterTableView::cellClicked(const QModelIndex& index) {
    if (index.isValid() && m_model->kindOf(index.column()) == ColumnKind::Blocked)
        emit blockToggled(index.row());
}

void TransmitterTableView::cellDoubleClicked(const QModelIndex& index) {
    if (index.isValid() && m_model->kindOf(index.column()) == ColumnKind::Delete)
        emit deleteRequested(index.row());
}

void TransmitterTableView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_F2:
            edit(m_model->index(current.row(), m_model->columnOf(ColumnKind::Name)));
            return;
        case Qt::Key_Space:
            emit blockToggled(current.row());
            return;
        case Qt::Key_Delete:
            emit deleteRequested(current.row());
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace torvalink::receiver
