#pragma once
// The fader's work on the audio thread: starts the incoming player after its delay, ramps both volumes
// block by block, takes the outgoing player out and reports each step as an event, in the order the
// player window relies on (see Amp3dj.h). Audio thread only.

#include "engine/EngineTypes.h"

#include <functional>

namespace engine {

class DeckProcessor;

class CrossFade {
public:
    using Post = std::function<void(const EngineEvent&)>;
    using Decks = DeckProcessor* const*;

    explicit CrossFade(Post post) : m_post(std::move(post)) {}

    void start(const FadePlan& plan, Decks decks);
    void cancel() { m_running = false; }
    bool running() const { return m_running; }
    bool involves(int player) const { return m_running && (player == m_plan.in || player == m_plan.out); }
    bool isIncoming(int player) const { return m_running && player == m_plan.in; }
    // The incoming player is waiting for its delay: it counts as playing.
    bool waitingToStart(int player) const { return isIncoming(player) && !m_inStarted; }

    // Around each block: before sets this block's volumes and starts the incoming player on time;
    // after moves the clock on and ends the fade when both ramps are done.
    void beforeBlock(int frames, Decks decks);
    void afterBlock(int frames, Decks decks);

    // The outgoing song ended by itself: its SongEnded waits for the end of the fade.
    bool holdEnd(int player);
    // The incoming song ended by itself: the fade ends at once.
    void incomingEnded(Decks decks);
    // A player of the fade was stopped or loaded by a command: the incoming one cancels the fade; the
    // outgoing one leaves it with its volume back, and the fade-in goes on alone.
    void leave(int player, Decks decks);

private:
    void reportVolume(int player, float volume, float& last, bool force);
    void finish(Decks decks);
    float inVolumeAt(qint64 t) const;
    float outVolumeAt(qint64 t) const;

    Post m_post;
    FadePlan m_plan;
    bool m_running = false;
    qint64 m_clock = 0;
    bool m_active = false;
    bool m_inStarted = false;
    bool m_outHeld = false;
    bool m_outGone = false;
    float m_inReported = -1, m_outReported = -1; // last volumes reported
};

} // namespace engine
