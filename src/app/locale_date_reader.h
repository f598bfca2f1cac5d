#pragma once

// The dates of programming moved to ui/; kept here for the programming view
// until it includes them from there.

#include "ui/locale_date_reader.h"

namespace torvalink::app {

using ui::localeDateReader;
using ui::localeDateText;

} // namespace torvalink::app
