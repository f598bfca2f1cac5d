#include "ui/color_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace torvalink::ui {

TColorButton::TColorButton(QWidget* parent) : QPushButton(parent) {}

TColorButton::TColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QColor TColorButton::color() const {
    return m_color.isValid() ? m_color : palette().color(QPalette::Base);
}

QColor TColorButton::hoverColor() const {
    return m_hoverColor.isValid() ? m_hoverColor : palette().color(QPalette::Button);
}

QColor TColorButton::clickColor() const {
    return m_clickColor.isValid() ? m_clickColor : palette().color(QPalette::Button);
}

void TColorButton::setColorField(QColor& field, const QColor& value) {
    if (field == value)
        return;
    field = value;
    update();
}

void TColorButton::setColor(const QColor& color) {
    setColorField(m_color, color);
}

void TColorButton::setHoverColor(const QColor& color) {
    setColorField(m_hoverColor, color);
}

void TColorButton::setClickColor(const QColor& color) {
    setColorField(m_clickColor, color);
}

void TColorButton::setMultiLine(bool multiLine) {
    if (m_multiLine == multiLine)
        return;
    m_multiLine = multiLine;
    update();
}

void TColorButton::enterEvent(QEnterEvent* event) {
    m_mouseEntered = true;
    update();
    QPushButton::enterEvent(event);
}

void TColorButton::leaveEvent(QEvent* event) {
    m_mouseEntered = false;
    update();
    QPushButton::leaveEvent(event);
}

void TColorButton::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QPushButton::changeEvent(event);
}

void TColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Two quick clicks are two clicks: the second one presses the button like
    // the first, unless the platform has already delivered its press.
    if (isDown()) {
        event->accept();
        return;
    }
    mousePressEvent(event);
}

void TColorButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool defaultLook = focused || isDefault();

    // Dark outline of the focused or default button.
    QRect frame = rect();
    if (defaultLook) {
        painter.setPen(pal.color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        frame.adjust(1, 1, -1, -1);
    }

    QRect face;
    if (pressed) {
        // Flat sunken frame; the face moves one pixel right and down.
        painter.setPen(pal.color(QPalette::Dark));
        painter.setBrush(pal.color(QPalette::Button));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        face = frame.adjusted(1, 1, -1, -1).translated(1, 1);
        painter.fillRect(face, clickColor());
    } else {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = frame;
        option.state &= ~(QStyle::State_HasFocus | QStyle::State_Sunken | QStyle::State_On |
                          QStyle::State_MouseOver);
        option.features &=
            ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
        const int border =
            std::max(2, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this));
        face = frame.adjusted(border, border, -border, -border);
        painter.fillRect(face, m_mouseEntered ? hoverColor() : color());
    }

    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic |
                      (m_multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(pal.color(QPalette::ButtonText));
        painter.drawText(face, flags, text());
    } else {
        // Engraved caption of a disabled button.
        painter.setPen(pal.color(QPalette::Light));
        painter.drawText(face.translated(1, 1), flags, text());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawText(face, flags, text());
    }

    if (focused) {
        QPen dotted(pal.color(QPalette::WindowText));
        dotted.setDashPattern({1.0, 1.0});
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

} // namespace torvalink::ui
