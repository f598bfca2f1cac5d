#pragma once

// Creates a child widget (or action, menu, timer) that carries its design name
// as objectName, so that the language table and the tests find it by name.

#include <QLatin1String>
#include <QObject>
#include <QWidget>
#include <type_traits>
#include <utility>

namespace torvalink::ui {

template <class W, class... Args> W* named(QObject* parent, const char* name, Args&&... args) {
    W* object = new W(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<QWidget, W>)
        // A child widget; menus keep their popup flags.
        object->setParent(qobject_cast<QWidget*>(parent), object->windowType() == Qt::Popup
                                                              ? object->windowFlags()
                                                              : Qt::WindowFlags());
    else
        static_cast<QObject*>(object)->setParent(parent);
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace torvalink::ui
