#pragma once

// Every window fits the screen it opens on: a laptop of 1366 x 768 at 150 %
// leaves about 910 x 480 logical pixels. A window that would reach past the
// free area (task bars excluded) is made smaller and moved onto it; what its
// content then lacks in room it scrolls.

#include <QRect>
#include <QSize>

class QWidget;

namespace torvalink::ui {

// The frame (title bar, borders) a window is assumed to have before it is
// shown and the real one can be measured.
inline constexpr QSize kAssumedFrame{16, 48};

// A window's frame moved, and shrunk to no less than `minimum` (frame
// included), so that it lies inside `available`. Where even the minimum is
// larger, the top-left corner, and with it the title bar, stays on the area.
QRect frameOnScreen(const QRect& frame, const QRect& available, QSize minimum = {});

// Fits a top-level window to the free area of its screen: smaller where it is
// larger, moved where it reaches past an edge. A maximised window is left to
// the window manager.
void fitToScreen(QWidget& window);

// From now on every top-level window is fitted as it is shown.
void keepWindowsOnScreen();

} // namespace torvalink::ui
