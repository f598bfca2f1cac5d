#pragma once

// The management window and its dialogs carry their texts in the code, in
// Polish and English; the English edition switch chooses.

#include <QString>

namespace torvalink::receiver {

inline QString btText(bool anglik, const char* polish, const char* english) {
    return QString::fromUtf8(anglik ? english : polish);
}

} // namespace torvalink::receiver
