/*
 * Turns decoded slots into finished blocks of sound for one player. render() gets frames from
 * produce(), which either copies them from the reader or has the resampler pull them through the
 * stretcher, then equalizes, fades in, measures peaks, applies the volume and mixes in any tail.
 * Transport commands that interrupt sound first capture a tail with the old state and only then
 * change it. Serial numbers tie the reader's slots to the latest load or seek, and after a stop or
 * the song's end a new seek is needed before anything is read.
 */
#include "engine/DeckProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int ScratchFrames = TimeStretcher::PutLimit;
}

DeckProcessor::DeckProcessor(DeckReader& reader)
    : m_reader(reader), m_scratch(static_cast<size_t>(ScratchFrames) * 2), m_ramp(RampFrames),
      m_tail(static_cast<size_t>(RampFrames) * 2), m_tailSpare(static_cast<size_t>(RampFrames) * 2)
{
    m_pullStretched = [this](float* out, int frames) { return pullStretched(out, frames); };
    // Raised cosine: the gain and its slope both start and end smoothly, and a fade-out plus the
    // matching fade-in sum to one.
    for (int i = 0; i < RampFrames; ++i)
        m_ramp[static_cast<size_t>(i)] = float(0.5 - 0.5 * std::cos(M_PI * (i + 1) / (RampFrames + 1)));
}

DeckProcessor::~DeckProcessor() = default;

void DeckProcessor::resetChain()
{
    m_stretch.clear();
    m_resampler.reset();
    m_expectedOut = 0;
    m_stretchedOut = 0;
    m_stretchDone = false;
    // Only here can the stretcher be bypassed again. With tempo and pitch both 1, frames are then
    // copied straight from the reader.
    m_stretching = m_tempo != 1 || m_pitch != 1;
}

void DeckProcessor::load(quint32 serial, qint64 totalFrames)
{
    // Must come first: the tail is produced from the old song's slots, under the old serial and
    // through the old chain.
    captureTail();
    m_fadeIn = RampFrames;
    m_serial = serial;
    m_total = std::max<qint64>(0, totalFrames);
    m_status = m_total > 0 ? DeckStatus::Stopped : DeckStatus::Empty;
    m_starting = false;
    m_readPos = 0;
    m_sourceEnded = m_total == 0;
    resetChain();
    m_eq.reset();
}

void DeckProcessor::play()
{
    if (m_status == DeckStatus::Stopped) {
        m_status = DeckStatus::Playing;
        // Stays set until render() has real frames, so a pause or seek before that knows nothing
        // has been heard and needs no tail.
        m_starting = true;
        m_fadeIn = m_readPos > 0 ? 0 : RampFrames;
    } else if (m_status == DeckStatus::Paused) {
        resume();
    }
}

void DeckProcessor::stop()
{
    captureTail();
    rewind();
}

// Takes no tail, since render() also calls it when the song has run out. If play() follows without
// a seek(), m_sourceEnded is still set and, on the unstretched path, the next block reports the
// song as ended.
void DeckProcessor::rewind()
{
    if (m_status == DeckStatus::Empty)
        return;
    m_status = DeckStatus::Stopped;
    m_starting = false;
    m_readPos = 0;
    resetChain();
    m_sourceEnded = true; // nothing to read until the GUI thread re-seeks the reader
}

void DeckProcessor::pause()
{
    if (m_status == DeckStatus::Playing && !m_starting) {
        // The tail uses up to RampFrames of the song's sound, so resume() goes on after it instead
        // of repeating it.
        captureTail();
        m_status = DeckStatus::Paused;
    } else if (m_status == DeckStatus::Playing) { // not started yet: it simply does not start
        stop();
    }
}

void DeckProcessor::resume()
{
    if (m_status == DeckStatus::Paused) {
        m_status = DeckStatus::Playing;
        m_fadeIn = 0;
    }
}

void DeckProcessor::seek(quint32 serial, qint64 frame)
{
    if (m_status == DeckStatus::Playing && !m_starting) {
        captureTail();
        m_fadeIn = 0;
    } else if (m_starting) {
        // Still waiting for its first sound: a start at frame 0 plays as it is, any other start
        // fades in.
        m_fadeIn = frame > 0 ? 0 : RampFrames;
    }
    // Changed only after the tail is captured, because currentSlot() discards slots whose serial
    // is older than this one.
    m_serial = serial;
    m_readPos = std::clamp<qint64>(frame, 0, m_total);
    m_sourceEnded = false;
    resetChain();
}

void DeckProcessor::setVolume(float volume, bool immediate)
{
    m_volumeTarget = std::clamp(volume, 0.0f, 100.0f);
    // Without this, render() glides from m_volumeNow to the target over its next block.
    if (immediate)
        m_volumeNow = m_volumeTarget;
}

void DeckProcessor::setTempo(float percent)
{
    m_tempo = 1 + percent / 100;
    m_stretch.setTempo(m_tempo / m_pitch);
    m_stretching = m_stretching || m_tempo != 1 || m_pitch != 1;
}

void DeckProcessor::setPitch(float percent)
{
    m_pitch = 1 + percent / 100;
    // Resampling by m_pitch also changes the speed, so the stretcher makes up for it. At +6
    // percent pitch and normal tempo it runs at 1 / 1.06, about 0.943, and the resampler's 1.06
    // brings the length back. The percentage must stay above -100, as m_pitch is a divisor.
    m_stretch.setTempo(m_tempo / m_pitch);
    // Can only switch the stretcher on. Going back to normal keeps the sound in it until the next
    // reset, so frames still inside are not lost.
    m_stretching = m_stretching || m_tempo != 1 || m_pitch != 1;
}

void DeckProcessor::setTrigger(int id, float percent)
{
    Trigger* slot = nullptr;
    for (Trigger& t : m_triggers) {
        if (t.percent >= 0 && t.id == id)
            slot = &t;
    }
    // A known id reuses its slot; a new one takes the first free slot, and is ignored if there is
    // none. A negative percent frees the slot.
    if (!slot) {
        for (Trigger& t : m_triggers) {
            if (t.percent < 0 && !slot)
                slot = &t;
        }
    }
    if (!slot)
        return;
    slot->id = id;
    slot->percent = percent;
    // A trigger already passed stays unarmed: one set at 50 while the song is at 60 fires only
    // after the position has been below 50 again.
    slot->armed = percentAt(position()) < percent;
}

// Takes the next RampFrames of sound, as the listener would have heard them (volume included), and fades
// them out; a tail still sounding from an earlier command is kept under it.
void DeckProcessor::captureTail()
{
    if (m_status != DeckStatus::Playing || m_starting)
        return;
    float* fresh = m_tailSpare.data();
    // This moves the read position on, so what follows the command continues after the tail.
    const int n = produce(fresh, RampFrames);
    m_eq.process(fresh, n);
    fadeIn(fresh, n);
    const float volume = m_volumeNow / 100; // the tail keeps the volume it was heard at
    for (int i = 0; i < n; ++i) {
        // Spreads the whole ramp over however many frames were available. With n = 64 the index
        // goes 255, 251, ... 3, so a short tail still ends near silence. With n = 0 the loop, and
        // so the division, never runs.
        const float gain = volume * m_ramp[static_cast<size_t>((RampFrames - 1) - i * RampFrames / n)];
        fresh[i * 2] *= gain;
        fresh[i * 2 + 1] *= gain;
    }
    // An older tail may be longer than the new one, and its frames are added to this silence: n =
    // 64 with 200 old frames left gives a tail of 200.
    std::fill(fresh + n * 2, fresh + RampFrames * 2, 0.0f);
    const int old = m_tailLength - m_tailPos;
    for (int i = 0; i < old; ++i) {
        fresh[i * 2] += m_tail[static_cast<size_t>(m_tailPos + i) * 2];
        fresh[i * 2 + 1] += m_tail[static_cast<size_t>(m_tailPos + i) * 2 + 1];
    }
    m_tail.swap(m_tailSpare);
    m_tailLength = std::max(n, old);
    m_tailPos = 0;
}

void DeckProcessor::fadeIn(float* out, int frames)
{
    // m_fadeIn persists between calls, so a fade can span several blocks.
    for (int i = 0; i < frames && m_fadeIn < RampFrames; ++i, ++m_fadeIn) {
        out[i * 2] *= m_ramp[static_cast<size_t>(m_fadeIn)];
        out[i * 2 + 1] *= m_ramp[static_cast<size_t>(m_fadeIn)];
    }
}

void DeckProcessor::mixTail(float* out, int frames)
{
    const int n = std::min(frames, m_tailLength - m_tailPos);
    for (int i = 0; i < n; ++i) {
        out[i * 2] += m_tail[static_cast<size_t>(m_tailPos + i) * 2];
        out[i * 2 + 1] += m_tail[static_cast<size_t>(m_tailPos + i) * 2 + 1];
    }
    m_tailPos += n;
}

// The last RampFrames before the stretched song's end fade out; `owed` is what was left before these.
void DeckProcessor::fadeStretchedEnd(float* out, int frames, qint64 owed)
{
    for (int i = 0; i < frames; ++i) {
        // With owed = 300, the first 44 frames pass unchanged, frame 44 has 256 left and gets
        // m_ramp[255], and the gain falls from there. The next call continues from its own smaller
        // owed.
        const qint64 left = owed - i; // frames to the end, this one included
        if (left > RampFrames)
            continue;
        const float gain = left > 0 ? m_ramp[static_cast<size_t>(left - 1)] : 0.0f;
        out[i * 2] *= gain;
        out[i * 2 + 1] *= gain;
    }
}

double DeckProcessor::percentAt(qint64 frame) const
{
    return m_total > 0 ? std::clamp(100.0 * double(frame) / double(m_total), 0.0, 100.0) : 0.0;
}

qint64 DeckProcessor::position() const
{
    if (!m_stretching)
        return m_readPos;
    // Stretched frames not yet heard, converted back to source frames. At tempo 1.5 and pitch 1,
    // with 6000 expected, 5000 taken and 200 buffered, 1200 * 1.5 = 1800 frames are taken off
    // m_readPos.
    const double inFlight = (m_expectedOut - double(m_stretchedOut) + m_resampler.buffered()) * (m_tempo / m_pitch);
    return std::clamp<qint64>(m_readPos - std::llround(inFlight), 0, m_total);
}

// The reader's slot that holds m_readPos, once slots of earlier loads and seeks are dropped; null while
// the reader has not got there.
const DeckReader::Slot* DeckProcessor::currentSlot()
{
    for (;;) {
        const DeckReader::Slot* slot = m_reader.front();
        if (!slot && m_offline) {
            m_reader.waitForSlot();
            slot = m_reader.front();
        }
        if (!slot)
            return nullptr;
        // An offset equal to slot->frames is accepted so that an empty last slot, which only
        // carries the end flag, reaches readSource().
        const qint64 offset = m_readPos - slot->startFrame;
        if (slot->serial == m_serial && offset >= 0 && offset <= slot->frames)
            return slot;
        // A newer slot is left in place for the seek command still to come. The unsigned distance
        // limits this to serials less than 0x40000000 ahead; others are dropped.
        if (slot->serial > m_serial && slot->serial - m_serial < 0x40000000u)
            return nullptr; // data of a seek this thread has not been told of yet
        m_reader.pop();     // data of an earlier load or seek
    }
}

void DeckProcessor::prime(std::chrono::steady_clock::time_point deadline)
{
    if (m_status != DeckStatus::Playing || m_sourceEnded)
        return;
    while (!currentSlot()) {
        // currentSlot() has dropped outdated slots, so one still in front belongs to a newer seek.
        // waitForSlot() also succeeds when the reader is idle, hence the second look.
        if (m_reader.front() || !m_reader.waitForSlot(deadline) || !m_reader.front())
            return; // data of a newer seek, the deadline, or nothing more to read
    }
}

int DeckProcessor::readSource(float* out, int frames)
{
    int done = 0;
    while (done < frames && !m_sourceEnded) {
        const DeckReader::Slot* slot = currentSlot();
        if (!slot)
            break; // the reader is behind: an underrun
        const qint64 offset = m_readPos - slot->startFrame;
        const int n = static_cast<int>(std::min<qint64>(frames - done, slot->frames - offset));
        std::memcpy(out + done * 2, slot->data.data() + offset * 2, sizeof(float) * 2 * static_cast<size_t>(n));
        done += n;
        m_readPos += n;
        if (offset + n == slot->frames) {
            // Copied before pop(), after which the worker may refill the slot.
            const bool end = slot->end;
            m_reader.pop();
            m_sourceEnded = end;
        }
    }
    return done;
}

int DeckProcessor::pullStretched(float* out, int frames)
{
    const double sourcePerOut = m_tempo / m_pitch;
    int got = 0;
    while (got < frames && !m_stretchDone) {
        // Once the source has ended, the song ends where its last frame comes out of the stretcher.
        const qint64 left = m_sourceEnded ? m_stretch.framesToEnd() : -1;
        if (left == 0) {
            m_stretchDone = true;
            break;
        }
        // Output is drained before more input is given. Near the end, want is capped so that none
        // of the silence pushed in behind the song is delivered.
        if (m_stretch.available() > 0) {
            const int want = static_cast<int>(left > 0 ? std::min<qint64>(frames - got, left) : frames - got);
            const int n = m_stretch.receive(out + got * 2, want);
            if (left > 0)
                fadeStretchedEnd(out + got * 2, n, left);
            got += n;
            m_stretchedOut += n;
            continue;
        }
        if (!m_sourceEnded) {
            const int k = readSource(m_scratch.data(), ScratchFrames);
            if (k > 0) {
                m_stretch.put(m_scratch.data(), k);
                // Each batch is counted at the ratio in force when it went in: 1000 frames at 1.25
                // add 800.
                m_expectedOut += k / sourcePerOut;
                continue;
            }
            // readSource() can return 0 and still set m_sourceEnded, by taking an empty last slot;
            // that is the end, not an underrun.
            if (!m_sourceEnded)
                break; // underrun
        }
        // The source has ended: push silence through until its last frame has come out.
        m_stretch.markEnd();
        // This silence is left out of m_expectedOut, so position() does not count it as part of
        // the song.
        std::fill(m_scratch.begin(), m_scratch.end(), 0.0f);
        m_stretch.put(m_scratch.data(), ScratchFrames);
    }
    return got;
}

int DeckProcessor::produce(float* out, int frames)
{
    if (!m_stretching)
        return readSource(out, frames);
    return m_resampler.process(out, frames, m_pitch, m_pullStretched);
}

void DeckProcessor::updateTriggers(double startPercent, double endPercent, BlockResult& result)
{
    for (Trigger& t : m_triggers) {
        if (t.percent < 0)
            continue;
        // Arms again whenever a block starts below the mark, as after a seek back. For a trigger
        // at 50, a block from 49.9 to 50.1 fires it once, and the next starts past it. Each slot
        // fires at most once per block, so result.fired cannot overflow.
        if (startPercent < t.percent)
            t.armed = true;
        if (t.armed && endPercent >= t.percent) {
            t.armed = false;
            result.fired[result.firedCount++] = t.id;
        }
    }
}

void DeckProcessor::render(float* out, int frames, bool offline, BlockResult& result)
{
    result = BlockResult();
    m_offline = offline;
    const bool playing = m_status == DeckStatus::Playing;
    // A deck that is not playing still has to render while a tail is left.
    if (!playing && m_tailPos == m_tailLength) {
        std::fill_n(out, frames * 2, 0.0f);
        return;
    }
    // Taken before produce() moves the position.
    const double startPercent = percentAt(position());
    const int n = playing ? produce(out, frames) : 0;
    std::fill(out + n * 2, out + frames * 2, 0.0f);
    if (n > 0 && m_starting) {
        m_starting = false;
        result.started = true;
    }
    m_eq.process(out, n);
    fadeIn(out, n);

    // Peaks are taken before volume and tail, so they show the song's own level whatever the
    // volume is.
    float peakL = 0, peakR = 0;
    for (int i = 0; i < frames; ++i) {
        peakL = std::max(peakL, std::abs(out[i * 2]));
        peakR = std::max(peakR, std::abs(out[i * 2 + 1]));
    }
    result.peakLeft = static_cast<int>(std::min(1.0f, peakL) * 32767);
    result.peakRight = static_cast<int>(std::min(1.0f, peakR) * 32767);

    const float from = m_volumeNow / 100, to = m_volumeTarget / 100;
    for (int i = 0; i < frames; ++i) {
        // The i + 1 makes the last frame land on the target: from 1 to 0 over four frames gives
        // 0.75, 0.5, 0.25, 0.
        const float gain = from + (to - from) * float(i + 1) / float(frames);
        out[i * 2] *= gain;
        out[i * 2 + 1] *= gain;
    }
    m_volumeNow = m_volumeTarget;
    // Comes after the volume because the tail already contains the volume it was heard at.
    mixTail(out, frames);

    if (!playing)
        return;
    // A short block alone may be an underrun; only the end flag of the path in use makes it the
    // end. Triggers then see 100, and rewind() comes last because it resets the position.
    const bool ended = n < frames && (m_stretching ? m_stretchDone : m_sourceEnded);
    updateTriggers(startPercent, ended ? 100.0 : percentAt(position()), result);
    if (ended) {
        result.ended = true;
        rewind();
    }
}

} // namespace engine
