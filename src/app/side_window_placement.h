#pragma once

// Where a helper window (a simulator's control window) goes: beside the main
// window, right of it if there is room, else left, else over its edge, and
// always wholly on the screen's free area, title bar included.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace torvalink::app {

// Top-left corner of the helper's frame of `frameSize`, next to `mainFrame`,
// inside `available` (the screen without task bars).
QPoint placeBeside(const QRect& mainFrame, const QSize& frameSize, const QRect& available);

} // namespace torvalink::app
