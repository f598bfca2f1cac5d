#pragma once

// What the program does between its lock and its message loop: reads the
// installation settings, creates the windows and runs the start-up sequence.

#include "app/main_window.h"
#include "common/data_files.h"

class QString;

namespace torvalink::app {

// Reads installation.xml from the program folder (or the configuration folders
// of `env`); a problem is shown to the user (naming the file, never a value)
// and the result is then empty.
AppContext loadAppContext(const QString& programFolder,
                          const DataFileEnvironment& env = DataFileEnvironment::current());

// The USB programmer: hidapi, or with `simulate` the programmer simulator,
// whose window is shown beside the main window by showProgrammerSimulator().
void chooseProgrammerTransport(AppContext& context, bool simulate);
void showProgrammerSimulator();
// Closes the simulator's window (before the windows are destroyed).
void closeProgrammerSimulator();

// Creates every window and runs the main window's start-up sequence. Returns
// false when the program is to end at once.
bool startProgram(AppContext context);

} // namespace torvalink::app
