// The converter window's sixteen conversion-server routines: one table row each (ServerRoutines).
#include "converter/ConverterState.h"
#include "converter/RunEntries.h"
#include "converter/ServerRoutines.h"
#include "converter/frmDialog.h"

#include "audioconvert/NCTAudioConvert3.h"
#include "converter/ConverterSettings.h"

#include <utility>

namespace converter {

// Starts the current entry on the server: the table row gives the output names and the member
// function to call. DoConversion sets flgConvert to -1 and dispatch sets the Converting state
// before this runs.
void frmDialog::startRoutine(OutputFormat format)
{
    const ServerRoutine* routine = RoutineOf(format);
    // A flgConvert of 0 means the run has been ended, so nothing is started then.
    if (flgConvert == 0 || !routine || !AudioConvert1)
        return;
    const RoutineOutput output = RoutineOutputOf(*routine, FileName, FileString, claimOf(LstPosn));
    BackFile = output.backFile;
    CurrentOutputFile = output.output;
    ConvertSourceFile = FileName;
    ConvertTargetFile = output.output;
    (AudioConvert1->*routine->convert)(FileName, output.output);
}

// Hands the server a later entry to convert ahead of its turn. The output is claimed for
// entry.row, not for LstPosn, because the run is still at an earlier row.
void frmDialog::planRoutine(const ServerRoutine& routine, const PlannedEntry& entry)
{
    if (!AudioConvert1)
        return;
    // The server's values as the entry's turn will set them, then back as they were.
    audioconvert::NCTAudioConvert3& server = *AudioConvert1;
    const media::TagValues tags = std::exchange(server.OutputTags, entry.outputTags);
    const double start = std::exchange(server.StartPercent, ConvertStartPos);
    // DoConversion moves a disc entry's end into ConvertEndPos when its turn comes, so the plan
    // asks EntryEndPos directly.
    const double end = std::exchange(server.EndPercent, EntryEndPos());
    server.ConvertAhead(routine.convert, entry.source,
                        RoutineOutputIn(routine, entry.folder, entry.source, entry.fileString, claimOf(entry.row)),
                        entry.row);
    server.OutputTags = tags;
    server.StartPercent = start;
    server.EndPercent = end;
}

// This wrapper and those below each fix one format; startRoutine holds the shared checks. dispatch
// calls startRoutine itself with the format of the row it found.
void frmDialog::ConvertToACM()
{
    startRoutine(OutputFormat::ACM);
}
void frmDialog::ConvertToWMA()
{
    startRoutine(OutputFormat::WMA);
}
void frmDialog::ConvertToMP3()
{
    startRoutine(OutputFormat::MP3);
}
void frmDialog::ConvertToMP2()
{
    startRoutine(OutputFormat::MP2);
}
void frmDialog::ConvertToOgg()
{
    startRoutine(OutputFormat::OGG);
}
void frmDialog::ConvertToGSM()
{
    startRoutine(OutputFormat::GSM);
}
void frmDialog::ConvertToDSP()
{
    startRoutine(OutputFormat::DSP);
}
void frmDialog::ConvertToADPCM()
{
    startRoutine(OutputFormat::ADPCM);
}
void frmDialog::ConvertToVOX()
{
    startRoutine(OutputFormat::VOX);
}
void frmDialog::ConvertToG726()
{
    startRoutine(OutputFormat::G726);
}
void frmDialog::ConvertToG723()
{
    startRoutine(OutputFormat::G723);
}
void frmDialog::ConvertToG721()
{
    startRoutine(OutputFormat::G721);
}
void frmDialog::ConvertToULAW()
{
    startRoutine(OutputFormat::ULAW);
}
void frmDialog::ConvertToALAW()
{
    startRoutine(OutputFormat::ALAW);
}
void frmDialog::ConvertToAIFC()
{
    startRoutine(OutputFormat::AIFC);
}
// Raw output has its table row under PCM.
void frmDialog::ConvertToRAW()
{
    startRoutine(OutputFormat::PCM);
}

} // namespace converter
