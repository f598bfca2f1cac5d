#include "programmer/transmitter_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace torvalink::programmer {

namespace {

constexpr qreal kWidth = 100; // drawing units; the picture is scaled to its height
constexpr qreal kHeight = 180;

void drawButton(QPainter& p, QPointF centre, qreal radius, QChar letter) {
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    face.setColorAt(1, QColor(0xA8, 0xAC, 0xB2));
    p.setPen(QPen(QColor(0x40, 0x44, 0x4A), 1.2));
    p.setBrush(face);
    p.drawEllipse(centre, radius, radius);
    QFont font = p.font();
    font.setPixelSize(int(radius * 1.1));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x24, 0x2A));
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
               Qt::AlignCenter, QString(letter));
}

} // namespace

QPixmap transmitterPicture(ButtonLayout layout, int height, qreal devicePixelRatio) {
    const qreal scale = height / kHeight;
    QPixmap pixmap(
        QSize(int(kWidth * scale * devicePixelRatio + 0.5), int(height * devicePixelRatio + 0.5)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Body with a key ring hole at the top.
    QPainterPath body;
    body.addRoundedRect(QRectF(8, 14, kWidth - 16, kHeight - 20), 30, 30);
    QPainterPath hole;
    hole.addEllipse(QPointF(kWidth / 2, 28), 6, 6);
    QLinearGradient shell(0, 0, kWidth, 0);
    shell.setColorAt(0, QColor(0x3A, 0x3F, 0x47));
    shell.setColorAt(0.5, QColor(0x55, 0x5C, 0x66));
    shell.setColorAt(1, QColor(0x30, 0x34, 0x3B));
    p.setPen(QPen(QColor(0x1C, 0x1F, 0x24), 2));
    p.setBrush(shell);
    p.drawPath(body.subtracted(hole));
    // The small red lamp that lights while sending.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x30, 0x30));
    p.drawEllipse(QPointF(kWidth / 2, 50), 3.5, 3.5);

    if (layout == ButtonLayout::TwoButton) {
        drawButton(p, QPointF(kWidth / 2, 88), 17, QLatin1Char('A'));
        drawButton(p, QPointF(kWidth / 2, 134), 17, QLatin1Char('B'));
    } else {
        drawButton(p, QPointF(31, 88), 15, QLatin1Char('A'));
        drawButton(p, QPointF(69, 88), 15, QLatin1Char('B'));
        drawButton(p, QPointF(31, 132), 15, QLatin1Char('C'));
        drawButton(p, QPointF(69, 132), 15, QLatin1Char('D'));
    }
    return pixmap;
}

} // namespace torvalink::programmer
