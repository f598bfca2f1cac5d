#include "ui/beep.h"

#include <QApplication>

namespace torvalink::ui {

namespace {
std::function<void(Beep)>& listener() {
    static std::function<void(Beep)> instance;
    return instance;
}
} // namespace

void beep(Beep kind) {
    if (listener()) {
        listener()(kind);
        return;
    }
    // The platform offers one sound for both.
    QApplication::beep();
}

void setBeepListener(std::function<void(Beep)> l) {
    listener() = std::move(l);
}

} // namespace torvalink::ui
