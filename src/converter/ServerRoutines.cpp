/*
 * Maps an output format to its server operation and works out the path that operation writes to.
 * RoutineOf finds the table row; RoutineOutputOf takes that row with the item's names and gives
 * the output path and, for some rows, a back-conversion name. Plain and mirrored paths both go
 * through OutputFilePath, which receives the caller's claim. The mirror way leans on shared state:
 * GetFolders leaves its folder in CurrentOutputFolder, and one call uses up MirrorSourceFile.
 */
#include "converter/ServerRoutines.h"

#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"

#include "audioconvert/NCTAudioConvert3.h"
#include "player/state/PlayerState.h"

#include <array>

namespace converter {

namespace {

using Server = audioconvert::NCTAudioConvert3;

const std::array<ServerRoutine, 16> Routines = {{
    {OutputFormat::ACM, "ACM", ".wav", "_ACM_BACK", true, &Server::ConvertToACM},
    {OutputFormat::WMA, "WMA", ".wma", "_WMA_BACK", true, &Server::ConvertToWMA},
    {OutputFormat::MP3, "MP3", ".mp3", "_MP3_BACK", true, &Server::ConvertToMP3},
    {OutputFormat::MP2, "MP2", ".mp2", "_MP2_BACK", false, &Server::ConvertToMP2},
    {OutputFormat::OGG, "Ogg", ".ogg", "_OGG_BACK", false, &Server::ConvertToOgg},
    {OutputFormat::GSM, "GSM", ".wav", nullptr, false, &Server::ConvertToGSM},
    {OutputFormat::DSP, "DSP", ".wav", nullptr, false, &Server::ConvertToDSP},
    {OutputFormat::ADPCM, "ADPCM", ".wav", nullptr, false, &Server::ConvertToADPCM},
    {OutputFormat::VOX, "VOX", ".vox", "_VOX_BACK", false, &Server::ConvertToVOX},
    {OutputFormat::G726, "G726", ".g726", "_G726_BACK", false, &Server::ConvertToG726},
    {OutputFormat::G723, "G723", ".g723", "_G723_BACK", false, &Server::ConvertToG723},
    {OutputFormat::G721, "G721", ".g721", "_G721_BACK", false, &Server::ConvertToG721},
    {OutputFormat::ULAW, "ULAW", ".wav", nullptr, false, &Server::ConvertToULAW},
    {OutputFormat::ALAW, "ALAW", ".wav", nullptr, false, &Server::ConvertToALAW},
    {OutputFormat::AIFC, "AIFC", ".aifc", nullptr, false, &Server::ConvertToAIFC},
    {OutputFormat::PCM, "RAW", ".raw", nullptr, false, &Server::ConvertToRAW},
}};

} // namespace

const ServerRoutine* RoutineOf(OutputFormat format)
{
    // Several rows share ".wav", so the format is the key and not the extension. A format without
    // a row gives null, which the caller has to test.
    for (const ServerRoutine& routine : Routines)
        if (routine.format == format)
            return &routine;
    return nullptr;
}

RoutineOutput RoutineOutputOf(const ServerRoutine& routine, const QString& fileName, const QString& fileString,
                              const OutputClaim& claim)
{
    RoutineOutput result;
    if (routine.backSuffix) {
        // The name is fitted together with its whole tail: "Song" in the MP3 row gives
        // "Song_MP3_BACK.wav".
        const QString tail = QLatin1String(routine.backSuffix) + QStringLiteral(".wav");
        result.backFile = SafeNameComponent(fileString, tail) + tail;
    }
    result.output = RoutineOutputIn(routine, player::OutputFolder, fileName, fileString, claim);
    // Mirroring needs both the row's flag and the mode; a CD run stays in OutputFolder.
    if (routine.mirror && MirrorFolders == 1 && ConvertingCD == 0)
        result.output = MirrorOutputPath(fileName, fileString, QLatin1String(routine.extension), claim);
    return result;
}

QString RoutineOutputIn(const ServerRoutine& routine, const QString& folder, const QString& fileName,
                        const QString& fileString, const OutputClaim& claim)
{
    QString extension = QLatin1String(routine.extension);
    // For MP3 the name's own dot serves as the separator: "Intro." gives "Intro.mp3".
    if (routine.format == OutputFormat::MP3 && fileString.endsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return OutputFilePath(folder, fileString, extension, fileName, claim);
}

QString MirrorOutputPath(const QString& fileName, const QString& fileString, const QString& extension,
                         const OutputClaim& claim)
{
    // A copy, because MirrorSourceFile is cleared below. GetFolders has to run before
    // CurrentOutputFolder is read.
    const QString mirrorSource = MirrorSourceFile.isEmpty() ? fileName : MirrorSourceFile;
    GetFolders(mirrorSource, mirrorSource);
    MirrorSourceFile.clear();
    return OutputFilePath(CurrentOutputFolder, fileString, extension, fileName, claim);
}

} // namespace converter
