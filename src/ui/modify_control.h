#pragma once

// Enables or disables a control and, one by one, every control inside it, so
// that a later change to the outer one alone does not revive the inner ones.

#include <QWidget>

namespace torvalink::ui {

inline void ModifyControl(QWidget* control, bool value) {
    control->setEnabled(value);
    for (QWidget* child : control->findChildren<QWidget*>())
        child->setEnabled(value);
}

} // namespace torvalink::ui
