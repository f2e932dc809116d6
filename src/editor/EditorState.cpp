/*
 * Defines the storage and starting values of the state that the editor's window, tag code, encoder
 * dialogs and save routing share.
 */
#include "editor/EditorState.h"

namespace editor {

int EditorPastePending = 0;
QString EditorPasteFile;
int EditorSavePending = 0;
int EditorSaveKind = 0;
QString EditorSavedFile;
QString EditorStartFolder;
int EditorAskFormat = 1;
QString EditorSourceFolder;
QString EditorCoverFile;
// Line id, control id, value, in that order; the window replaces all three at once when the mixer
// reports a master volume control.
std::array<int, 3> MasterVolumeIds = {0, 0, 0};

int EditorAutoStopMinutes = 0;
int EditorAutoStopSeconds = 0;
int EditorAutoStopOn = 0;
QString EditorSettingsFolder;
int EditorCarriedValue46 = 1;
int EditorCarriedValue48 = 128;
int EditorCarriedValue49 = 1;
int EditorCarriedValue50 = 1;
QString EditorMidiFolder;
int EditorCarriedValue52 = 0;
int EditorMidiNoAutoGain = 1;
int EditorMidiNormalize = 1;

// These encoder values repeat those of the Set...Defaults functions, which the window runs on
// loading, so a changed default belongs in both places.
int EditorWAVFrequency = 44100;
int EditorWAVBits = 16;
int EditorWAVChannels = 2;
int EditorWAVUseOriginal = 0;
int EditorMP3Frequency = 44100;
int EditorMP3Bits = 16;
int EditorMP3Channels = 2;
int EditorMP3BitRate = 128000;
int EditorMP3Mode = 1;
int EditorMP3Preset = 1;
int EditorMP3UseOriginal = 0;
int EditorWMAMode = 1;
int EditorWMAFrequency = 44100;
int EditorWMABits = 16;
int EditorWMAChannels = 2;
int EditorWMAQuality = 90;
int EditorWMABitRate = 128000;
int EditorWMAUseOriginal = 0;
int EditorAACQuality = 100;
int EditorAACBitRate = 128;
int EditorAACFrequency = 44100;
int EditorAACBits = 16;
int EditorAACChannels = 2;
int EditorAACUseOriginal = 0;
int EditorAACAddPhoto = 0;

// Calling an empty std::function throws, so test it first.
std::function<void(QWidget*)> ShowTagEntry;
app::Hook<void()> ResetConverterPointer("editor::ResetConverterPointer");

} // namespace editor
