#pragma once

// The programming view's button layouts (two-button or four-button transmitter)
// and what its kind choice shows.

#include "programmer/programming_panel.h"

#include <QHash>
#include <QString>

namespace torvalink::programmer {

using LanguageTextMap = QHash<QString, QString>;

// Neither layout chosen: the next choice of either one takes effect.
void resetButtonLayout(ProgrammingPanel& panel);

// Chooses a layout; choosing the one already chosen does nothing. Returns
// true when the layout changed (the caller then forgets a read-back identity).
bool chooseButtonLayout(ProgrammingPanel& panel, ButtonLayout layout, const LanguageTextMap& texts,
                        bool polish);

// Shows and hides the view's fields for the chosen transmitter kind.
void applyKindChoice(ProgrammingPanel& panel, const LanguageTextMap& texts, bool polish);

// The position field shows a value the program put there (read back, handed
// back by the log, auto-increment): 0 or above 999 included, never cut.
void showPosition(ProgrammingPanel& panel, int position);

// Re-labels the entry selectors after the language changed.
void refreshButtonLayoutTexts(ProgrammingPanel& panel, const LanguageTextMap& texts, bool polish);

} // namespace torvalink::programmer
