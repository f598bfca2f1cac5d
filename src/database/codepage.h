#pragma once

// UTF-8 <-> Windows-1250 (Central European) conversion with our own table.
// The database stores user text in this one code page so that its files read
// the same on every system, whatever the local code page.

#include <string>
#include <string_view>

namespace torvalink {

// Characters the code page lacks become '?', and so does every byte of
// malformed UTF-8 (overlong forms, surrogates, truncated sequences).
std::string utf8ToWindows1250(std::string_view utf8);

// Every byte maps to a character; the five bytes the code page leaves
// undefined map to the C1 controls U+0081.. so that any byte string survives
// the round trip through UTF-8.
std::string windows1250ToUtf8(std::string_view bytes);

} // namespace torvalink
