/*
 * Holds the converter's settings and maps them to four line-based files. Each file is described
 * once, as a list of lines pointing at the variables they fill, and the same list drives both
 * reading and writing, so a line's place in the list is its place in the file. Defaults are set
 * first and the files read over them, because a file that ends early leaves the remaining
 * variables as they were.
 */
#include "converter/ConverterSettings.h"

#include "converter/ConverterState.h"

#include "app/SettingsFile.h"
#include "app/SharedState.h"
#include "filepick/PickerState.h"
#include "player/state/PlayerState.h"

#include <vector>

namespace converter {

// These zeros stand until SetConverterDefaults or a file read replaces them.
int ChosenFormatIndex = 0;
int WMANoticeOff = 0;
int MP2Bitrate = 0;
int PlayDoneSound = 0;
int ShowDate = 0;
int ShowTime = 0;
int SpareSetupFlag = 0;
int ConverterFormHeight = 0;
int AACQuality = 0;
int NoAACTagForm = 0;
int AACAddCover = 0;
int FilterNormaliseLevel = 0;
int FilterAmplifyLevel = 0;
int FilterFadeInSecs = 0;
int FilterFadeOutSecs = 0;
int SpareConverterFlag = 0;
int ContinueOnError = 0;
int AACFrequency = 0;
int AACBitRate = 0;
int AACChannels = 0;
int AACBits = 0;
int G726Bits = 0;
int G723Bits = 0;
int ConvertStartPos = 0;
int ConvertEndPos = 0;
bool ConverterLoadedOnce = false;
StoredMp3Settings StoredMP3;

namespace {

// One line of a settings file: a text, a number, or a line the reader skips and the writer fills.
struct Line {
    // Points at the variable itself and does not own it, so the variable must outlive the list.
    QString* text = nullptr;
    int* number = nullptr;
    int skippedValue = 0; // written when neither is set
    // The range goes to the reader with a number line; writing does not use it.
    qint64 min = std::numeric_limits<int>::min();
    qint64 max = std::numeric_limits<int>::max();
};

Line Text(QString* value)
{
    return {value, nullptr};
}
Line Number(int* value, qint64 min = std::numeric_limits<int>::min(), qint64 max = std::numeric_limits<int>::max())
{
    return {nullptr, value, 0, min, max};
}
Line Skipped(int written)
{
    // With both pointers null, the reader passes over the line and the writer puts `written`
    // there.
    return {nullptr, nullptr, written};
}

// Lines are matched by position alone. Inserting or removing an entry in a list shifts every later
// value when an existing file is read, so new entries belong at the end.
void ReadLines(const QString& path, const std::vector<Line>& lines)
{
    app::SettingsReader reader(path);
    for (const Line& line : lines) {
        // A shorter file ends the read here: with 79 lines in ConverterConfig.dat, ContinueOnError
        // and IgnoreSmallFiles keep their earlier values.
        if (reader.atEnd())
            return;
        if (line.text)
            reader.readText(*line.text);
        else if (line.number)
            reader.readInt(*line.number, line.min, line.max);
        else
            reader.nextLine();
    }
}

// Puts out one line per entry, skipped ones included, so that the positions match what ReadLines
// expects.
void WriteLines(const QString& path, const std::vector<Line>& lines)
{
    app::SettingsWriter writer(path);
    for (const Line& line : lines) {
        if (line.text)
            writer.writeText(*line.text);
        else
            writer.writeNumber(line.number ? *line.number : line.skippedValue);
    }
    // Comes after the last line, so the writer is told to finish once the whole list has been
    // handed over.
    writer.commit();
}

// The 81 lines of ConverterConfig.dat; lines 1 and 78 are the two folders given.
std::vector<Line> ConverterConfigLines(QString* outputFolder, QString* startFolder)
{
    // The folder pointers come from the caller because reading and writing use different variables
    // for them; the other entries point at program-wide values.
    std::vector<Line> lines{Text(outputFolder)};
    for (int filter : app::FileTypeFilters)
        lines.push_back(Skipped(filter));
    // The filters above are copied into the list as plain numbers: saving records them, but
    // reading this file never changes FileTypeFilters.
    lines.push_back(Number(&ChosenFormatIndex));
    lines.push_back(Text(&filepick::LastPickerFolder));
    for (int* value : {&WMANoticeOff, &MP2Bitrate, &PlayDoneSound, &ShowDate, &ShowTime, &SpareSetupFlag,
                       &ConverterFormHeight, &ShowInfo, &AACQuality, &NoAACTagForm, &AACAddCover})
        lines.push_back(Number(value));
    // Three placeholder lines, written as 0, which hold the later entries in their places.
    for (int reserved = 0; reserved < 3; ++reserved)
        lines.push_back(Skipped(0));
    lines.push_back(Text(&app::LyricsDialogFile));
    for (int* value : {&FilterNormaliseLevel, &FilterAmplifyLevel, &FilterFadeInSecs,   &FilterFadeOutSecs,
                       &FilterNormalise,      &FilterAmplify,      &FilterFadeIn,       &FilterFadeOut,
                       &FilterCropEnd,        &FilterCropStart,    &SpareConverterFlag, &app::RipMP3BitRate,
                       &app::RipMP3MaxVBR,    &app::RipMP3VBR,     &app::RipMP3Quality, &app::RipWMAFormat,
                       &app::RipOGGByQuality, &app::RipOGGMode,    &app::RipOGGBitRate, &app::RipOGGQuality,
                       &app::RipAPELevel,     &app::DirectRipping, &app::RipWMACodec,   &app::QuickRipperShown,
                       &app::CDFolderStyle})
        lines.push_back(Number(value));
    for (int& part : app::CDDBFileNameParts)
        lines.push_back(Number(&part));
    lines.push_back(Number(&AddCoverToTags));
    lines.push_back(Number(&CoverSize));
    lines.push_back(Text(startFolder));
    lines.push_back(Number(&MirrorFolders));
    lines.push_back(Number(&ContinueOnError));
    // The last line, and the one number here that is read with a range narrower than an int's.
    lines.push_back(Number(&filepick::IgnoreSmallFiles, 0, 4));
    return lines;
}

std::vector<Line> MConfigLines()
{
    StoredMp3Settings& s = StoredMP3;
    std::vector<Line> lines;
    for (int* value : {&s.MP3Bitrate,
                       &s.MP3SampleRate,
                       &s.MP3VbrMethod,
                       &s.MP3VbrQuality,
                       &s.MP3MaxVbrBitrate,
                       &s.MP3AthControl,
                       &s.MP3Channels,
                       &s.MP3AbrBitrate,
                       &s.MP3Quality,
                       &s.MP3StrictIso,
                       &s.MP3ShortBlocks,
                       &s.MP3BitReservoir,
                       &s.MP3DifferentBlockTypes,
                       &s.MP3CrcProtection,
                       &s.MP3Emphasis,
                       &s.MP3LowpassFrequency,
                       &s.MP3LowpassWidth,
                       &s.MP3WriteVbrHeader,
                       &s.MP3EnforceMinBitrate,
                       &s.MP3HighpassFrequency,
                       &s.MP3HighpassWidth,
                       &s.MP3DialogTab,
                       &s.MP3DialogPreset,
                       &s.MP3DialogAbrTarget,
                       &s.MP3ChannelMode,
                       &SameFolderAsSource})
        lines.push_back(Number(value));
    return lines;
}

std::vector<Line> AACConfigLines()
{
    // AACQuality is also a line of ConverterConfig.dat, so of the two files the one read last
    // decides it. AACChannels and AACBits are in neither and keep their start values.
    return {Number(&AACQuality), Number(&AACFrequency), Number(&AACBitRate)};
}

std::vector<Line> MoreInfoLines()
{
    // The file has as many lines as MoreInfoSaved has fields; changing that array changes the
    // file's length.
    std::vector<Line> lines;
    for (QString& field : app::MoreInfoSaved)
        lines.push_back(Text(&field));
    return lines;
}

} // namespace

// Must run before the files are read, as it overwrites what they loaded. Settings not named here,
// such as the stored MP3 values and the two folder modes, keep what they hold.
void SetConverterDefaults()
{
    ContinueOnError = 1;
    CoverSize = 150;
    AddCoverToTags = 0;
    app::CDFolderStyle = 1;
    app::CDDBFileNameParts[0] = 1;
    app::CDDBFileNameParts[1] = 1;
    app::CDDBFileNameParts[2] = 0;
    app::CDDBFileNameParts[3] = 0;
    app::DirectRipping = 1;
    app::RipMP3BitRate = 128;
    app::RipMP3MaxVBR = 128;
    app::RipMP3VBR = 1;
    app::RipMP3Quality = 0;
    app::RipWMAFormat = 28;
    app::RipOGGByQuality = 1;
    app::RipOGGMode = 50;
    app::RipOGGBitRate = 128;
    app::RipOGGQuality = 50;
    app::RipAPELevel = 0;
    SpareConverterFlag = 0;
    app::TagEditorExtension = QStringLiteral(".mp3");
    FilterFadeInSecs = 2;
    FilterFadeOutSecs = 2;
    FilterAmplifyLevel = 24;
    FilterNormaliseLevel = 100;
    AACQuality = 100;
    AACChannels = 2;
    AACFrequency = 44100;
    AACBitRate = 128;
    AACBits = 16;
    // The range 0 to 100 percent spans the whole length.
    ConvertStartPos = 0;
    ConvertEndPos = 100;
    ShowTime = 1;
    ShowDate = 1;
    SpareSetupFlag = 1;
    PlayDoneSound = 1;
    G726Bits = 4;
    // In twips per percent, so a full bar is 100 * 45 = 4500 twips wide.
    ProgressBarScale = 45.0;
    MP2Bitrate = 320;
}

ConverterConfigFolders ReadConverterConfig(const QString& path)
{
    // Lives until the read is done, as the list points into it. A folder whose line was not
    // reached stays an empty string.
    ConverterConfigFolders folders;
    ReadLines(path, ConverterConfigLines(&folders.outputFolder, &folders.startFolder));
    return folders;
}

void ReadMConfig(const QString& path)
{
    ReadLines(path, MConfigLines());
}

void ReadAACConfig(const QString& path)
{
    ReadLines(path, AACConfigLines());
}

void ReadMoreInfo(const QString& path)
{
    ReadLines(path, MoreInfoLines());
}

void WriteAACConfig(const QString& path)
{
    WriteLines(path, AACConfigLines());
}

void WriteConverterConfig(const QString& path)
{
    // The list needs a pointer it may write through, so a local copy stands in for StartFolder.
    // For the output folder the user's choice is saved rather than OutputFolder, which the
    // same-folder rule can point at a source file's folder.
    QString startFolder = app::StartFolder;
    WriteLines(path, ConverterConfigLines(&player::ChosenOutputFolder, &startFolder));
}

void WriteMConfig(const QString& path)
{
    WriteLines(path, MConfigLines());
}

void WriteMoreInfo(const QString& path)
{
    WriteLines(path, MoreInfoLines());
}

} // namespace converter
