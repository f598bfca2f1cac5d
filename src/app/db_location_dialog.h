#pragma once

// The database-location dialog. No command opens it; it exists so that the
// language file can set its texts like those of the other windows.

#include <QDialog>

namespace torvalink::app {

class Tfrm_dbloc : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_dbloc(QWidget* parent = nullptr);
};

} // namespace torvalink::app
