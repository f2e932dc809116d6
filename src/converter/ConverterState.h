#pragma once
// Program-wide values of the converter window that other windows and the run read or set. The output
// folder itself (OutputFolder, ChosenOutputFolder) and the folder dialog's mode belong to the player
// (player/PlayerState.h). GUI thread only.

#include <QString>

namespace converter {

// Output folder modes, 1 on; at most one of the two is on.
extern int SameFolderAsSource;
extern int MirrorFolders;
// The mirror folder of the entry being converted, set by GetFolders.
extern QString CurrentOutputFolder;
// 1 while the queue holds ripped CD tracks; both folder modes are then ignored.
extern int ConvertingCD;
// -1 while the converter window is hidden during a run.
extern int ConverterHidden;
// Run values: 1 asks a running queue to stop; twips per percent of the progress bars.
extern int AbortConversion;
extern double ProgressBarScale;
// The item being converted: its output, the file whose tags are carried and the file that receives them;
// the decoded entry's own path, for its mirror folder.
extern QString CurrentOutputFile;
extern QString ConvertSourceFile;
extern QString ConvertTargetFile;
extern QString MirrorSourceFile;
// The name of the output format chosen last ("MP3", "WAV (PCM)", ...).
extern QString ChosenFormatName;

} // namespace converter
