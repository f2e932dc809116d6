#pragma once
// The converter's saved settings and the four files that keep them in the program folder:
// ConverterConfig.dat (81 lines), MConfig.dat (the stored MP3 settings and the same-folder switch),
// AACConfig.dat and MoreInfo.dat. Program-wide values, GUI thread only.

#include "app/SharedState.h"

#include <QString>

namespace converter {

// ---- ConverterConfig.dat ----
extern int ChosenFormatIndex; // number of the output format chosen at the last close; 0 none
extern int WMANoticeOff;      // kept in the file as read
extern int MP2Bitrate;        // kbit/s
extern int PlayDoneSound;     // 1: the completion sound when a queue ends
extern int ShowDate;
extern int ShowTime;
extern int SpareSetupFlag;
extern int ConverterFormHeight; // twips; stored by the load when 0
using app::ShowInfo;
extern int AACQuality;
extern int NoAACTagForm; // 1: no tag entry dialog before an AAC encode
extern int AACAddCover;
extern int FilterNormaliseLevel; // percent
extern int FilterAmplifyLevel;
extern int FilterFadeInSecs;
extern int FilterFadeOutSecs;
// The filter steps on ripped CD tracks, 1 on.
using app::FilterNormalise;
using app::FilterAmplify;
using app::FilterFadeIn;
using app::FilterFadeOut;
using app::FilterCropEnd;
using app::FilterCropStart;
extern int SpareConverterFlag;
using app::AddCoverToTags;
using app::CoverSize;
extern int ContinueOnError;

// ---- AACConfig.dat and the start values of the AAC encoder ----
extern int AACFrequency; // Hz
extern int AACBitRate;   // kbit/s
extern int AACChannels;
extern int AACBits;

// ---- Other start values ----
extern int G726Bits;
extern int G723Bits;
extern int ConvertStartPos; // percent
extern int ConvertEndPos;
extern bool ConverterLoadedOnce;

// ---- MConfig.dat: the stored MP3 settings, the converter's copy of the server's MP3 settings ----
// Switches are -1 on, 0 off. MP3Bitrate below 1 means that none are stored.
struct StoredMp3Settings {
    int MP3Bitrate = 0;
    int MP3SampleRate = 0;
    int MP3VbrMethod = 0;
    int MP3VbrQuality = 0;
    int MP3MaxVbrBitrate = 0;
    int MP3AthControl = 0;
    int MP3Channels = 0;
    int MP3AbrBitrate = 0;
    int MP3Quality = 0;
    int MP3StrictIso = 0;
    int MP3ShortBlocks = 0;
    int MP3BitReservoir = 0;
    int MP3DifferentBlockTypes = 0;
    int MP3CrcProtection = 0;
    int MP3Emphasis = 0;
    int MP3LowpassFrequency = 0;
    int MP3LowpassWidth = 0;
    int MP3WriteVbrHeader = 0;
    int MP3EnforceMinBitrate = 0;
    int MP3HighpassFrequency = 0;
    int MP3HighpassWidth = 0;
    int MP3DialogTab = 0;
    int MP3DialogPreset = 0;
    int MP3DialogAbrTarget = 0;
    int MP3ChannelMode = 0;
};
extern StoredMp3Settings StoredMP3;

// The built-in defaults that every load of the converter window sets before it reads the files.
void SetConverterDefaults();

// What ConverterConfig.dat's lines 1 and 78 held; the load decides where they go.
struct ConverterConfigFolders {
    QString outputFolder;
    QString startFolder;
};
// Reads ConverterConfig.dat into the settings (the filter lines and the reserved lines are skipped).
ConverterConfigFolders ReadConverterConfig(const QString& path);
void ReadMConfig(const QString& path);
void ReadAACConfig(const QString& path);
void ReadMoreInfo(const QString& path);

// Writes the four files from the settings, each on its own: a file that cannot be written is skipped.
void WriteAACConfig(const QString& path);
void WriteConverterConfig(const QString& path);
void WriteMConfig(const QString& path);
void WriteMoreInfo(const QString& path);

} // namespace converter
