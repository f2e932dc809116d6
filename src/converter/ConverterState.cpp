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
QString ChosenFormatName;

} // namespace converter
