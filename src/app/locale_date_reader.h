#pragma once

// Dates of programming as the database entries hold them: the user's short
// date and long time format, without a time zone. The writer and the reader
// (for date-column sorting) share the format, so the log sorts what was written.

#include "database/sort_and_filter.h"

#include <QDateTime>
#include <QString>

namespace torvalink::app {

// The text a new transmitter entry stores as its date.
QString localeDateText(const QDateTime& moment);

DateReader localeDateReader();

} // namespace torvalink::app
