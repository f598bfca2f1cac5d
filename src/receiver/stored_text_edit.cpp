#include "receiver/stored_text_edit.h"

#include "receiver/receiver_protocol.h"

#include <QLineEdit>
#include <algorithm>

namespace torvalink::receiver {

void showAsStored(QLineEdit* edit, std::size_t length) {
    edit->setMaxLength(static_cast<int>(length));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, length](const QString& text) {
        const QString stored = QString::fromStdString(textAsSent(text.toStdString(), length));
        if (stored == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(stored); // comes back here once, already as stored
        edit->setCursorPosition(std::min(cursor, static_cast<int>(stored.size())));
    });
}

} // namespace torvalink::receiver
