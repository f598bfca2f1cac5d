#pragma once

// Waiting on the user-interface thread: events keep flowing (timers, device
// reports, repaints) while a handler waits for a reply flag or a pause ends.

#include <functional>

namespace torvalink::ui {

// Processes events until done() is true or timeoutMs elapses; returns done().
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs);

// Processes events for the given time.
void processEventsFor(int ms);

// Every device time-out goes through here so tests may run them faster.
// The factor is 1.0 in the program.
int scaledInterval(int ms);
void setIntervalScale(double factor);

} // namespace torvalink::ui
