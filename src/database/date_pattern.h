#pragma once

// Reading dates written in a numeric date-time pattern (the short date and
// long time formats of the user's locale) without the platform's general date
// parser: the log sorts ten thousand dates per keystroke.

#include "database/sort_and_filter.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvalink {

// Reads text in `pattern`, written in the letters of Qt's date formats: d dd M
// MM yy yyyy h hh H HH m mm s ss AP ap A a; any other character stands for
// itself. Nullopt when the pattern holds something else (names of months or
// days, quoted text, fractions of a second). A two-digit year is of the 2000s.
// A text that matches `datePattern` alone reads as that day at midnight (a
// time of 00:00:00 is left out when written). Impossible dates read as none.
std::optional<DateReader> numericDateReader(std::string_view pattern, std::string_view datePattern,
                                            std::string amText = "AM", std::string pmText = "PM");

} // namespace torvalink
