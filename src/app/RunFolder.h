#pragma once
// The working folder of one run of the program, and the start-up sweep of the folders that runs left
// behind when they ended without cleaning up (a crash, a kill). Each run works in Temp/Runs/<id>, held by
// the lock file Temp/Runs/<id>.lock for as long as the process lives; a folder whose lock no running
// instance holds (stale by its process id) is a leftover. Both sit in a sub-folder of Temp, so that
// clearing Temp's own files (the CD work folder) never touches them. Any thread.

#include <QByteArray>
#include <QString>

#include <functional>

namespace app {

// This run's own working folder, made with its lock on first use and removed when the process ends
// normally. Files that only this run uses (decoded sounds, scratch pictures, saved copies of songs being
// rewritten) go here, so that a crash leaves nothing that the next start cannot find. Temp itself when the
// folder cannot be made.
QString RunFolder();

// A folder under Temp/Runs that no run holds, for a file that must outlive this run: the next start's
// sweep hands it to salvage like the folder of a run that crashed.
QString NextStartFolder();

// The key that seals what a run leaves for the next start (a saved copy of a song, the name of a
// temporary): made once per program folder, synced, and readable by its user alone. A file that no run of
// this program folder sealed, or that changed since, matches no seal and is never acted on. Empty when the
// key can be neither read nor made.
QByteArray RunSealKey();
// True when two seals are the same, compared in a time that does not tell where they differ.
bool SameSeal(const QByteArray& a, const QByteArray& b);

// Takes each working folder under Temp/Runs that no running instance holds, newest first, hands it to
// salvage (which may put back what a cut-off write left; it answers whether the folder may go) and removes
// it, and removes stale locks without a folder. Returns the number of folders removed.
int SweepAbandonedRuns(const std::function<bool(const QString& folder)>& salvage);

} // namespace app
