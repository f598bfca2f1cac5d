#pragma once

// One field of a tab-separated output line, safe on a terminal: tab, line
// breaks and backslash are written as \t, \n, \r and \\, every other control
// character visibly as \xHH (C1 controls as \u00HH), and bytes that are not
// UTF-8 as \xHH, so a name can neither break the columns nor drive the
// terminal.

#include <string>
#include <string_view>

namespace torvalink::cli {

std::string tsvField(std::string_view text);

} // namespace torvalink::cli
