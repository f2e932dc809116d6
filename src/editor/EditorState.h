#pragma once
// The audio editor's program-wide values. GUI thread only.

#include "app/Hook.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace editor {

// 1 while the pending conversion ends in a paste of EditorPasteFile.
extern int EditorPastePending;
extern QString EditorPasteFile;
// 1 while the pending conversion ends a save of EditorSavedFile; EditorSaveKind is its kind
// (0 WAV, 1 MP3, 2 WMA, 3 AAC, 4 M4A, 5 MP4) and picks the save dialog's filter.
extern int EditorSavePending;
extern int EditorSaveKind;
extern QString EditorSavedFile;
// StartFolder as it was when the editor opened.
extern QString EditorStartFolder;
// 1: the toolbar's Save shows the format dialog first (kept in AEConfig.dat).
extern int EditorAskFormat;
// The folder (with its trailing separator) of the file last picked in the open dialog.
extern QString EditorSourceFolder;
// A cover picture found beside the opened file; empty when none.
extern QString EditorCoverFile;
// The mixer's line and control ids of the master volume and its last reported value.
extern std::array<int, 3> MasterVolumeIds;

// Values AEConfig.dat carries for features this editor does not have (recording auto-stop, MIDI
// recording, settings export): read and written back, used by nothing else.
extern int EditorAutoStopMinutes;
extern int EditorAutoStopSeconds;
extern int EditorAutoStopOn;
extern QString EditorSettingsFolder;
extern int EditorCarriedValue46;
extern int EditorCarriedValue48;
extern int EditorCarriedValue49;
extern int EditorCarriedValue50;
extern QString EditorMidiFolder;
extern int EditorCarriedValue52;
extern int EditorMidiNoAutoGain;
extern int EditorMidiNormalize;

// Encoder settings of the saves (defaults in EncoderSettings.cpp). Bit rates of MP3 and WMA in bit/s,
// of AAC in kbit/s. Modes: MP3 0 presets, 1 constant bit rate; WMA 0 quality, 1 constant bit rate.
// MP3 presets: 0 Medium, 1 Standard, 2 High, 3 Extreme. The AAC group serves AAC, M4A and MP4.
extern int EditorWAVFrequency;
extern int EditorWAVBits;
extern int EditorWAVChannels;
extern int EditorWAVUseOriginal;
extern int EditorMP3Frequency;
extern int EditorMP3Bits;
extern int EditorMP3Channels;
extern int EditorMP3BitRate;
extern int EditorMP3Mode;
extern int EditorMP3Preset;
extern int EditorMP3UseOriginal;
extern int EditorWMAMode;
extern int EditorWMAFrequency;
extern int EditorWMABits;
extern int EditorWMAChannels;
extern int EditorWMAQuality;
extern int EditorWMABitRate;
extern int EditorWMAUseOriginal;
extern int EditorAACQuality;
extern int EditorAACBitRate;
extern int EditorAACFrequency;
extern int EditorAACBits;
extern int EditorAACChannels;
extern int EditorAACUseOriginal;
extern int EditorAACAddPhoto;

// Shows the tag-entry dialog modally over the editor (its OK writes the tag-entry values and the tag
// component); set by the program's wiring where that dialog exists, empty otherwise.
extern std::function<void(QWidget* owner)> ShowTagEntry;

// Puts the converter window's pointer back to the default when that window is loaded; the editor's close
// runs it.
extern app::Hook<void()> ResetConverterPointer;

} // namespace editor
