#pragma once

// The keyboard reaches what the mouse does in a list of transmitters (online
// and offline alike): F2 renames (a double click on the name), Space blocks or
// frees (a click on the mark), Delete deletes (a double click on the delete
// mark), each on the current row.

#include <QModelIndex>
#include <functional>

class QAbstractItemView;

namespace torvalink::receiver {

class TransmitterListModel;

using CellHandler = std::function<void(const QModelIndex&)>;

// Runs the list's click or double-click handler for `key`; false for a key
// the list leaves to the view.
bool actOnTransmitterListKey(const QAbstractItemView& view, const TransmitterListModel& model,
                             int key, const CellHandler& click, const CellHandler& doubleClick);

} // namespace torvalink::receiver
