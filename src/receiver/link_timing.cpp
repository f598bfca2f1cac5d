#include "receiver/link_timing.h"

#include <atomic>

namespace torvalink::receiver {

namespace {
std::atomic<double> g_scale{1.0};
}

std::chrono::microseconds linkInterval(std::chrono::microseconds nominal) {
    const double scaled = static_cast<double>(nominal.count()) * g_scale.load();
    return std::chrono::microseconds(static_cast<std::chrono::microseconds::rep>(scaled));
}

void setLinkTimeScale(double scale) {
    g_scale.store(scale > 0 ? scale : 1.0);
}

double linkTimeScale() {
    return g_scale.load();
}

} // namespace torvalink::receiver
