#pragma once
// Program-wide values of the converter window that other windows and the run read or set. The output
// folder itself (OutputFolder, ChosenOutputFolder) and the folder dialog's mode belong to the player
// (player/state/PlayerState.h). GUI thread only.

#include "app/SharedState.h"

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
// The run: -1 once an entry failed (the run then ends through CompleteError); 1 asks the waits to start
// the current entry again; the intermediate WAV of an entry decoded first, and its display name; the
// file taken up last; 1 while the run waits for a decode, and a stop asked during that wait.
extern int ConversionFailed;
extern int RestartItem;
extern QString TempWavFile;
extern QString DecodedItemName;
extern QString QueueItemFile;
extern int DecodeWaiting;
extern int DecodeAbortRequested;
using app::ChosenFormatName;
// The ripped track's WAV that the filter window filters in place.
extern QString FilterTargetFile;

} // namespace converter
