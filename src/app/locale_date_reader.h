#pragma once

// Reads grid cells as dates in the user's short date and long time format
// (the form in which programming dates are written), for date-column sorting.

#include "database/sort_and_filter.h"

namespace torvalink::app {

DateReader localeDateReader();

} // namespace torvalink::app
