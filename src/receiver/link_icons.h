#pragma once

// The small pictures of the management window, drawn rather than shipped so
// that they follow the palette (light and dark themes): the delete mark, the
// remote-transmitter mark and the connect/disconnect symbols.

#include <QIcon>
#include <QPalette>
#include <QRect>

class QPainter;

namespace torvalink::receiver {

void paintDeleteMark(QPainter& painter, const QRect& box, const QPalette& palette);
void paintRemoteMark(QPainter& painter, const QRect& box, const QPalette& palette);

QIcon connectIcon(const QPalette& palette);
QIcon disconnectIcon(const QPalette& palette);

} // namespace torvalink::receiver
