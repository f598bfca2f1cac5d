#include "app/side_window_placement.h"

#include <algorithm>

namespace torvalink::app {

namespace {
constexpr int kGap = 8;
}

QPoint placeBeside(const QRect& mainFrame, const QSize& frameSize, const QRect& available) {
    int x = mainFrame.right() + 1 + kGap;
    if (x + frameSize.width() > available.right() + 1) {
        const int left = mainFrame.left() - kGap - frameSize.width();
        x = left >= available.left() ? left : available.right() + 1 - frameSize.width();
    }
    // Larger than the screen: the top-left corner (and the title bar) stays visible.
    x = std::max(available.left(), std::min(x, available.right() + 1 - frameSize.width()));
    const int y = std::max(available.top(),
                           std::min(mainFrame.top(), available.bottom() + 1 - frameSize.height()));
    return {x, y};
}

SideBySide placeSideBySide(const QRect& mainFrame, const QSize& frameSize, const QRect& available) {
    SideBySide place{mainFrame.topLeft(), placeBeside(mainFrame, frameSize, available), false};
    if (!QRect(place.helper, frameSize).intersects(mainFrame))
        return place;
    if (mainFrame.width() + kGap + frameSize.width() > available.width()) {
        place.overlaps = true;
        return place;
    }
    // The helper goes right of the main window, which moves left as far as needed.
    QRect moved = mainFrame;
    moved.moveLeft(std::max(available.left(),
                            available.right() + 1 - frameSize.width() - kGap - mainFrame.width()));
    place.main = moved.topLeft();
    place.helper = placeBeside(moved, frameSize, available);
    return place;
}

} // namespace torvalink::app
