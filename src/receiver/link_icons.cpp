#include "receiver/link_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace torvalink::receiver {

namespace {

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128;
}

QIcon drawn(const std::function<void(QPainter&, const QRect&)>& paint) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRect(0, 0, size, size));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void paintDeleteMark(QPainter& painter, const QRect& box, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = isDark(palette) ? QColor(240, 90, 80) : QColor(200, 30, 30);
    const QRectF r = QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawEllipse(r);
    QPen cross(Qt::white, std::max(1.5, r.width() / 7));
    cross.setCapStyle(Qt::RoundCap);
    painter.setPen(cross);
    const qreal in = r.width() * 0.3;
    painter.drawLine(r.topLeft() + QPointF(in, in), r.bottomRight() - QPointF(in, in));
    painter.drawLine(r.topRight() + QPointF(-in, in), r.bottomLeft() + QPointF(in, -in));
    painter.restore();
}

void paintRemoteMark(QPainter& painter, const QRect& box, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isDark(palette) ? QColor(120, 180, 255) : QColor(20, 90, 180);
    const QRectF r = QRectF(box).adjusted(1, 1, -1, -1);
    // A transmitter with radio waves above it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const QRectF body(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45, r.width() * 0.3,
                      r.height() * 0.55);
    painter.drawRoundedRect(body, 1.5, 1.5);
    QPen wave(ink, std::max(1.2, r.width() / 12));
    wave.setCapStyle(Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(r.center().x(), body.top());
    for (qreal radius : {r.width() * 0.2, r.width() * 0.38}) {
        const QRectF arc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.drawArc(arc, 45 * 16, 90 * 16);
    }
    painter.restore();
}

QIcon connectIcon(const QPalette& palette) {
    const QColor green = isDark(palette) ? QColor(110, 210, 110) : QColor(20, 140, 40);
    return drawn([green](QPainter& p, const QRect& box) {
        // Two plug halves joined.
        const qreal s = box.width();
        p.setPen(QPen(green, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawRoundedRect(QRectF(s * 0.28, s * 0.25, s * 0.44, s * 0.5), s / 10, s / 10);
    });
}

QIcon disconnectIcon(const QPalette& palette) {
    const QColor red = isDark(palette) ? QColor(240, 90, 80) : QColor(190, 30, 30);
    return drawn([red](QPainter& p, const QRect& box) {
        // The plug halves pulled apart.
        const qreal s = box.width();
        p.setPen(QPen(red, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.05, s * 0.5), QPointF(s * 0.3, s * 0.5));
        p.drawLine(QPointF(s * 0.7, s * 0.5), QPointF(s * 0.95, s * 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawRoundedRect(QRectF(s * 0.22, s * 0.28, s * 0.2, s * 0.44), s / 12, s / 12);
        p.drawRoundedRect(QRectF(s * 0.58, s * 0.28, s * 0.2, s * 0.44), s / 12, s / 12);
    });
}

} // namespace torvalink::receiver
