#pragma once

// The list of a transmitter table (the receiver's online, the offline
// configuration's): one Tab stop, fixed row heights, the marks drawn by
// TransmitterListDelegate. The keyboard reaches what the mouse does, on the
// current row: F2 renames (a double click on the name), Space blocks or frees
// (a click on the mark), Delete deletes (a double click on the delete mark).
// A name is edited in place through the model (TransmitterListModel::nameEdited);
// Enter, Esc and leaving the field all keep the text as typed.

#include <QTableView>

class QLineEdit;

namespace torvalink::receiver {

class TransmitterListModel;

class TransmitterTableView : public QTableView {
    Q_OBJECT

public:
    // `editorName` is the object name of the name field while it is open.
    TransmitterTableView(TransmitterListModel* model, const char* name, const char* editorName,
                         QWidget* parent = nullptr);

    // The name field while a name is being edited, else null.
    QLineEdit* nameEditor() const;
    // Ends an edit in progress, keeping the text (before the table changes under it).
    void commitNameEdit();

signals:
    void blockToggled(int row);
    void deleteRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cellClicked(const QModelIndex& index);
    void cellDoubleClicked(const QModelIndex& index);

    TransmitterListModel* m_model;
};

} // namespace torvalink::receiver
