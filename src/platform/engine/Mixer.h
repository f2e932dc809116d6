#pragma once
// The audio thread's side of the engine: takes commands, runs the four players and the fader block by
// block, mixes into the output and reports events and state back without locking or allocating.
//
// Threads: render() on the audio thread (or on the GUI thread while rendering offline, when the
// output is not running); send(), popEvent(), published() and tap() on the GUI thread; applyCommands()
// on whichever thread renders.

#include "engine/CrossFade.h"
#include "engine/DeckProcessor.h"
#include "engine/EngineTypes.h"
#include "engine/Limiter.h"
#include "engine/SpscQueue.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace engine {

// What the audio thread last did to a player, for the GUI thread to read at any time.
struct PublishedDeck {
    std::atomic<quint32> seq{0}; // the last command applied
    std::atomic<int> status{0};  // DeckStatus
    std::atomic<qint64> position{0};
    std::atomic<qint64> total{0};
};

// The latest output of a player for the displays: a ring of mono samples and the block's peaks.
struct VisualTap {
    static constexpr int Size = 2048;
    std::array<std::atomic<float>, Size> mono{};
    std::atomic<unsigned> written{0};
    std::atomic<float> peakLeft{0}, peakRight{0};
};

class Mixer {
public:
    explicit Mixer(const std::array<DeckReader*, Players>& readers);
    ~Mixer();

    bool send(const Command& command);
    bool popEvent(EngineEvent& event) { return m_events.pop(event); }
    const PublishedDeck& published(int player) const { return m_published[player]; }
    const VisualTap& tap(int player) const { return m_taps[player]; }

    void applyCommands();
    // See DeckProcessor::prime(): every playing player, on the thread that renders while the output sleeps.
    void prime(std::chrono::steady_clock::time_point deadline);
    void render(float* out, int frames, bool offline);
    static constexpr int QuietFrames = Rate / 2;
    // Frames of exact silence that the output has ended with, up to QuietFrames. Any thread.
    int silentFrames() const { return m_silentOutput.load(std::memory_order_relaxed); }
    // The output has been exactly silent for a while (longer than any device holds): stopping the
    // stream now cuts nothing a listener would hear. Any thread.
    bool quiet() const { return silentFrames() >= QuietFrames; }

private:
    void apply(const Command& c);
    void renderBlock(float* out, int frames, bool offline);
    void post(const EngineEvent& event);
    void publish(int player);
    bool playingOrPaused(int player) const;

    std::array<std::unique_ptr<DeckProcessor>, Players> m_decks;
    DeckProcessor* m_deckPointers[Players];
    CrossFade m_fade;
    Limiter m_limiter;
    SpscQueue<Command> m_commands{4096};
    SpscQueue<EngineEvent> m_events{16384};
    std::array<PublishedDeck, Players> m_published;
    std::array<VisualTap, Players> m_taps;
    std::array<int, Players> m_silentFrames{};    // audio thread: frames of silence in a row, capped
    std::atomic<int> m_silentOutput{QuietFrames}; // the same for the mixed output; nothing played yet
    std::vector<float> m_deckBuffer;
};

} // namespace engine
