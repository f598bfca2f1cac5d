#pragma once

// A table is one stop in the Tab order: Tab and Shift+Tab go on to the next
// control instead of walking cell by cell (the arrows walk the cells). Arriving
// by Tab, the current row is in view and marked as the choice, so a keyboard
// user sees where the arrows, Enter and Space will act.

class QAbstractItemView;

namespace torvalink::ui {

void makeTableOneTabStop(QAbstractItemView* table);

} // namespace torvalink::ui
