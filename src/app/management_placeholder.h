#pragma once

// Stands in for the receiver management window until that window is part of
// the program: a small window that says so, instead of a button that does nothing.

namespace torvalink::app {

class Tfrm_main;

// Shows the window (not modal), creating it on first use as a child of `main`.
void showManagementPlaceholder(Tfrm_main& main);

} // namespace torvalink::app
