#pragma once

// The language file lng.xml beside the program: one entry per text,
//   <t nazwa="KEY"><pl>Polish</pl><en>English</en></t>
// under a root element whose name does not matter. Reading it yields the texts
// of one language; putting them into windows is the GUI's business.

#include "common/result.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvalink {

inline constexpr std::string_view kLanguageFileName = "lng.xml";

// Every key the program knows; entries with other keys are ignored.
extern const std::array<std::string_view, 121> kLanguageKeys;

// Exact, case-sensitive comparison.
bool isLanguageKey(std::string_view key);

// (key, text) in document order. A key may occur more than once; applying the
// pairs in order lets the later entry win, as the file format wants.
using LanguageTexts = std::vector<std::pair<std::string, std::string>>;

// Texts of `language` ("pl", "en") for the known keys. An entry without an
// element for the language gives an empty text. A document that is not
// well-formed is an error naming `sourceName`, the line and the reason.
Result<LanguageTexts> readLanguageTexts(std::string_view xmlBytes, std::string_view language,
                                        const std::string& sourceName);

// Gives every entry of `texts` without a text the text `fallback` has for its
// key (the last one, as applying would).
void fillMissingTexts(LanguageTexts& texts, const LanguageTexts& fallback);

// The same for a file; a missing or unreadable file is an error naming it.
Result<LanguageTexts> readLanguageTexts(const std::filesystem::path& path,
                                        std::string_view language);

} // namespace torvalink
