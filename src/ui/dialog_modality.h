#pragma once

// Dialogs block their own window and the windows it belongs to, not the whole
// application: every window of the program descends from the main window and
// is blocked as before, while a window outside it (the programmer simulator's)
// stays usable while a dialog is open. A dialog without a parent stays modal
// to the whole application.

#include <QObject>

namespace torvalink::ui {

class DialogModality : public QObject {
    Q_OBJECT

public:
    // Watches the application's dialogs for as long as it lives.
    explicit DialogModality(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace torvalink::ui
