#pragma once

// The database-location dialog. No command opens it; it exists so that the
// language file can set its texts like those of the other windows.

#include <QDialog>

namespace torvalink::app {

class DatabaseLocationDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseLocationDialog(QWidget* parent = nullptr);
};

} // namespace torvalink::app
