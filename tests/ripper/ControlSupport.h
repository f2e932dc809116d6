#pragma once
// Driving a control in tests: the libcdio method alone (so a machine's own drives stay out of the way),
// choosing the image's drive, and a rip awaited until its last event.

#include "ripper/CDManager.h"
#include "ripper/cQuillon.h"

#include <QStringList>

namespace ripper_test {

quillon::AccessCandidates ImageOnly();
// Inits the control on the libcdio method and selects the drive of the cue file; false when not listed.
bool UseImage(quillon::cQuillon& control, const QString& cue);
// Rips and waits for Done, Stoped or Error: "Done", "Stoped" or "Error <number> <text>".
QString RipAndWait(quillon::cQuillon& control);

} // namespace ripper_test
