#pragma once

// The core (no Qt) reports failures in English: "<file>: <reason>[: <system
// reason>]". Windows show them in the interface's language through here: a
// list of the core's English phrases, worded for the language by its catalogue,
// replaces each phrase where it stands, so paths, numbers and the parser's own
// details keep their place. A phrase the catalogue does not know stays English,
// which is still readable; whoever adds a message to the core adds its phrase
// to the list and its wording to the catalogues.

#include "ui/language.h"

#include <QString>
#include <string_view>

namespace torvalink::ui {

// The core's message for the user in `language`.
QString coreMessage(std::string_view message, Language language);

} // namespace torvalink::ui
