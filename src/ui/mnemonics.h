#pragma once

// Alt+letter for every button of a window: each button's caption gets one
// mnemonic mark (&), unique within its window, so a keyboard user reaches any
// button without walking the Tab order. The caption reads as before; the mark
// only underlines a letter. Windows call this once their texts are set, and
// again after the language changed them.

#include <QString>

class QWidget;

namespace torvalink::ui {

// Marks the push, tool, check and radio buttons whose window is `window`
// (dialogs of their own are left to themselves). A word's first letter is
// preferred, then any other letter or digit; letters taken by labels, group
// boxes, tabs and menus of the window stay theirs. When the letters run out
// the remaining buttons go without.
void assignMnemonics(QWidget* window);

// Assigns now and again each time the window is shown, so captions changed
// while it was hidden get their letters back.
void keepMnemonics(QWidget* window);

// A caption without its mnemonic mark, as the user reads it ("&&" stays "&&").
QString withoutMnemonic(const QString& text);

// The letter a caption's mark underlines (upper case), or a null QChar.
QChar mnemonicOf(const QString& text);

} // namespace torvalink::ui
