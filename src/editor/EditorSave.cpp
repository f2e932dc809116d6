/*
 * Turns a save format and the editor's encoder settings into a SaveRoute, then applies such a
 * route to a recorder. RouteSave reads the settings and changes nothing outside its result.
 * StartSave copies the route's values into the recorder and then starts one of two conversions.
 * The settings are sampled when the route is built, so a later change to them needs a new route.
 * Two small helpers supply the matching texts for the window.
 */
#include "editor/EditorSave.h"

#include "editor/EditorState.h"
#include "editor/EncoderSettings.h"
#include "recorder/ActiveSoundRecorder.h"

#include <algorithm>
#include <array>

namespace editor {

int RecorderMp3Preset(int editorPreset)
{
    // the recorder's presets: 0 standard (VBR q2), 1 extreme (VBR q0), 2 insane (320 kbit/s), 3 medium (VBR q4)
    constexpr std::array<int, 4> recorderPreset{3, 0, 1, 2};
    // Clamped before indexing: -1 counts as 0 and gives 3, while 7 counts as 3 and gives 2.
    return recorderPreset[size_t(std::clamp(editorPreset, 0, 3))];
}

SaveRoute RouteSave(int format, bool selection)
{
    SaveRoute r;
    // Sets the three values and clears keepFormat together, since StartSave uses them only when
    // that flag is off.
    auto convertTo = [&r](int rate, int channels, int bits) {
        r.keepFormat = false;
        r.rate = rate;
        r.channels = channels;
        r.bits = bits;
    };
    switch (format) {
    case SaveMP3:
        r.encodeFormat = 2;
        if (EditorMP3Mode == 0) {
            r.mp3Mode = 0;
            r.mp3Preset = RecorderMp3Preset(EditorMP3Preset);
            r.keepFormat = true;
        } else {
            r.mp3Mode = 1;
            r.mp3Bitrate = EditorMP3BitRate;
            // The use-original switch counts for selections only; a whole-sound save converts to
            // the configured format even with the switch at 1.
            if (selection && EditorMP3UseOriginal != 0)
                r.keepFormat = true;
            else
                convertTo(EditorMP3Frequency, EditorMP3Channels, EditorMP3Bits);
        }
        break;
    case SaveWMA:
        r.encodeFormat = 3;
        if (EditorWMAMode == 0) {
            r.wmaMode = 0;
            r.wmaQuality = EditorWMAQuality;
            r.keepFormat = true;
        } else {
            r.wmaMode = 1;
            r.wmaBitrate = EditorWMABitRate;
            convertTo(EditorWMAFrequency, EditorWMAChannels, EditorWMABits);
        }
        break;
    case SaveAAC:
    case SaveM4A:
    case SaveMP4:
        r.encodeFormat = 6;
        r.external = true;
        r.mp4 = format == SaveMP4;
        // The option text is fixed here, so the tag component and the cover path must be filled
        // before the route is built.
        r.parameters = AacParameterText(format == SaveAAC   ? AacSave::Aac
                                        : format == SaveM4A ? AacSave::M4a
                                                            : AacSave::Mp4,
                                        selection);
        convertTo(EditorAACFrequency, EditorAACChannels, EditorAACBits);
        break;
    // Any other number is saved as WAV too.
    default:
        r.encodeFormat = 1;
        if (selection && EditorWAVUseOriginal != 0)
            r.keepFormat = true;
        else
            convertTo(EditorWAVFrequency, EditorWAVChannels, EditorWAVBits);
        break;
    }
    return r;
}

int StartSave(recorder::ActiveSoundRecorder& recorder, const SaveRoute& route, const QString& target,
              const QString& work)
{
    recorder.EncodeFormat = route.encodeFormat;
    // Only the value that belongs to the chosen mode is copied; the recorder keeps its other one.
    // This must happen before the conversion call below.
    if (route.mp3Mode >= 0) {
        recorder.Mp3Mode = route.mp3Mode;
        if (route.mp3Mode == 0)
            recorder.Mp3Preset = route.mp3Preset;
        else
            recorder.Mp3Bitrate = route.mp3Bitrate;
    }
    if (route.wmaMode >= 0) {
        recorder.WmaMode = route.wmaMode;
        if (route.wmaMode == 0)
            recorder.WmaQuality = route.wmaQuality;
        else
            recorder.WmaBitrate = route.wmaBitrate;
    }
    if (route.external) {
        recorder.ExternalEncoderMode = 1;
        recorder.ExternalEncoderParams = route.parameters;
        recorder.ExternalEncoderMp4 = route.mp4;
    }
    return route.keepFormat ? recorder.ConvertFileKeepFormat(-1, target, work)
                            : recorder.ConvertFile(route.rate, route.channels, route.bits, target, work);
}

QString SavingCaption(int format)
{
    static const char* const names[] = {"WAV", "MP3", "WMA", "AAC", "M4A", "MP4"};
    // The clamp keeps the index inside the table: 9 reads as 5 and gives "Saving as MP4".
    return QStringLiteral("Saving as ") + QString::fromLatin1(names[std::clamp(format, 0, 5)]);
}

QString NoAreaText(int format)
{
    // the MP3 and M4A texts end without the full stop
    const bool bare = format == SaveMP3 || format == SaveM4A;
    return bare ? QStringLiteral("No area selected. Select an area with the mouse")
                : QStringLiteral("No area selected. Select an area with the mouse.");
}

} // namespace editor
