#pragma once

// Dates of programming as the database entries hold them: the short date and
// long time format of the interface's locale (interfaceLocale), without a
// time zone. The reader (for date-column sorting) reads that format first, then
// the other language's and the system's, so the log sorts what was written.

#include "database/sort_and_filter.h"

#include <QDateTime>
#include <QString>

namespace torvalink::ui {

// The text a new transmitter entry stores as its date.
QString localeDateText(const QDateTime& moment);

DateReader localeDateReader();

} // namespace torvalink::ui
