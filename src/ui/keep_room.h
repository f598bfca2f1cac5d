#pragma once

// A control that comes and goes (a relay's time, a status line) keeps its
// room, so that the controls around it stay where they are.

#include <QSizePolicy>
#include <QWidget>

namespace torvalink::ui {

inline void keepRoomWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace torvalink::ui
