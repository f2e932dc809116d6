/*
 * Runs a crossfade on a clock counted in rendered frames. Around each block, beforeBlock() sets
 * the volumes both decks should reach by its end, and afterBlock() advances the clock by the same
 * number of frames and finishes once the ramps are over. Once m_outGone is set, the outgoing deck
 * is left alone and only the incoming ramp decides the end.
 */
#include "engine/CrossFade.h"

#include "engine/DeckProcessor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The two tests also cover a length of 0, which therefore never reaches the division. With delay
// 100, length 400 and a ramp from 100 to 0, t = 200 gives 75.
float Ramp(qint64 t, qint64 delay, qint64 length, float from, float to)
{
    if (t <= delay)
        return from;
    if (t >= delay + length)
        return to;
    return from + (to - from) * float(t - delay) / float(length);
}
} // namespace

void CrossFade::start(const FadePlan& plan, Decks decks)
{
    m_plan = plan;
    m_running = true;
    m_clock = 0;
    m_active = false;
    m_inStarted = false;
    m_outHeld = false;
    // A negative out means there is no outgoing player; it must be tested first because it cannot
    // index decks.
    m_outGone = m_plan.out < 0 || decks[m_plan.out]->status() == DeckStatus::Empty;
    // No volume in range equals -1, so the first report of each player always goes out.
    m_inReported = m_outReported = -1;
    m_post({EventType::FadeStarted, m_plan.in});
    decks[m_plan.in]->setVolume(m_plan.inFrom, true);
    reportVolume(m_plan.in, m_plan.inFrom, m_inReported, true);
}

float CrossFade::inVolumeAt(qint64 t) const
{
    return Ramp(t, m_plan.inDelay, m_plan.inTime, m_plan.inFrom, m_plan.inTo);
}

float CrossFade::outVolumeAt(qint64 t) const
{
    return Ramp(t, m_plan.outDelay, m_plan.outTime, m_plan.outFrom, 0);
}

// Reports a volume when it has passed a whole step since the last report, or when forced and changed.
void CrossFade::reportVolume(int player, float volume, float& last, bool force)
{
    const bool stepped = std::floor(volume) != std::floor(last);
    if (!(stepped || (force && volume != last)))
        return;
    last = volume;
    m_post({EventType::VolumeChanged, player, 0, 0, volume});
}

void CrossFade::beforeBlock(int frames, Decks decks)
{
    if (!m_running)
        return;
    DeckProcessor* in = decks[m_plan.in];
    if (!m_active && m_clock >= std::min(m_plan.inDelay, m_outGone ? m_plan.inDelay : m_plan.outDelay)) {
        m_active = true;
        m_post({EventType::FaderActive, m_plan.in});
    }
    // The delay is compared with the start of the block, so the start falls on a block boundary:
    // with blocks of 512 and a delay of 1000, play() comes at clock 1024.
    if (!m_inStarted && m_clock >= m_plan.inDelay) {
        m_inStarted = true;
        in->play(); // a stopped player starts, a paused one resumes, a playing one goes on
    }
    // The deck glides from its previous volume to the new target across the block, so the target
    // is the ramp's value at the block's end.
    const qint64 end = m_clock + frames;
    const float inVolume = inVolumeAt(end);
    in->setVolume(inVolume, false);
    // Forcing the last value reports it even within the same whole step, such as 80.2 going to
    // 80.5.
    reportVolume(m_plan.in, inVolume, m_inReported, inVolume == m_plan.inTo);
    if (!m_outGone) {
        const float outVolume = outVolumeAt(end);
        decks[m_plan.out]->setVolume(outVolume, false);
        reportVolume(m_plan.out, outVolume, m_outReported, outVolume == 0);
    }
}

void CrossFade::afterBlock(int frames, Decks decks)
{
    if (!m_running)
        return;
    m_clock += frames;
    if (m_clock >= m_plan.inDelay + m_plan.inTime && (m_outGone || m_clock >= m_plan.outDelay + m_plan.outTime))
        finish(decks);
}

bool CrossFade::holdEnd(int player)
{
    if (!m_running || player != m_plan.out || m_outGone)
        return false;
    m_outHeld = true;
    return true;
}

void CrossFade::incomingEnded(Decks decks)
{
    if (m_running)
        finish(decks);
}

void CrossFade::leave(int player, Decks decks)
{
    if (!m_running)
        return;
    // Only the running flag is cleared: no event is posted and the outgoing deck keeps the volume
    // it has reached.
    if (player == m_plan.in) {
        m_running = false;
        return;
    }
    if (player != m_plan.out || m_outGone)
        return;
    m_outGone = true;
    decks[m_plan.out]->setVolume(m_plan.outFrom, true);
    m_post({EventType::VolumeChanged, m_plan.out, 0, 0, m_plan.outFrom});
}

void CrossFade::finish(Decks decks)
{
    m_running = false;
    const int in = m_plan.in, out = m_plan.out;
    decks[in]->setVolume(m_plan.inTo, false);
    reportVolume(in, m_plan.inTo, m_inReported, true);
    // A song that ended by itself during the fade is reported now, whether or not the fade stops its deck.
    bool outEnded = m_outHeld && !m_outGone;
    if (!m_outGone && m_plan.stopOutgoing) {
        DeckProcessor* o = decks[out];
        // The status must be read before stop(), which changes it to Stopped.
        outEnded = outEnded || o->status() == DeckStatus::Playing || o->status() == DeckStatus::Paused;
        o->stop();
        // The volume comes back only after stop(), because the tail made there is scaled by the
        // current volume. Restoring it first would let the faded song be heard again at outFrom.
        o->setVolume(m_plan.outFrom, true);
        m_post({EventType::VolumeChanged, out, 0, 0, m_plan.outFrom});
    }
    m_post({EventType::FadeFinished, in});
    if (outEnded) {
        m_post({EventType::SongEnded, out});
        m_post({EventType::PositionReset, out});
    }
}

} // namespace engine
