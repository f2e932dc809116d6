#pragma once
// What the program does at start about runs that ended without cleaning up (a crash, a kill): each song
// whose tag write was cut off is put back from its saved copy, then the working files of those runs go;
// what cannot be checked is kept and named.
// GUI thread, before the first window opens.

#include <QString>

namespace app {

// Sweeps the runs that no running instance holds. Returns what the user is to be told (the songs put
// back, and those that could not be, with where their copies are kept; the files that could not be checked,
// with where they lie, and what they seem to name); empty when there is nothing to say.
QString RecoverAbandonedRuns();

} // namespace app
