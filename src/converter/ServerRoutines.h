#pragma once
// The sixteen conversion-server routines of the converter window, one per output format the server
// writes: each differs only in its row of the table below (status tag, extension, server operation, the
// back-conversion's file suffix, whether mirror folders apply). GUI thread only.

#include "converter/FormatChooser.h"
#include "converter/OutputFolders.h"

#include <QString>

namespace audioconvert {
class NCTAudioConvert3;
}

namespace converter {

struct ServerRoutine {
    OutputFormat format;
    const char* tag;        // "MP3": the status lines "Start ConvertToMP3" and "Stop ConvertToMP3"
    const char* extension;  // ".mp3"
    const char* backSuffix; // "_MP3_BACK"; null: no back-conversion
    bool mirror;            // the mirror-folder mode applies
    void (audioconvert::NCTAudioConvert3::*convert)(const QString& source, const QString& destination);
};

// The routine of a format; null for the formats the server does not write (AAC, M4A, MP4, APE, none).
const ServerRoutine* RoutineOf(OutputFormat format);

// Where one item's conversion writes.
struct RoutineOutput {
    QString output;   // full path of the converted file
    QString backFile; // the back-conversion's file name, without a folder; empty when the routine has none
};

// The output of `routine` for the item `fileName` with the base name `fileString`, in OutputFolder or, for
// the routines that take them, in its mirror folder (made by GetFolders from MirrorSourceFile when set,
// which is then cleared). A base name ending in "." keeps its dot except for MP3. The output is claimed
// for the entry (OutputFilePath).
RoutineOutput RoutineOutputOf(const ServerRoutine& routine, const QString& fileName, const QString& fileString,
                              const OutputClaim& claim = {});
// The output of `routine` in `folder` itself (no mirror folder).
QString RoutineOutputIn(const ServerRoutine& routine, const QString& folder, const QString& fileName,
                        const QString& fileString, const OutputClaim& claim = {});

// The output in the mirror folder of the entry: of MirrorSourceFile when set (then cleared), else of
// `fileName`. Makes the folder (GetFolders).
QString MirrorOutputPath(const QString& fileName, const QString& fileString, const QString& extension,
                         const OutputClaim& claim = {});

} // namespace converter
