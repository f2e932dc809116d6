#pragma once
// Amp3dj: the two-deck playback engine. Four players decode songs on worker threads, run through tempo
// and pitch, an 18-band equalizer and a volume stage, and are mixed into the one audio output (sound
// card or the real-time null sink). The engine also keeps the program's three play lists, reads CD
// tracks, detects tempos and draws spectrum and VU displays into widgets of the host window.
//
// Threads: every member is called on the GUI thread. Events are Qt signals emitted on the GUI thread,
// always from the event loop (never from inside the call that caused them), one at a time and in the
// order in which they happened. Audio is rendered on the audio thread; decoding, CD reading and tempo
// detection run on worker threads.
//
// Players: 0 deck A, 1 deck B, 2 spare, 3 clips, scratch sounds and tempo analysis.
// Lists: 0 the play list, 1 spare, 2 the scratch list for ordering. Every index is 0-based.
//
// Result codes: 0 = success; anything else is a failure from the Result enum below. A failing call
// changes nothing, except a failed load, which leaves the player empty. Every argument is checked and
// clamped, since values come from settings files.
//
// Engine choices (the design leaves these to the engine):
// - PlayerStatus: 0 nothing loaded, 1 playing (or starting: a play request waiting for a CD track or a
//   fader delay counts as playing), 2 paused, 3 loaded and stopped.
// - LoadSound / LoadSong (the same operation): the file is opened and its first audio decoded before
//   the call returns; a missing, empty, non-audio or undecodable file gives ErrLoad and leaves the
//   player empty. A file damaged part-way plays up to the damage. Loading into a playing player
//   replaces its song silently (no SongStopped); an empty path unloads silently.
// - Play: starts a stopped player from its position (0, or where Seek put it); resumes a paused one;
//   does nothing to a playing one. PlayStarted is raised when sound really starts (not on Resume).
// - Stop: a playing or paused player stops, goes back to the start and raises SongStopped then
//   PositionReset; a stopped player stays silent. The song stays loaded (status 3).
// - Natural end: SongEnded then PositionReset; the song stays loaded at position 0 (status 3).
// - PositionUnit: 0 milliseconds, 1 seconds, 4 percent (0..100); any other unit makes Seek fail.
//   Seek clamps to the song; on a stopped player it sets where Play starts.
// - PositionPercent is 0..100 with fractions; PositionMinutes / PositionSeconds are whole minutes and
//   the seconds within the minute; DurationText is "mm:ss" (minutes grow past two digits when needed),
//   rounded to the nearest second; an empty player gives 0 and "00:00".
// - SetPositionTrigger: up to 8 triggers per player; each id fires PositionTriggerReached once per pass:
//   in the first block that ends at or past its percent after the position was below it (a seek forward
//   across it counts, so an auto-mix point is never skipped); it re-arms when the position is below it
//   again. Setting an id again moves it. Resolution: one engine block (512 frames, 11.6 ms).
// - Volume 0..100 is a linear amplitude (100 = unity, 50 = -6 dB); a change glides over one block.
//   VolumeChanged reports only changes that the engine makes itself (the fader), never SetVolume.
// - Sound: a song played from its beginning is its decode, sample for sample; a seek lands on the very
//   sample a straight decode gives there. Pause, stop, seek and a load over a playing song fade the old
//   sound out over 256 frames (5.8 ms; a seek crossfades into the new sound), resume and a start away
//   from the beginning fade in over the same; the position names the next frame heard. The master
//   output goes through a limiter that leaves anything under -1 dBFS untouched. Files with more than
//   two channels fold to stereo by the standard down-mix (LFE included), scaled never to clip.
// - Tempo: percent of speed, 0 normal, clamped to -50..+100; pitch: percent of frequency, 0 normal
//   (+10 plays a 1000 Hz tone at 1100 Hz), clamped to -50..+100. A player that has ever left normal
//   tempo or pitch keeps running through the time stretcher until its next load, seek or stop, so a
//   return to 0 never skips audio.
// - Equalizer (per player): 18 peaking bands, one-octave bandwidth (Q 1.41). Frequency in Hz, clamped
//   to 20..20000 and below 0.45 of the sample rate. Gain in steps of 1 dB, clamped to -15..+15.
//   Boost 0..8 (clamped; 4 = none) is a pre-gain of (boost - 4) x 1.5 dB, applied while any band is on.
//   A band set up with enabled 0 is bypassed; gains are kept while off.
// - PeakLevels(player, left, right): peaks 0..32767 of the player's signal after tempo and equalizer
//   and before its volume (like a pre-fader channel meter, so a silent cueing deck still shows its
//   beats), once per 512-frame block (11.6 ms) while the player plays.
// - BpmDetected(player, bpm): with detection on, each load is analysed on a worker over the song's
//   first 60 s; bpm 0 means no tempo was found. A newer load of the player cancels the analysis.
// - BeatLatched(player): raised when a player is paused while its tempo is known (or its tempo becomes
//   known while it is paused): the pause point is latched as the beat from which the deck resumes.
// - Fader (see Amp3djFader.h): events in this order: FadeStarted(in) on Start, FaderActive(in) when the
//   first ramp begins, VolumeChanged(in / out, volume) as whole volume steps pass, then at the end
//   VolumeChanged(out, its volume before the fade) as the stopped deck is given its volume back,
//   FadeFinished(in), SongEnded(out), PositionReset(out). An outgoing song that ends during the fade
//   holds its SongEnded until after FadeFinished.
// - CD (drive 0 only: the first drive, or the BIN/CUE image named by KORVANE_CD_IMAGE): CDTrackCount
//   gives NoDisc (-36) without a disc; track numbers are 1-based; CDTrackName is "Track 01 (mm:ss)",
//   CDTrackTitle the CD-TEXT title or "Track 01". LoadCDTrack reads the track into memory on a worker
//   and returns at once (ErrBusy while another track is still being read): BufferingProgress(player,
//   track, percent) as it reads, then BufferingDone(player, track) and SoundLoaded(player, track).
//   Play during the read starts the deck when the track is in memory.
// - Lists: PlayListLoad reads M3U (any line end, #EXTM3U and # comments skipped, relative paths taken
//   against the list's folder), PLS and WPL; the form is known by the content (PlayListFiles.h).
//   PlayListSave form 0 writes one full path per line, UTF-8, CR LF, nothing else; 1 PLS; 2 WPL. Saves
//   go through a temporary file and a rename. Item fields: 0 path, 1 file name, 10 title from the
//   file's tags (read once, empty when none); any other field or index gives "".
// - Visuals: spectrum modes 0 off, 1 scope line, 2 bars, 3 bars with falling peaks, 4 bars mirrored
//   around the middle; VU modes 0 horizontal bars, 1 vertical bars. Drawn about 25 times a second.
// - LrcLoad keeps the lyrics file of a player (0 when it can be read); the engine raises no lyrics
//   events, so LrcNotifEnableSet only records the switch.

#include "engine/Amp3djFader.h"
#include "engine/Amp3djVisual.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace engine {
class EngineCore;
struct EngineEvent;
} // namespace engine

class Amp3dj : public QObject {
    Q_OBJECT
    // First member: the sub-objects below are built on it.
    std::unique_ptr<engine::EngineCore> d;

public:
    static constexpr int PlayerCount = 4;
    static constexpr int ListCount = 3;
    static constexpr int EqualizerBands = 18;
    static constexpr int MaxTriggers = 8;

    enum Status { StatusEmpty = 0, StatusPlaying = 1, StatusPaused = 2, StatusStopped = 3 };
    enum Unit { UnitMilliseconds = 0, UnitSeconds = 1, UnitPercent = 4 };
    enum ListForm { FormM3U = 0, FormPLS = 1, FormWPL = 2 };
    enum ItemField { FieldPath = 0, FieldFileName = 1, FieldTitle = 10 };
    enum Result {
        Ok = 0,
        ErrArgument = -1,  // player, list, band, index, drive, unit or fader number out of range
        ErrNotLoaded = -2, // the player has nothing loaded
        ErrLoad = -3,      // the file is missing, empty, not audio or cannot be decoded
        ErrBusy = -4,      // a CD track is still being read into memory
        ErrTrack = -5,     // no such CD track, or not an audio track
        ErrFader = -6,     // fader disabled, not prepared or already running
        ErrListFile = -7,  // a list file cannot be read, parsed or written
        ErrNoOutput = -8,  // neither the sound card nor the null sink could start
        ErrFull = -9,      // no free position trigger
        NoDisc = -36       // no disc in the drive (no image)
    };

    explicit Amp3dj(QObject* parent = nullptr);
    ~Amp3dj() override;

    // --- Set-up (GUI thread) ---
    // Starts the audio output. players is clamped to 1..4 (all four exist anyway); window is the host
    // window (may be null); the other arguments are unused. Returns Ok or ErrNoOutput.
    int InitPlayers(int players, QWidget* window, int reserved1 = 0, int reserved2 = 0, int reserved3 = 0,
                    int reserved4 = 0);
    // Ok when the output runs, ErrNoOutput otherwise.
    int StartupQuery();
    // True when the output runs into the null sink because the machine has no sound device.
    bool NoOutputDevice() const;
    // True while the output is started but sleeps because nothing has been heard for a moment; the
    // next play wakes it.
    bool OutputSleeping() const;
    int LrcNotifEnableSet(int on);
    // Non-zero switches tempo detection of every later load on; 0 switches it off.
    int EnableBpmDetection(int on);

    // --- Decks (GUI thread) ---
    int LoadSound(int player, const QString& path);
    int LoadSong(int player, const QString& path);
    // True when a deck could load the file (it opens and decodes its first block); loads nothing.
    bool CanLoadSong(const QString& path) const;
    int LoadCDTrack(int player, int drive, int track);
    int Play(int player);
    int Stop(int player);
    int Pause(int player);
    int Resume(int player);
    int PlayerStatus(int player);
    int LrcLoad(int player, const QString& lyricsPath);

    // --- Position (GUI thread) ---
    // The unit of Seek: UnitMilliseconds, UnitSeconds or UnitPercent. A property, written directly.
    int PositionUnit = UnitSeconds;
    int Seek(int player, qint32 position);
    double PositionPercent(int player);
    int PositionMinutes(int player);
    int PositionSeconds(int player);
    QString DurationText(int player);
    // percent is clamped to 0..100.
    int SetPositionTrigger(int player, int id, double percent);

    // --- Levels (GUI thread) ---
    int SetVolume(int player, double volume); // clamped to 0..100
    double GetVolume(int player);             // the current volume, a fader's ramp included
    int SetTempo(int player, float percent);
    float GetTempo(int player);
    int SetPitch(int player, int pitch);
    int GetPitch(int player);

    // --- Fader sub-object (GUI thread): Fader.Prepare(0, in, out), Fader.Start(), ... ---
    Amp3djFader Fader;

    // --- Lists (GUI thread) ---
    int PlayListLoad(int list, const QString& path, int reserved = 0);
    int PlayListSave(int list, const QString& path, int form);
    int PlayListCount(int list);
    QString PlayListItem(int list, int index, int field);
    // ErrArgument for a path that a list file cannot hold as an entry (engine::IsListEntry).
    int PlayListAdd(int list, const QString& path, int position);
    int PlayListRemove(int list, int index); // index -1 removes every entry
    int PlayListReset(int list);

    // --- CD (GUI thread; drive 0 only) ---
    int CDTrackCount(int drive);
    QString CDTrackName(int drive, int track);
    QString CDTrackTitle(int drive, int track);

    // --- Equalizer (GUI thread) ---
    int SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled);
    int SetEqualizerBandGain(int player, int band, int gain);

    // --- Displays (GUI thread): SpectrumView.Create(player, host), SpectrumView.Mode(player, 4), ... ---
    Amp3djVisual SpectrumView;
    Amp3djVisual AltSpectrumView;
    Amp3djVisual VuMeter;
    int SpectrumViewEnable(int player, bool on);
    int AltSpectrumViewEnable(int player, bool on);

    // --- Offline rendering (GUI thread, for tests and tools) ---
    // Renders `frames` frames of the mix on the calling thread while InitPlayers has not started the
    // output, waiting for the decoders as needed so the result is exact, then emits every queued event
    // before returning. out (interleaved stereo float at 44100 Hz) may be null. Returns false while the
    // output runs.
    bool RenderOffline(int frames, float* out = nullptr);
    static constexpr int SampleRate = 44100;
    static constexpr int BlockFrames = 512; // the engine block: event cadence and trigger resolution

signals:
    void SongEnded(int player);
    void PlayStarted(int player);
    void BeatLatched(int player);
    void SongStopped(int player);
    void FadeFinished(int player);
    void PositionReset(int player);
    void PeakLevels(int player, int left, int right);
    void BpmDetected(int player, float bpm);
    void VolumeChanged(int player, float volume);
    void PositionTriggerReached(int player, int id);
    void BufferingProgress(int player, int track, int percent);
    void SoundLoaded(int player, int track);
    void FaderActive(int player);
    void FadeStarted(int player);
    void BufferingDone(int player, int track);

private:
    void emitEvent(const engine::EngineEvent& event);
};
