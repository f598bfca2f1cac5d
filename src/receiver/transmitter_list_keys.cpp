#include "receiver/transmitter_list_keys.h"

#include "receiver/transmitter_list_model.h"

#include <QAbstractItemView>

namespace torvalink::receiver {

bool actOnTransmitterListKey(const QAbstractItemView& view, const TransmitterListModel& model,
                             int key, const CellHandler& click, const CellHandler& doubleClick) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid())
        return false;
    const auto at = [&](ColumnKind kind) {
        return model.index(current.row(), model.columnOf(kind));
    };
    switch (key) {
    case Qt::Key_F2:
        doubleClick(at(ColumnKind::Name));
        return true;
    case Qt::Key_Space:
        click(at(ColumnKind::Blocked));
        return true;
    case Qt::Key_Delete:
        doubleClick(at(ColumnKind::Delete));
        return true;
    default:
        return false;
    }
}

} // namespace torvalink::receiver
