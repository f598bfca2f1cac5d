#include "ui/window_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace torvalink::ui {

namespace {

int placeAlong(int start, int length, int areaStart, int areaLength) {
    // Past the far edge: back to it; larger than the area: at its start.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

class ShowFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Menus, lists of combo boxes and tool tips place themselves.
            const Qt::WindowType type = widget->windowType();
            if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
                fitToScreen(*widget);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QRect frameOnScreen(const QRect& frame, const QRect& available, QSize minimum) {
    const QSize size = frame.size().boundedTo(available.size()).expandedTo(minimum);
    return {placeAlong(frame.x(), size.width(), available.x(), available.width()),
            placeAlong(frame.y(), size.height(), available.y(), available.height()), size.width(),
            size.height()};
}

void fitToScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet: assume a usual one.
    const QSize known = window.frameGeometry().size() - window.geometry().size();
    const QSize decoration = known.expandedTo(kAssumedFrame);
    const QRect frame(window.pos(), window.size() + decoration);
    const QRect fitted =
        frameOnScreen(frame, screen->availableGeometry(), window.minimumSize() + decoration);
    if (fitted.size() != frame.size())
        window.resize(fitted.size() - decoration);
    if (fitted.topLeft() != frame.topLeft())
        window.move(fitted.topLeft());
}

void keepWindowsOnScreen() {
    static ShowFilter* filter = nullptr;
    if (filter)
        return;
    filter = new ShowFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace torvalink::ui
