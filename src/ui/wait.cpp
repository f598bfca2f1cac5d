#include "ui/wait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace torvalink::ui {

namespace {
double g_scale = 1.0;
}

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(std::max(0, timeoutMs));
    QEventLoop loop;
    // A short tick re-checks the flag even when no event arrives.
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    if (done())
        return true;
    tick.start();
    loop.exec();
    return done();
}

void processEventsFor(int ms) {
    processEventsUntil([] { return false; }, ms);
}

int scaledInterval(int ms) {
    return std::max(1, static_cast<int>(std::lround(ms * g_scale)));
}

void setIntervalScale(double factor) {
    g_scale = factor;
}

} // namespace torvalink::ui
