#pragma once
// What the program does at start about runs that ended without cleaning up (a crash, a kill): each song
// whose tag write was cut off is put back from its saved copy, then the working files of those runs go.
// GUI thread, before the first window opens.

#include <QString>

namespace app {

// Sweeps the runs that no running instance holds. Returns what the user is to be told (the songs put
// back, and those that could not be, with where their copies are kept); empty when there is nothing to say.
QString RecoverAbandonedRuns();

} // namespace app
