#pragma once

// Where each text of the language file goes: one table of key -> (window,
// control). Windows that do not exist yet, or controls a window lacks, are
// skipped, so the table can list every target the program will have.

#include <QHash>
#include <QList>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace torvalink::app {

struct LanguageTarget {
    const char* key;
    const char* window;  // objectName of the top-level window
    const char* control; // objectName of the control; nullptr = the window's caption
};

const std::vector<LanguageTarget>& languageTargets();

// Puts a text into whatever kind of control carries it (label, button,
// group box, menu, action, tab page, window caption).
void setControlText(QObject* control, const QString& text);

// Applies the texts (key, text in document order) to the windows; returns the
// texts by key for the messages and lists that use them later.
QHash<QString, QString>
applyLanguageTexts(const std::vector<std::pair<std::string, std::string>>& texts,
                   const QList<QWidget*>& windows);

} // namespace torvalink::app
