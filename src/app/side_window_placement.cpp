#include "app/side_window_placement.h"

#include <algorithm>

namespace torvalink::app {

QPoint placeBeside(const QRect& mainFrame, const QSize& frameSize, const QRect& available) {
    constexpr int kGap = 8;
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

} // namespace torvalink::app
