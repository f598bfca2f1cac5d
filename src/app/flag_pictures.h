#pragma once

// Small flag pictures of the two languages (login window, settings dialog).

#include <QPixmap>

namespace torvalink::app {

QPixmap polishFlag();
QPixmap englishFlag();

} // namespace torvalink::app
