#pragma once

// The core (no Qt) reports failures in English: "<file>: <reason>[: <system
// reason>]". Windows show them in the interface's language through here: a
// table of the core's English phrases with their Polish wording replaces each
// phrase where it stands, so paths, numbers and the parser's own details keep
// their place. A phrase the table does not know stays English, which is still
// readable; whoever adds a message to the core adds its phrase to the table.

#include <QString>
#include <string_view>

namespace torvalink::ui {

// The core's message for the user: unchanged in English, else in Polish.
QString coreMessage(std::string_view message, bool english);

} // namespace torvalink::ui
