#pragma once

// Where a helper window (a simulator's control window) goes: beside the main
// window, right of it if there is room, else left, else over its edge, and
// always wholly on the screen's free area, title bar included. It never covers
// the main window where the screen has room for both.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace torvalink::app {

// Top-left corner of the helper's frame of `frameSize`, next to `mainFrame`,
// inside `available` (the screen without task bars).
QPoint placeBeside(const QRect& mainFrame, const QSize& frameSize, const QRect& available);

struct SideBySide {
    QPoint main;           // the main window's frame's top-left corner, moved sideways if need be
    QPoint helper;         // the helper's
    bool overlaps = false; // no room for both: the helper covers part of the main window
};

// Beside the main window as placeBeside() places it; where that would cover the
// main window but the screen is wide enough for both, the main window moves
// sideways just enough to make room.
SideBySide placeSideBySide(const QRect& mainFrame, const QSize& frameSize, const QRect& available);

} // namespace torvalink::app
