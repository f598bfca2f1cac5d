#pragma once

// The bold, slightly larger heading line at the top of the program's dialogs.

#include "ui/named_widget.h"

#include <QLabel>

namespace torvalink::ui {

inline QLabel* headingLabel(QWidget* parent, const char* name, const QString& text,
                            double scale = 1.2) {
    auto* label = named<QLabel>(parent, name, text);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * scale);
    label->setFont(bold);
    return label;
}

} // namespace torvalink::ui
