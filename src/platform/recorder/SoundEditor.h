#pragma once
// The recorder's sound editor share: the sound it holds (`Editor`), the waveform view over it (`Waveform`)
// and a spectrum of what plays (`Spectrum`). Positions and lengths are whole milliseconds from the sound's
// start; an end of -1 means the sound's end. The sound is held as 16-bit PCM at its loaded rate (the
// splitter loads 44100 Hz stereo).
//
// Every call returns at once; its events (signals of ActiveSoundRecorder) are queued, never raised inside
// the call. Threads: every member on the GUI thread; the analysis and the exports run on workers that
// only read the sound, and every change of the sound stops them first.

#include "wavplayer/WaveSound.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace recorder {

class ActiveSoundRecorder;

// The view's display settings, exchanged whole: the host has the view fill one, changes some fields and
// hands it back. Colours are RGB numbers with red in the lowest byte.
struct WaveformDisplaySettings {
    int32_t Size = 76;
    int32_t Reserved1 = 0;
    int32_t BackColor = 0;      // behind the wave
    int32_t CursorColor = 0;    // the caret
    int32_t Reserved4 = 0;
    int32_t WaveColor = 0;      // the peaks
    int32_t GridColor = 0;      // centre and half-scale lines
    int32_t SelectionColor = 0; // behind the selected range
    int32_t ScaleColor = 0;     // the time ruler's marks and text
    int32_t Reserved9[4] = {};
    // The detail the host asks of the analysis for the sound's length (102 long ... 106 short). Kept and
    // handed back; the peaks here are always per 256 frames, fine enough for any length.
    int32_t LengthCode = 0;
    int32_t Reserved14[5] = {};
};
static_assert(sizeof(WaveformDisplaySettings) == 76, "nineteen 32-bit fields");

class RecorderEditor {
public:
    explicit RecorderEditor(ActiveSoundRecorder& owner) : m_owner(owner) {}

    // Empties the editor (stops playback and any analysis).
    void Close();
    // Length in ms; 0 = no sound.
    int Duration() const;
    // Length and play position as "00:00:00.000"; the two arguments are kept for callers.
    QString DurationText(int, int) const;
    QString PositionText(int, int) const;

    // PlaybackStarted follows; PlaybackDone when the range has played, PlaybackStopped after Stop.
    void PlayRange(int startMs, int endMs);
    void Stop();
    void Pause();
    void Resume(); // from the paused place; from the start of the last range when nothing is paused

    // Edits: EditStarted, then EditDone(0, 1) when the sound changed, EditDone(0, 0) when it could not.
    void DeleteRange(int startMs, int endMs);
    void ReduceToRange(int startMs, int endMs);
    // Inserts `lengthMs` of silence at `positionMs` (the length within 0..1 hour; anything else changes
    // nothing and reports EditDone(0, 0)).
    void InsertSilence(int& positionMs, int lengthMs);

    // Writes startMs..endMs (-1 = the end) in the recorder's ExportFormat at rate, channels and bits to
    // `path`, on a worker; ExportDone follows. A new export stops one still running.
    void ExportRange(int& rate, int channels, int bits, int startMs, int endMs, const QString& path);
    // Stops a running export without ExportDone; its file is not written.
    void StopExport();

    // The sound, for views and checks.
    const wavplayer::WaveSound& Sound() const;

private:
    ActiveSoundRecorder& m_owner;
};

class RecorderWaveform {
public:
    explicit RecorderWaveform(ActiveSoundRecorder& owner) : m_owner(owner) {}

    // Puts the view on `parent` at the rectangle (pixels of the parent's client area) and shows it.
    void Create(QWidget* parent, int left, int top, int width, int height);
    void GetDisplayOptions(WaveformDisplaySettings& settings) const;
    void SetDisplayOptions(const WaveformDisplaySettings& settings);
    // Peaks of the whole sound on a worker: WaveformAnalysisStarted, WaveformAnalysisProgress (each new
    // percent), WaveformAnalysisDone; the view draws from the new peaks afterwards.
    void Analyze();
    // The visible range changes; RangeChanged reports it.
    void ShowRange(int startMs, int endMs);
    void ZoomFull();
    void ZoomIn();
    void ZoomOut();
    // flag 1 while a range (or a caret, start = end) is selected.
    void GetSelection(int& flag, int& startMs, int& endMs) const;
    // flag 1 selects start..end (an end before the start is swapped, -1 is the sound's end, both clamp to
    // the sound), flag 0 removes the selection; SelectionChanged reports the result.
    void SetSelection(int flag, int startMs, int endMs);

private:
    ActiveSoundRecorder& m_owner;
};

class RecorderSpectrum {
public:
    explicit RecorderSpectrum(ActiveSoundRecorder& owner) : m_owner(owner) {}

    // Draws in `host` from then on (bars of the sound around the play position while it plays).
    void Create(QWidget* host);
    int DisplayFlag = 0;  // 1 = peak marks above the bars
    int DisplayMode = 2;  // 1 = lines, 2 = bars
    int DisplayScale = 1; // 1 = decibels, 0 = linear
    void Show(int show);

private:
    ActiveSoundRecorder& m_owner;
};

// "00:00:00.000" of a millisecond count (negative counts as 0).
QString TimeText(qint64 ms);

} // namespace recorder
