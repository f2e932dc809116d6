/*
 * Defines the values that the converter window, its run and other windows share; all begin empty
 * or 0, so no mode is on and no run is under way.
 */
#include "converter/ConverterState.h"

namespace converter {

int SameFolderAsSource = 0;
int MirrorFolders = 0;
QString CurrentOutputFolder;
int ConvertingCD = 0;
int ConverterHidden = 0;
int AbortConversion = 0;
double ProgressBarScale = 0;
QString CurrentOutputFile;
QString ConvertSourceFile;
QString ConvertTargetFile;
QString MirrorSourceFile;
int ConversionFailed = 0;
int RestartItem = 0;
QString TempWavFile;
QString DecodedItemName;
QString QueueItemFile;
int DecodeWaiting = 0;
int DecodeAbortRequested = 0;
QString FilterTargetFile;

} // namespace converter
