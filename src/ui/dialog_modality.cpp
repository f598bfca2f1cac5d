#include "ui/dialog_modality.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace torvalink::ui {

DialogModality::DialogModality(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogModality::eventFilter(QObject* watched, QEvent* event) {
    // exec() makes a dialog modal to the application each time. The show
    // event comes before the window is mapped; its window has taken the
    // modality already, so it is changed as well.
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && dialog->parentWidget() &&
            dialog->windowModality() == Qt::ApplicationModal) {
            dialog->setWindowModality(Qt::WindowModal);
            if (QWindow* window = dialog->windowHandle())
                window->setModality(Qt::WindowModal);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace torvalink::ui
