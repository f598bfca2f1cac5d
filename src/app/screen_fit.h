#pragma once

// Window sizes that fit the screen they are on.

#include "ui/window_fit.h"

#include <QRect>
#include <QSize>

namespace torvalink::app {

using ui::kAssumedFrame;

// `design` reduced where the available area of the screen (without task
// bars), less the window's frame, is smaller: a larger minimum would push
// part of the window off the screen, out of reach.
inline QSize minimumSizeOnScreen(QSize design, const QRect& available, QSize frame) {
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    return design.boundedTo(room);
}

} // namespace torvalink::app
