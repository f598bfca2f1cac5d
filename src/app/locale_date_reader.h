#pragma once

// Reads grid cells as dates in the user's short date and long time format
// (the form in which programming dates are written), for date-column sorting.

#include "database/sort_and_filter.h"

#include <QDateTime>
#include <QString>

namespace torvalink::app {

DateReader localeDateReader();

// A moment as the program writes it into the database (the user's short date
// and long time format), the form localeDateReader reads back.
QString localeDateText(const QDateTime& moment);

} // namespace torvalink::app
