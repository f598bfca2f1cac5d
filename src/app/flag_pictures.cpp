#include "app/flag_pictures.h"

#include <QPainter>

namespace torvalink::app {

QPixmap polishFlag() {
    QPixmap flag(36, 24);
    QPainter p(&flag);
    p.fillRect(0, 0, 36, 12, Qt::white);
    p.fillRect(0, 12, 36, 12, QColor(0xdc, 0x14, 0x3c));
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 35, 23);
    return flag;
}

QPixmap englishFlag() {
    QPixmap flag(36, 24);
    flag.fill(QColor(0x01, 0x21, 0x69));
    QPainter p(&flag);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 6));
    p.drawLine(0, 0, 36, 24);
    p.drawLine(36, 0, 0, 24);
    p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 2));
    p.drawLine(0, 0, 36, 24);
    p.drawLine(36, 0, 0, 24);
    p.fillRect(14, 0, 8, 24, Qt::white);
    p.fillRect(0, 8, 36, 8, Qt::white);
    p.fillRect(16, 0, 4, 24, QColor(0xc8, 0x10, 0x2e));
    p.fillRect(0, 10, 36, 4, QColor(0xc8, 0x10, 0x2e));
    return flag;
}

} // namespace torvalink::app
