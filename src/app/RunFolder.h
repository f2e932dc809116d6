#pragma once
// The working folder of one run of the program, and the start-up sweep of the folders that runs left
// behind when they ended without cleaning up (a crash, a kill). Each run works in Temp/Runs/<id>, held by
// the lock file Temp/Runs/<id>.lock for as long as the process lives; a folder whose lock no running
// instance holds (stale by its process id) is a leftover. Both sit in a sub-folder of Temp, so that
// clearing Temp's own files (the CD work folder) never touches them. Any thread.

#include <QString>

#include <functional>

namespace app {

// This run's own working folder, made with its lock on first use and removed when the process ends
// normally. Files that only this run uses (decoded sounds, scratch pictures, saved copies of songs being
// rewritten) go here, so that a crash leaves nothing that the next start cannot find. Temp itself when the
// folder cannot be made.
QString RunFolder();

// Leaves this run's folder in place when the process ends, for the next start's sweep to salvage as the
// folder of a run that crashed: something in it that must outlive the run could not be moved out.
void LeaveRunFolderAtExit();

// A folder under Temp/Runs that no run holds, for a file that must outlive this run: the next start's
// sweep hands it to salvage like the folder of a run that crashed.
QString NextStartFolder();

// Moves file into NextStartFolder() under a name of its own there and returns where it now lies; where it
// cannot be moved (or already lies there), its own path.
QString KeepForNextStart(const QString& file);

// Takes each working folder under Temp/Runs that no running instance holds, newest first, hands it to
// salvage (which may put back what a cut-off write left; it answers whether the folder may go) and removes
// it, and removes stale locks without a folder. Returns the number of folders removed.
int SweepAbandonedRuns(const std::function<bool(const QString& folder)>& salvage);

} // namespace app
