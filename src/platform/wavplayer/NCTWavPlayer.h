#pragma once
// The wave editor control: holds one sound (int16, any rate and channel count), draws it, plays it
// through the program's audio output and applies edits and effects with span-only undo. Positions are
// frames ("samples"); positions set from outside clamp to 0..SampleCount. A second editor (the
// splitter's) reuses WaveSound, the effects, the process-wide clipboard and WaveformView.
//
// Threads: every member and signal on the GUI thread; the audio callback only reads the sound and a few
// atomics, and every edit stops playback first, so the buffer never changes under it.

#include "wavplayer/WaveSound.h"
#include "wavplayer/WaveformView.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace audio {
class AudioOutput;
}

namespace wavplayer {

// Decodes a sound file (any format the decoder reads) into 16-bit frames at its own rate and channels.
bool ReadSoundFile(const QString& path, int& rate, int& channels, Samples& data);
// The same into a sound's blocks (a new sound, no history). With `peaks`, the waveform's peak cache of the
// sound is built as the frames arrive (as WaveformView::BuildPeaks gives it; left empty where it cannot
// be). Any thread, on a sound nobody else uses.
bool ReadSoundFile(const QString& path, WaveSound& sound, std::vector<int16_t>* peaks = nullptr);

class NCTWavPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxInsertMilliseconds = 3600 * 1000; // one hour

    explicit NCTWavPlayer(QWidget* parent = nullptr);
    ~NCTWavPlayer() override;

    // ---- Set-up (values the settings file carries) ----
    bool AutoGainControl = true;
    QString WorkFolder;
    // 0..65535; nothing records here, the value only travels with the settings
    void setRecordGain(double gain);
    double RecordGain() const { return m_recordGain; }
    void setPlaybackVolume(double volume); // 0..65535
    double PlaybackVolume() const { return m_volume; }
    bool ViewOption = false;
    bool HorizontalScaleEnabled = true;
    bool VerticalScaleEnabled = true;
    int HorizontalScaleUnit = 1; // 1 samples, 2 milliseconds
    int VerticalScaleUnit = 1;   // 1 samples, 2 decibels
    bool HorizontalGrid = true;
    bool VerticalGrid = true;
    bool SaveExtraInfo = false;
    bool RedrawEnabled = true;
    bool SelectDuringPlay = true;
    QStringList InfoStrings;
    // The twelve colours (WaveformColor order); a change shows at the next paint.
    WaveformColors& Colors() { return m_view->colors; }

    // Devices: output devices are PortAudio's (index 1..count; 0 = the default); input devices likewise;
    // input lines are the sound card's capture elements. Nothing records here.
    int OutputDeviceCount() const;
    int OutputDeviceIndex = 0;
    bool OutputDeviceOk() const;
    int InputDeviceCount() const;
    int InputDeviceIndex = 0;
    bool InputDeviceOk() const;
    int InputLineCount() const;
    QString InputLineName(int index) const;
    int InputLineIndex = -1;

    // ---- Files ----
    // Loads a WAV file (any PCM the decoder reads, kept at its rate and channels). False: no sound.
    bool OpenFile(const QString& path);
    // Where the blocks only the undo history needs wait (a folder of this instance's own); empty keeps
    // them in memory.
    void setBlockFolder(const QString& folder) { m_sound.setBlockFolder(folder); }
    void NewFile(int rate, int channels);
    // Takes a decoded sound as the new sound (no history).
    void SetSound(int rate, int channels, const Samples& data);
    // Taken as it is, blocks and all; `peaks` are its waveform's (WaveformView::BuildPeaks' layout), or
    // empty for the view to build.
    void SetSound(WaveSound sound, std::vector<int16_t> peaks = {});
    void Close();
    // Inserts a sound file at the cursor, converted to the sound's format.
    bool PasteFile(const QString& path);
    // A file the user keeps is synced to disk before the save counts as done; a working copy that only this
    // run reads back, at once, is not (savefile::Sync).
    enum class FileUse { Kept, WorkingCopy };
    bool SaveFile(const QString& path, FileUse use = FileUse::Kept);
    bool SaveSelection(const QString& path, FileUse use = FileUse::Kept);
    // Rate, channels and bits of the sound (a dialog); 0 = changed, nonzero = cancelled.
    int ConvertFormatDialog();
    // Converts the sound to another rate and channel count, as a new sound (no undo across formats).
    void ConvertFormat(int rate, int channels);
    // Stands in for the dialog when set (tests): picks rate and channels, returns nonzero to cancel.
    std::function<int(int& rate, int& channels)> FormatDialogAnswer;

    // ---- State ----
    int SampleCount() const { return static_cast<int>(m_sound.frames()); }
    int SampleRate() const { return m_sound.rate(); }
    int Channels() const { return m_sound.channels(); }
    QString FormatText() const; // "44100 Hz, Stereo, 16 bits"; empty without a sound
    double SamplesToSeconds(long long samples) const;
    long long CursorPosition() const { return m_cursor; }
    void setCursorPosition(long long frame);
    long long SelectionStart() const { return m_selStart; }
    void setSelectionStart(long long frame);
    long long SelectionEnd() const { return m_selEnd; }
    void setSelectionEnd(long long frame);
    bool SelectionActive() const { return m_selActive; }
    // The sample at the selection start: of its channels, the one farthest from zero; 0 past the end.
    int SampleAt() const;
    void setSelectionActive(bool active);
    // RangeStart 1 with any RangeEnd selects the whole sound. Otherwise they set the selection's start
    // and end; an end at or before the start runs to the sound's end.
    void setRangeStart(long long frame); // 1 (the first sample) is the sound's start
    void setRangeEnd(long long frame);
    const WaveSound& sound() const { return m_sound; }
    WaveformView* view() const { return m_view; }

    // ---- Playing ----
    // Plays the active selection, else from the cursor to the end.
    void Play();
    // Plays frames [from, end); end at or past the sound's end plays to the end.
    void PlayRange(long long from, long long end);
    void Resume();
    void Pause();
    void Stop();
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }

    // ---- Editing ----
    // The sound was changed since it was opened, made or last marked saved.
    bool Modified() const { return m_sound.isModified(); }
    void MarkSaved() { m_sound.markSaved(); }
    bool CanUndo() const { return m_sound.canUndo(); }
    bool CanRedo() const { return m_sound.canRedo(); }
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void MixClipboard(int soundPercent, int clipPercent);
    // Replaces `count` frames at `start` by `with` (an undoable step); the selection is kept, clamped.
    void ReplaceFrames(long long start, long long count, const Samples& with);
    void ZoomFull();
    void ZoomIn();
    void ZoomOut();

    // ---- Effects: on the active selection, else on the whole sound ----
    void Amplify(int percent);
    void Silence();
    // False (nothing inserted) past MaxInsertMilliseconds or below 0.
    bool InsertSilence(int milliseconds);
    void Fade(int fromPercent, int toPercent);
    void Invert();
    void Reverse();
    void Normalize(int percent);
    void Echo(int delayMs, int amplitudePercent);
    void Stretch(int percent);

signals:
    void PlayDone(); // only when playback reached its end by itself
    void SelectionChanged(); // by the mouse: a click places the cursor, a drag selects
    void PlayStateChanged();
    void RecordGainChanged();
    void Progress(int percent);
    // The output's peak while playing, 0..100 % of full scale, at every position update; 0 when it stops.
    void OutputLevel(int level);
    // The capture level; nothing records here, so it is never raised.
    void InputLevel(int level);

private:
    struct Range {
        long long start = 0;
        long long count = 0;
    };
    Range target() const; // the selection, or the whole sound
    // Changes the target span in place with `effect`, selects it when a selection was active and redraws.
    void applyToTarget(const WaveSound::InPlaceEffect& effect, bool reportProgress = false);
    void replaceSpan(long long start, long long count, const Samples& with, bool selectResult);
    void replaceSpan(long long start, long long count, WaveSound::Writer with, bool selectResult);
    void adopt(WaveSound sound, std::vector<int16_t> peaks = {});
    void afterChange(long long from);
    void render(float* out, int frames); // audio thread
    void pollPlayback();
    void startOutput(long long from, long long end);
    void halt();

    WaveSound m_sound;
    WaveformView* m_view = nullptr;
    std::unique_ptr<audio::AudioOutput> m_output;
    QTimer* m_poll = nullptr;
    double m_volume = 65535;
    double m_recordGain = 0;
    long long m_cursor = 0;
    long long m_selStart = 0;
    long long m_selEnd = 0;
    bool m_selActive = false;
    bool m_playing = false;
    bool m_paused = false;
    long long m_playFrom = 0;

    // shared with the audio thread
    std::atomic<long long> m_playPos{0};
    std::atomic<long long> m_playEnd{0};
    std::atomic<float> m_gain{1.0f};
    std::atomic<bool> m_ended{false};
    std::atomic<float> m_peak{0.0f}; // the loudest output since the GUI last took it
    double m_phase = 0; // audio thread only
};

} // namespace wavplayer
