/*
 * Turns queued commands into deck and fader calls and mixes the decks into one limited stereo
 * output. Each block first drains the commands, then lets the fader act, renders and sums the
 * decks, lets the fader finish, limits the sum and publishes every deck's state. Events go back
 * through one queue and state through atomics, so the rendering thread waits for no reader.
 */
#include "engine/Mixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Levels and volume reports may be dropped when the GUI thread falls far behind; other events never.
constexpr size_t ReservedForEssentials = 512;
} // namespace

Mixer::Mixer(const std::array<DeckReader*, Players>& readers)
    : m_fade([this](const EngineEvent& e) { post(e); }), m_deckBuffer(Block * 2)
{
    // Each reader is dereferenced here, so none may be null. m_decks owns the processors;
    // m_deckPointers is the plain view of them handed to the fader.
    for (int p = 0; p < Players; ++p) {
        m_decks[p] = std::make_unique<DeckProcessor>(*readers[p]);
        m_deckPointers[p] = m_decks[p].get();
    }
}

Mixer::~Mixer() = default;

bool Mixer::send(const Command& command)
{
    return m_commands.push(command);
}

void Mixer::post(const EngineEvent& event)
{
    const bool optional = event.type == EventType::PeakLevels || event.type == EventType::VolumeChanged;
    // With 511 slots free a PeakLevels event is dropped, while a SongEnded is still pushed.
    if (optional && m_events.freeSpace() < ReservedForEssentials)
        return;
    m_events.push(event);
}

bool Mixer::playingOrPaused(int player) const
{
    const DeckStatus s = m_decks[player]->status();
    return s == DeckStatus::Playing || s == DeckStatus::Paused;
}

void Mixer::publish(int player)
{
    const DeckProcessor& deck = *m_decks[player];
    PublishedDeck& out = m_published[player];
    // A deck the fader has yet to start is shown as playing, whatever its own status says.
    const DeckStatus status = m_fade.waitingToStart(player) ? DeckStatus::Playing : deck.status();
    out.status.store(static_cast<int>(status), std::memory_order_relaxed);
    out.position.store(deck.position(), std::memory_order_relaxed);
    out.total.store(deck.totalFrames(), std::memory_order_relaxed);
}

void Mixer::applyCommands()
{
    Command c;
    while (m_commands.pop(c)) {
        apply(c);
        publish(c.player);
        // Stored last, with release: a thread that reads this number with acquire also sees the
        // state published just above.
        m_published[c.player].seq.store(c.seq, std::memory_order_release);
    }
}

void Mixer::prime(std::chrono::steady_clock::time_point deadline)
{
    // The deadline is one point in time shared by all decks, so time spent on the first is gone
    // for the rest.
    for (const auto& deck : m_decks)
        deck->prime(deadline);
}

void Mixer::apply(const Command& c)
{
    DeckProcessor& deck = *m_decks[c.player];
    const bool inFade = m_fade.involves(c.player);
    switch (c.type) {
    case CommandType::Load:
    case CommandType::Stop: {
        // Asked before leave() and stop() change the answer. Stopping a player that was already
        // stopped then posts no events.
        const bool was = playingOrPaused(c.player) || m_fade.waitingToStart(c.player);
        if (inFade)
            m_fade.leave(c.player, m_deckPointers);
        if (c.type == CommandType::Load) {
            deck.load(c.serial, c.frame);
        } else {
            deck.stop();
            deck.seek(c.serial, 0);
            if (was) {
                post({EventType::SongStopped, c.player});
                post({EventType::PositionReset, c.player});
            }
        }
        break;
    }
    case CommandType::Play:
        // Seeking within the same command leaves no block that could play from the old position.
        if (c.flag)
            deck.seek(c.serial, c.frame);
        deck.play();
        break;
    case CommandType::Pause: {
        const bool was = deck.status() == DeckStatus::Playing && !deck.starting();
        deck.pause();
        if (was && c.value > 0) // its tempo is known: the pause point is its latched beat
            post({EventType::BeatLatched, c.player});
        break;
    }
    case CommandType::Resume:
        deck.resume();
        break;
    case CommandType::Seek:
        deck.seek(c.serial, c.frame);
        break;
    case CommandType::Volume:
        deck.setVolume(c.value, false);
        break;
    case CommandType::Tempo:
        deck.setTempo(c.value);
        break;
    case CommandType::Pitch:
        deck.setPitch(c.value);
        break;
    case CommandType::EqBand:
        deck.equalizer().setBand(c.id, c.biquad, c.flag);
        break;
    case CommandType::EqPreGain:
        deck.equalizer().setPreGain(c.value);
        break;
    case CommandType::Trigger:
        deck.setTrigger(c.id, c.value);
        break;
    case CommandType::FaderStart:
        // With the flag set, fade.in must be a valid player index. The seek comes first so that
        // the fade starts from the new position.
        if (c.flag)
            m_decks[c.fade.in]->seek(c.serial, c.frame);
        m_fade.start(c.fade, m_deckPointers);
        break;
    case CommandType::FaderStop:
        m_fade.cancel();
        break;
    }
}

// A request for 1200 frames runs as blocks of 512, 512 and 176. m_deckBuffer has room for one
// Block, so renderBlock() must not get more.
void Mixer::render(float* out, int frames, bool offline)
{
    // The output pulls whole blocks; only the tail of an offline render can be shorter.
    for (int done = 0; done < frames; done += Block)
        renderBlock(out + done * 2, std::min(Block, frames - done), offline);
}

void Mixer::renderBlock(float* out, int frames, bool offline)
{
    applyCommands();
    m_fade.beforeBlock(frames, m_deckPointers);
    std::fill_n(out, frames * 2, 0.0f);
    for (int p = 0; p < Players; ++p) {
        DeckProcessor& deck = *m_decks[p];
        // Read before render(), so the block in which a song ends still reports its peaks.
        const bool playing = deck.status() == DeckStatus::Playing;
        DeckProcessor::BlockResult r;
        deck.render(m_deckBuffer.data(), frames, offline, r);
        if (r.started)
            post({EventType::PlayStarted, p});
        if (playing && !deck.starting())
            post({EventType::PeakLevels, p, r.peakLeft, r.peakRight});
        for (int i = 0; i < r.firedCount; ++i)
            post({EventType::PositionTriggerReached, p, r.fired[i]});
        // While the fader holds the end back, neither event below is posted.
        if (r.ended && !m_fade.holdEnd(p)) {
            if (m_fade.isIncoming(p))
                m_fade.incomingEnded(m_deckPointers);
            post({EventType::SongEnded, p});
            post({EventType::PositionReset, p});
        }
        VisualTap& tap = m_taps[p];
        float peakL = 0, peakR = 0;
        // Once the tap holds nothing but silence, a silent deck leaves it alone: the displays see that
        // nothing new came and draw nothing.
        const bool feedTap = m_silentFrames[p] <= VisualTap::Size;
        // This thread is the sole writer, so a relaxed load is enough. The count may wrap: 2048
        // divides its range, and the ring positions carry on.
        unsigned w = tap.written.load(std::memory_order_relaxed);
        for (int i = 0; i < frames; ++i) {
            const float l = m_deckBuffer[i * 2], rr = m_deckBuffer[i * 2 + 1];
            out[i * 2] += l;
            out[i * 2 + 1] += rr;
            peakL = std::max(peakL, std::abs(l));
            peakR = std::max(peakR, std::abs(rr));
            if (feedTap)
                tap.mono[w % VisualTap::Size].store((l + rr) * 0.5f, std::memory_order_relaxed);
            ++w;
        }
        // One nonzero sample resets the count, and the cap keeps it from overflowing. In 512-frame
        // blocks, feedTap sees 0, 512, 1024, 1536 and 2048, so five silent blocks are written
        // before 2560 stops it.
        m_silentFrames[p] = peakL == 0 && peakR == 0 ? std::min(m_silentFrames[p] + frames, 2 * VisualTap::Size) : 0;
        if (feedTap)
            tap.written.store(w, std::memory_order_release);
        tap.peakLeft.store(peakL, std::memory_order_relaxed);
        tap.peakRight.store(peakR, std::memory_order_relaxed);
    }
    m_fade.afterBlock(frames, m_deckPointers);
    // Limiting has to follow the summing: four decks at 0.5 can add up to 2.0, which the limiter
    // scales by about 0.446.
    m_limiter.process(out, frames);
    const bool silent = std::all_of(out, out + frames * 2, [](float v) { return v == 0.0f; });
    // At 512 frames a block, 44 silent blocks reach the cap of 22050, and quiet() turns true.
    m_silentOutput.store(silent ? std::min(silentFrames() + frames, QuietFrames) : 0, std::memory_order_relaxed);
    // Published after afterBlock(), so the state includes what the fader did to the decks.
    for (int p = 0; p < Players; ++p)
        publish(p);
}

} // namespace engine
