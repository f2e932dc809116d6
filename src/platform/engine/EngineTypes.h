#pragma once
// What the engine's threads tell each other: events (audio thread and workers to the GUI thread) and
// commands (GUI thread to the audio thread). Plain values, copied through lock-free queues.

#include <QtGlobal>

#include <array>

namespace engine {

constexpr int Players = 4;
constexpr int Bands = 18;
constexpr int Triggers = 8;
constexpr int Rate = 44100;
constexpr int Block = 512; // frames per engine block: the cadence of events and fader steps

enum class EventType {
    SongEnded,
    PlayStarted,
    BeatLatched,
    SongStopped,
    FadeFinished,
    PositionReset,
    PeakLevels,
    BpmDetected,
    VolumeChanged,
    PositionTriggerReached,
    BufferingProgress,
    SoundLoaded,
    FaderActive,
    FadeStarted,
    BufferingDone
};

struct EngineEvent {
    EngineEvent() = default;
    EngineEvent(EventType t, int p, int first = 0, int second = 0, float v = 0)
        : type(t), player(p), a(first), b(second), value(v)
    {
    }

    EventType type = EventType::SongEnded;
    int player = 0;
    int a = 0;       // left peak, trigger id, CD track
    int b = 0;       // right peak, percent
    float value = 0; // bpm, volume
};

// The state a player is in, as the audio thread sees it (values are Amp3dj::Status).
enum class DeckStatus : int { Empty = 0, Playing = 1, Paused = 2, Stopped = 3 };

// Biquad coefficients, normalised (a0 = 1).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    bool isIdentity() const { return b0 == 1 && b1 == 0 && b2 == 0 && a1 == 0 && a2 == 0; }
};

// A fade worked out by the GUI thread; frames are at Rate.
struct FadePlan {
    int in = -1, out = -1;
    qint64 inDelay = 0, inTime = 0, outDelay = 0, outTime = 0;
    float inFrom = 0, inTo = 0, outFrom = 0;
    bool stopOutgoing = true;
};

enum class CommandType {
    Load, // serial, frame = total frames (0 = unloaded)
    Play, // tempoKnown unused
    Stop,
    Pause, // flag = tempo known (raise BeatLatched)
    Resume,
    Seek,      // serial, frame
    Volume,    // value
    Tempo,     // value = percent
    Pitch,     // value = percent
    EqBand,    // id = band, biquad, flag = on
    EqPreGain, // value = linear gain
    Trigger,   // id, value = percent (negative removes)
    FaderStart,
    FaderStop
};

struct Command {
    Command() = default;
    Command(CommandType t, int p) : type(t), player(p) {}

    CommandType type = CommandType::Play;
    int player = 0;
    quint32 seq = 0; // the player's command number, so the GUI knows when the audio thread caught up
    quint32 serial = 0;
    qint64 frame = 0;
    float value = 0;
    int id = 0;
    bool flag = false;
    Biquad biquad;
    FadePlan fade;
};

} // namespace engine
