#pragma once

// Reading the dates of programming the database entries hold (ui/entry_date.h,
// in the interface's locale, interfaceLocale). The reader (for date-column
// sorting) reads that format first, then the other language's and the
// system's, so the log sorts what was written.

#include "database/sort_and_filter.h"

#include <QDateTime>
#include <QString>

namespace torvalink::ui {

DateReader localeDateReader();

} // namespace torvalink::ui
