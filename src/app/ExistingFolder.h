#pragma once
// Where a folder chooser opens when the folder it shows may be gone. Any thread.

#include <QString>

namespace app {

// `wanted` when it exists, else its nearest existing parent folder below the root, else the home folder.
QString ExistingFolder(const QString& wanted);

} // namespace app
