#pragma once

// A push button that paints its own face so that the face can take any
// colour: Color at rest, HoverColor under the mouse, ClickColor while pressed.
// The programming and reading buttons turn lime or red this way; they set
// Color and HoverColor together so the status colour stays under the mouse.

#include <QColor>
#include <QPushButton>

class QEnterEvent;

namespace torvalink::ui {

class TColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QColor HoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(QColor ClickColor READ clickColor WRITE setClickColor)
    Q_PROPERTY(bool MultiLine READ multiLine WRITE setMultiLine)

public:
    explicit TColorButton(QWidget* parent = nullptr);
    explicit TColorButton(const QString& text, QWidget* parent = nullptr);

    // Until set, the colours follow the palette: Color the window (base)
    // colour, HoverColor and ClickColor the button face.
    QColor color() const;
    QColor hoverColor() const;
    QColor clickColor() const;
    bool multiLine() const { return m_multiLine; }

    void setColor(const QColor& color);
    void setHoverColor(const QColor& color);
    void setClickColor(const QColor& color);
    void setMultiLine(bool multiLine);

    bool isMouseOver() const { return m_mouseEntered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setColorField(QColor& field, const QColor& value);

    QColor m_color;
    QColor m_hoverColor;
    QColor m_clickColor;
    bool m_mouseEntered = false;
    bool m_multiLine = false;
};

} // namespace torvalink::ui
