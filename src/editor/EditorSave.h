#pragma once
// How a save of the editor reaches the recorder: the output format, the encoder's settings and which of
// the two conversion calls it makes, from the editor's encoder settings. GUI thread.

#include <QString>

namespace recorder {
class ActiveSoundRecorder;
}

namespace editor {

// EditorSaveKind's values.
enum SaveFormat { SaveWAV = 0, SaveMP3 = 1, SaveWMA = 2, SaveAAC = 3, SaveM4A = 4, SaveMP4 = 5 };

struct SaveRoute {
    int encodeFormat = 1;    // the recorder's EncodeFormat
    bool keepFormat = false; // ConvertFileKeepFormat, else ConvertFile with the three values below
    int rate = 0;
    int channels = 0;
    int bits = 0;
    int mp3Mode = -1; // -1: not set; the recorder's value otherwise
    int mp3Preset = 0;
    int mp3Bitrate = 0;
    int wmaMode = -1;
    int wmaQuality = 0;
    int wmaBitrate = 0;
    bool external = false; // the external-encoder mode with `parameters`
    bool mp4 = false;
    QString parameters;
};

// The route of a whole-sound (selection false) or selection save. A mode other than 0 or 1 saves at a
// constant bit rate, the default mode.
SaveRoute RouteSave(int format, bool selection);
// Sets the recorder up and starts the conversion of `work` into `target`; the recorder's start result.
int StartSave(recorder::ActiveSoundRecorder& recorder, const SaveRoute& route, const QString& target,
              const QString& work);

// The recorder's preset for the editor's MP3 preset (0 Medium, 1 Standard, 2 High, 3 Extreme).
int RecorderMp3Preset(int editorPreset);

// The caption of the loading panel while the format encodes ("Saving as MP3").
QString SavingCaption(int format);
// The format's "No area selected" text of the selection saves.
QString NoAreaText(int format);

} // namespace editor
