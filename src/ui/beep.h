#pragma once

// The program's beeps: a plain one for success, an error one for failure. Tests
// install a listener to hear which beep sounded.

#include <functional>

namespace torvalink::ui {

enum class Beep { Plain, Error };

void beep(Beep kind);

// Replaces the sound; an empty listener restores it.
void setBeepListener(std::function<void(Beep)> listener);

} // namespace torvalink::ui
