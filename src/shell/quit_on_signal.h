#pragma once
// Ends the event loop when the system asks the program to stop (SIGTERM at logout or shutdown,
// SIGHUP when its terminal goes away, SIGINT from Ctrl+C), so the program's exit, which saves the
// settings and the last input, still runs.

class QCoreApplication;

namespace twf {

// Returns false when the signals cannot be caught; the program then runs without this.
bool QuitOnTerminationSignals(QCoreApplication& app);

}  // namespace twf
