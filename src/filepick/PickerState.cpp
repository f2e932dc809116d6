/*
 * Defines the pickers' shared variables; PickedFiles starts with one empty slot: nothing picked.
 */
#include "filepick/PickerState.h"

namespace filepick {

QStringList PickedFiles{QString()};
qint32 PickedFileLast = 0;
int AddSongsMode = 0;
bool PickForPlayer = false;
int IgnoreSmallFiles = 0;
QString LastPickerFolder;

} // namespace filepick
