#pragma once

// Qt's own texts (Yes/No buttons, file dialogs, context menus) follow the
// interface language: Polish loads Qt's Polish catalogue, English removes it.
// A missing catalogue leaves Qt's English texts.

namespace torvalink::ui {

// Returns whether Qt's texts are now in the requested language.
bool useQtTranslations(bool english);

} // namespace torvalink::ui
