#pragma once

// Qt's own texts (Yes/No buttons, file dialogs, context menus) follow the
// interface language: another language than English loads Qt's catalogue of
// it, English removes it. A missing catalogue leaves Qt's English texts.
// Dates, times and calendars follow it too, whatever the system's locale: the
// default QLocale becomes the interface's.

#include "ui/language.h"

#include <QLocale>

namespace torvalink::ui {

// The locale of the interface: Polish (Poland), or English with day-first
// dates and a 24-hour clock (United Kingdom); other languages name theirs.
QLocale interfaceLocale(Language language);

// Returns whether Qt's texts are now in the requested language.
bool useQtTranslations(Language language);

} // namespace torvalink::ui
