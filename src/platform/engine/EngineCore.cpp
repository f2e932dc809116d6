/*
 * Turns calls made on the GUI thread into numbered commands for the audio thread, and gathers what
 * comes back into one ordered queue of events for the emitter. A transport call first sets the
 * deck's expected state, gives the reader a new serial where the position changes, and then goes
 * through send(). Until the mixer publishes the number of that command, status() and
 * positionFrames() answer from the expected state, so a caller sees the effect of its call at
 * once. Mixer events enter through drain(), worker results through append(), and both leave
 * through deliver().
 */
#include "engine/EngineCore.h"

#include "audio/AudioOutput.h"
#include "cddrive/CdDisc.h"
#include "engine/Amp3dj.h"
#include "engine/DeckSource.h"
#include "engine/Equalizer.h"
#include "engine/PlayLists.h"
#include "engine/TempoDetector.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

namespace {
constexpr int PollMs = 10;
// 50 polls of 10 ms: about half a second without a playing deck or a fade before the poll may
// sleep.
constexpr int IdlePollsBeforeSleep = 50;
constexpr int PrimeWaitMs = 100;
// Ten minutes. The fade times and delays are cut to this before they become frames.
constexpr qint64 MaxFaderMs = 600000;
constexpr int OfflineChunk = Block * 16; // frames rendered between two looks at the event queue
// Only level reports are dropped at this limit; other events are queued beyond it, since each of
// them is reported once.
constexpr size_t MaxPendingEvents = 4096;

qint64 MsToFrames(qint64 ms)
{
    // Multiplying first keeps the fraction until the end, which is then cut off: at a rate of
    // 44100, 1 ms gives 44 frames and 10 ms gives 441.
    return ms * Rate / 1000;
}
} // namespace

EngineCore::EngineCore() : m_lists(std::make_unique<PlayLists>())
{
    // The mixer gets plain pointers while m_readers keeps ownership. The readers must therefore
    // exist before the mixer and outlive it, which the order of the members in the class ensures.
    std::array<DeckReader*, Players> readers{};
    for (int p = 0; p < Players; ++p) {
        m_readers[p] = std::make_unique<DeckReader>();
        readers[p] = m_readers[p].get();
    }
    m_mixer = std::make_unique<Mixer>(readers);
    m_output = std::make_unique<audio::AudioOutput>(
        [this](float* out, int frames) { m_mixer->render(out, frames, m_offline.load(std::memory_order_relaxed)); });
    // m_cdBusy lets one CD read run at a time, so the second thread stays free for a tempo
    // analysis.
    m_workers.setMaxThreadCount(2);
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        drain();
        deliver();
        // Only a playing deck or a running fade makes events by itself: with neither for a while (the
        // audio thread has long answered the last command), the poll sleeps until the next command, and
        // so does the output once what it played last has died away.
        m_idlePolls = busy() ? 0 : m_idlePolls + 1;
        // The count is not reset when the limit is reached, so while the mixer still sounds, each
        // further tick tests again whether the output can be paused.
        if (m_idlePolls < IdlePollsBeforeSleep)
            return;
        if (m_output->isRunning() && !m_output->isPaused()) {
            if (!m_mixer->quiet())
                return;
            m_output->pause();
        }
        m_poll.stop();
    });
}

EngineCore::~EngineCore()
{
    // Set first, so that cancelled() turns true for running jobs and waitForDone() below does not
    // have to sit through a whole track or analysis.
    m_closing = true;
    m_poll.stop();
    // The render callback uses m_mixer and the jobs use this object, so both must have ended
    // before the members are destroyed.
    m_output->stop();
    m_workers.waitForDone();
}

int EngineCore::start()
{
    if (!m_output->isRunning() && !m_output->start())
        return Amp3dj::ErrNoOutput;
    m_poll.start();
    return Amp3dj::Ok;
}

bool EngineCore::outputRunning() const
{
    return m_output->isRunning();
}

bool EngineCore::outputDeviceMissing() const
{
    return m_output->isRunning() && m_output->deviceMissing();
}

bool EngineCore::outputSleeping() const
{
    // A paused stream still counts as running, so outputRunning() stays true during sleep.
    return m_output->isRunning() && m_output->isPaused();
}

// --- commands and events ---

void EngineCore::send(Command command)
{
    Deck& deck = m_decks[command.player];
    // From here on the published number no longer matches and the expected state is the answer.
    // With seq going from 7 to 8, a published 7 is ignored until the audio thread reports 8.
    // Callers must therefore set the expected state before they call send().
    command.seq = ++deck.seq;
    // A start from silence would be heard only after the silence the device still holds: when that is
    // all it holds, the stream restarts empty (as after a sleep) and the new sound goes out first.
    const bool starts = command.type == CommandType::Play || command.type == CommandType::Resume ||
                        command.type == CommandType::FaderStart;
    const int held = m_output->latencyFrames();
    // The silence has to exceed what the device holds by two blocks, so that no audible tail is
    // cut off. After this pause the same call goes on into the branch for a sleeping output below,
    // which applies the command and resumes.
    if (starts && held > 0 && m_output->isRunning() && !m_output->isPaused() &&
        m_mixer->silentFrames() >= held + 2 * Block)
        m_output->pause();
    // The audio thread empties the queue every few milliseconds; a full queue only waits for that.
    for (int tries = 0; !m_mixer->send(command) && tries < 1000; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_output->isRunning()) { // this thread renders: take the command at once
        m_mixer->applyCommands();
        return;
    }
    if (m_output->isPaused()) {
        // Nothing pulls while the output sleeps: this thread takes the command, and wakes the output
        // when something is to be heard.
        m_mixer->applyCommands();
        // A command that leaves no deck playing and no fade running, such as a volume change on a
        // stopped deck, is applied without waking the output.
        if (busy()) {
            // A deck just loaded or moved has its sound a moment later, from its reader's thread; waking
            // the output before that would queue silence ahead of it in the device.
            m_mixer->prime(std::chrono::steady_clock::now() + std::chrono::milliseconds(PrimeWaitMs));
            m_output->resume();
        }
    }
    // Starting the count again keeps the poll alive long enough to fetch the answer to a command
    // that starts nothing, such as a stop.
    m_idlePolls = 0;
    if (!m_poll.isActive())
        m_poll.start();
}

bool EngineCore::busy()
{
    if (m_fadeRunning)
        return true;
    // status() drains the mixer's events as a side effect. A deck whose CD track is still being
    // read counts as playing here when a play is waiting for it.
    for (int player = 0; player < Players; ++player) {
        if (status(player) == static_cast<int>(DeckStatus::Playing))
            return true;
    }
    return false;
}

void EngineCore::drain()
{
    EngineEvent event;
    bool any = false;
    while (m_mixer->popEvent(event)) {
        // The volume and the fade flag are brought up to date before the event is delivered, so a
        // handler that asks for them gets the state the event speaks of.
        if (event.type == EventType::VolumeChanged)
            m_decks[event.player].volume = event.value;
        if (event.type == EventType::FadeFinished)
            m_fadeRunning = false;
        // Level reports are the only events that come by the block: with nobody taking events (a long
        // offline render) they stop being queued, so the queue stays small.
        if (event.type == EventType::PeakLevels && m_pending.size() >= MaxPendingEvents)
            continue;
        m_pending.push_back(event);
        any = true;
    }
    if (any)
        scheduleDelivery();
}

void EngineCore::append(const EngineEvent& event)
{
    drain(); // what the audio thread reported happened before this
    m_pending.push_back(event);
    scheduleDelivery();
}

// One delivery waits in the event loop at most: an offline render that delivers by itself, called
// again and again without an event loop, must not pile up one waiting call per render.
void EngineCore::scheduleDelivery()
{
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the handlers run, so that an event queued from inside one of them can
            // schedule a delivery again.
            m_deliveryScheduled = false;
            deliver();
        },
        Qt::QueuedConnection);
}

void EngineCore::deliver()
{
    // Handlers may call back in; each event is taken off the queue before it is emitted.
    while (!m_pending.empty()) {
        // A copy, because the entry is gone after pop_front(). If a handler causes a nested
        // delivery, the inner loop takes the remaining events in order and this one then finds the
        // queue empty.
        const EngineEvent event = m_pending.front();
        m_pending.pop_front();
        if (m_emit)
            m_emit(event);
    }
}

// --- state seen from here ---

int EngineCore::status(int player)
{
    drain();
    const Deck& deck = m_decks[player];
    // The mixer's deck was emptied when the CD read began, so its status says nothing about the
    // track to come; the answer depends on whether a play is waiting.
    if (deck.cdLoading)
        return static_cast<int>(deck.playPending ? DeckStatus::Playing : DeckStatus::Stopped);
    const PublishedDeck& pub = m_mixer->published(player);
    // The number is read first, with acquire order, as it decides whether the status read after it
    // can be used. This relies on the status being stored before the number is released.
    if (pub.seq.load(std::memory_order_acquire) == deck.seq)
        return pub.status.load(std::memory_order_relaxed);
    return static_cast<int>(deck.expectedStatus);
}

bool EngineCore::playing(int player)
{
    return status(player) == static_cast<int>(DeckStatus::Playing);
}

qint64 EngineCore::positionFrames(int player)
{
    const Deck& deck = m_decks[player];
    const PublishedDeck& pub = m_mixer->published(player);
    if (pub.seq.load(std::memory_order_acquire) == deck.seq)
        return pub.position.load(std::memory_order_relaxed);
    return deck.expectedPosition;
}

qint64 EngineCore::totalFrames(int player)
{
    return m_decks[player].total;
}

// --- loading ---

int EngineCore::renewGeneration(int player)
{
    // Makes cancelled() true for the older jobs of this player and lets their late results be
    // recognised.
    return ++m_generation[player];
}

bool EngineCore::cancelled(int player, int generation) const
{
    // Called from the worker threads, which is why both values are atomic.
    return m_closing.load() || m_generation[player].load() != generation;
}

void EngineCore::attach(int player, std::unique_ptr<DeckSource> source, qint64 total)
{
    Deck& deck = m_decks[player];
    // The deck that was fading in loses its audio, so the fade is over as far as callers are
    // concerned.
    if (player == m_fadeIn)
        m_fadeRunning = false;
    // The reader and the Load command must carry the same serial: slots still in the ring from the
    // previous source have an older one and are skipped.
    deck.serial++;
    m_readers[player]->setSource(std::move(source), deck.serial);
    deck.total = total;
    // A new source stands at its first frame, so the first play() needs no seek.
    deck.fresh = true;
    deck.bpm = -1;
    deck.expectedStatus = total > 0 ? DeckStatus::Stopped : DeckStatus::Empty;
    deck.expectedPosition = 0;
    Command c{CommandType::Load, player};
    c.serial = deck.serial;
    c.frame = total;
    send(c);
}

void EngineCore::unload(int player)
{
    Deck& deck = m_decks[player];
    // A CD read for this player is told to stop, but m_cdBusy stays set until its cdFinished()
    // call arrives.
    renewGeneration(player);
    deck.cdLoading = false;
    deck.playPending = false;
    attach(player, nullptr, 0);
}

int EngineCore::load(int player, const QString& path)
{
    // Done before the file is opened, so a file that cannot be loaded leaves the deck empty
    // instead of holding the previous sound.
    unload(player);
    if (path.isEmpty())
        return Amp3dj::Ok;
    std::unique_ptr<DeckSource> source = OpenFileSource(path);
    if (!source)
        return Amp3dj::ErrLoad;
    // Taken before the source is moved away; after the move the pointer is null.
    const qint64 total = source->totalFrames();
    attach(player, std::move(source), total);
    if (m_bpmDetection)
        startTempoDetection(player, path, nullptr);
    return Amp3dj::Ok;
}

int EngineCore::loadCDTrack(int player, int track)
{
    // This holds across all players, and also while a cancelled read is still winding down.
    if (m_cdBusy)
        return Amp3dj::ErrBusy;
    const int count = cd::CdTrackCount();
    if (count == cd::NoDisc)
        return Amp3dj::NoDisc;
    const cd::CdTrackInfo info = cd::CdTrack(track);
    if (!info.exists || !info.audio || info.frames <= 0)
        return Amp3dj::ErrTrack;
    // The disc and track have been checked by now, so a refused track leaves the deck's present
    // sound untouched.
    unload(player);
    Deck& deck = m_decks[player];
    deck.cdLoading = true;
    deck.cdTrack = track;
    m_cdBusy = true;
    // Read after unload(), which has just renewed it; an earlier value would make the new read
    // count as cancelled.
    const int generation = m_generation[player].load();
    m_workers.start([this, player, generation, track] {
        auto pcm = std::make_shared<std::vector<float>>();
        const bool ok = cd::ReadCdTrack(
            track,
            [this, player, generation, track](int percent) {
                // This runs on a worker thread. The queued call moves the report to the GUI
                // thread, where m_pending may be touched.
                QMetaObject::invokeMethod(
                    this, [=, this] { cdProgress(player, generation, track, percent); }, Qt::QueuedConnection);
                return !cancelled(player, generation);
            },
            *pcm);
        // Stays null when the read fails, and cdFinished() then attaches nothing.
        std::shared_ptr<const std::vector<float>> result;
        if (ok)
            result = std::move(pcm);
        // Posted after a failed or cancelled read as well, because cdFinished() is what clears
        // m_cdBusy.
        QMetaObject::invokeMethod(
            this, [=, this] { cdFinished(player, generation, track, result); }, Qt::QueuedConnection);
    });
    return Amp3dj::Ok;
}

void EngineCore::cdProgress(int player, int generation, int track, int percent)
{
    if (m_generation[player].load() == generation)
        append({EventType::BufferingProgress, player, track, percent});
}

void EngineCore::cdFinished(int player, int generation, int track, std::shared_ptr<const std::vector<float>> pcm)
{
    // Cleared before the generation test, or a cancelled read would block later CD loads for good.
    m_cdBusy = false;
    if (m_closing || m_generation[player].load() != generation)
        return;
    Deck& deck = m_decks[player];
    // Kept aside, because the flags must be reset before play() is called below: with cdLoading
    // still set, play() would only note the wish again.
    const bool playNow = deck.playPending;
    deck.cdLoading = false;
    deck.playPending = false;
    // Reported whether or not there is audio; SoundLoaded follows only once a source has been
    // attached.
    append({EventType::BufferingDone, player, track});
    std::unique_ptr<DeckSource> source = MakeMemorySource(pcm);
    if (!source)
        return;
    const qint64 total = source->totalFrames();
    attach(player, std::move(source), total);
    append({EventType::SoundLoaded, player, track});
    if (m_bpmDetection)
        startTempoDetection(player, QString(), pcm);
    if (playNow)
        play(player);
}

void EngineCore::startTempoDetection(int player, const QString& path, std::shared_ptr<const std::vector<float>> pcm)
{
    const int generation = m_generation[player].load();
    m_workers.start([this, player, generation, path, pcm] {
        const auto stop = [this, player, generation] { return cancelled(player, generation); };
        // A CD track is analysed from the shared samples, a file by its path.
        const float bpm = pcm ? DetectTempo(*pcm, stop) : DetectTempo(path, stop);
        if (!stop())
            QMetaObject::invokeMethod(
                this, [=, this] { tempoDetected(player, generation, bpm); }, Qt::QueuedConnection);
    });
}

void EngineCore::tempoDetected(int player, int generation, float bpm)
{
    // The worker tested this too, but another load may have come while the call waited in the
    // event loop.
    if (m_generation[player].load() != generation)
        return;
    m_decks[player].bpm = bpm;
    append({EventType::BpmDetected, player, 0, 0, bpm});
    // pause() sends 0 as its value while no tempo is known. When the tempo arrives for a deck
    // already paused, the BeatLatched event is supplied here.
    if (bpm > 0 && status(player) == static_cast<int>(DeckStatus::Paused))
        append({EventType::BeatLatched, player});
}

// --- transport ---

int EngineCore::play(int player)
{
    Deck& deck = m_decks[player];
    if (deck.cdLoading) {
        // cdFinished() starts the deck once the track is in memory; a stop() before that takes the
        // wish back.
        deck.playPending = true;
        return Amp3dj::Ok;
    }
    const auto now = static_cast<DeckStatus>(status(player));
    if (now == DeckStatus::Empty)
        return Amp3dj::ErrNotLoaded;
    if (now == DeckStatus::Playing)
        return Amp3dj::Ok;
    Command c{CommandType::Play, player};
    // A deck can be stopped after playing without a call to stop(), and its reader is then no
    // longer at the position shown. It is sent back to that position under a new serial, and the
    // flag tells the audio thread that a serial and frame come with the command. A fresh deck has
    // its slots waiting, and a paused one goes on with those it has.
    if (now == DeckStatus::Stopped && !deck.fresh) {
        deck.serial++;
        deck.expectedPosition = positionFrames(player);
        m_readers[player]->seek(deck.serial, deck.expectedPosition);
        c.flag = true;
        c.serial = deck.serial;
        c.frame = deck.expectedPosition;
    }
    deck.fresh = false;
    deck.expectedStatus = DeckStatus::Playing;
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::stop(int player)
{
    Deck& deck = m_decks[player];
    if (deck.cdLoading) {
        deck.playPending = false;
        return Amp3dj::Ok;
    }
    if (status(player) == static_cast<int>(DeckStatus::Empty))
        return Amp3dj::Ok;
    if (player == m_fadeIn)
        m_fadeRunning = false;
    deck.serial++;
    // Going back to the start now lets the reader fill its ring while the deck is stopped, so the
    // next play() finds data and needs no seek.
    m_readers[player]->seek(deck.serial, 0);
    deck.fresh = true;
    deck.expectedStatus = DeckStatus::Stopped;
    deck.expectedPosition = 0;
    Command c{CommandType::Stop, player};
    c.serial = deck.serial;
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::pause(int player)
{
    if (status(player) != static_cast<int>(DeckStatus::Playing))
        return Amp3dj::ErrNotLoaded;
    Deck& deck = m_decks[player];
    deck.expectedStatus = DeckStatus::Paused;
    // Read before send() renews the number, while the published position can still be used.
    deck.expectedPosition = positionFrames(player);
    Command c{CommandType::Pause, player};
    // Tells the audio thread whether a tempo is known for this deck.
    c.value = deck.bpm > 0 ? 1 : 0;
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::resume(int player)
{
    if (status(player) != static_cast<int>(DeckStatus::Paused))
        return Amp3dj::ErrNotLoaded;
    m_decks[player].expectedStatus = DeckStatus::Playing;
    send({CommandType::Resume, player});
    return Amp3dj::Ok;
}

int EngineCore::seek(int player, int unit, qint32 position)
{
    const int now = status(player);
    if (now == static_cast<int>(DeckStatus::Empty) || m_decks[player].cdLoading)
        return Amp3dj::ErrNotLoaded;
    Deck& deck = m_decks[player];
    qint64 frame = 0;
    switch (unit) {
    case Amp3dj::UnitMilliseconds:
        frame = MsToFrames(position);
        break;
    case Amp3dj::UnitSeconds:
        // Widened before multiplying: at a rate of 44100, 32 bits would overflow after about 13
        // hours.
        frame = qint64(position) * Rate;
        break;
    case Amp3dj::UnitPercent:
        // Rounded to the nearest frame: 50 percent of 3 frames is 1.5 and gives frame 2.
        // Percentages outside 0 to 100 are clamped.
        frame = std::llround(std::clamp(position, 0, 100) / 100.0 * double(deck.total));
        break;
    default:
        return Amp3dj::ErrArgument;
    }
    // The end itself is allowed, so 100 percent gives the frame just after the last one. Negative
    // positions become 0.
    frame = std::clamp<qint64>(frame, 0, deck.total);
    deck.serial++;
    m_readers[player]->seek(deck.serial, frame);
    deck.expectedStatus = static_cast<DeckStatus>(now);
    deck.expectedPosition = frame;
    // On a stopped deck the reader now waits at the target, and the next play() starts there
    // without seeking again.
    deck.fresh = now == static_cast<int>(DeckStatus::Stopped);
    Command c{CommandType::Seek, player};
    c.serial = deck.serial;
    c.frame = frame;
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::setTrigger(int player, int id, double percent)
{
    auto& ids = m_decks[player].triggerIds;
    // A known id only has its position changed, which works even when the list is full; only a new
    // id takes a place.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        if (ids.size() >= static_cast<size_t>(Triggers))
            return Amp3dj::ErrFull;
        ids.push_back(id);
    }
    Command c{CommandType::Trigger, player};
    c.id = id;
    c.value = static_cast<float>(std::clamp(percent, 0.0, 100.0));
    rememberState(player);
    send(c);
    return Amp3dj::Ok;
}

// --- levels ---

// Commands that change no status still renew the player's command number: what is known now stays
// the answer until the audio thread has caught up.
void EngineCore::rememberState(int player)
{
    // Must run before send() renews the number. Afterwards status() and positionFrames() would
    // only hand the old expected values back.
    m_decks[player].expectedStatus = static_cast<DeckStatus>(status(player));
    m_decks[player].expectedPosition = positionFrames(player);
}

int EngineCore::setVolume(int player, double volume)
{
    rememberState(player);
    // Stored at once, so volume() answers with the clamped value; during a fade, VolumeChanged
    // events overwrite it in drain().
    m_decks[player].volume = static_cast<float>(std::clamp(volume, 0.0, 100.0));
    Command c{CommandType::Volume, player};
    c.value = m_decks[player].volume;
    send(c);
    return Amp3dj::Ok;
}

double EngineCore::volume(int player)
{
    drain();
    return m_decks[player].volume;
}

int EngineCore::setTempo(int player, float percent)
{
    rememberState(player);
    // NaN would pass through a clamp, so a value that is not finite becomes 0, which means no
    // change of tempo.
    m_decks[player].tempo = std::isfinite(percent) ? std::clamp(percent, -50.0f, 100.0f) : 0.0f;
    Command c{CommandType::Tempo, player};
    c.value = m_decks[player].tempo;
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::setPitch(int player, int percent)
{
    rememberState(player);
    m_decks[player].pitch = std::clamp(percent, -50, 100);
    Command c{CommandType::Pitch, player};
    c.value = static_cast<float>(m_decks[player].pitch);
    send(c);
    return Amp3dj::Ok;
}

void EngineCore::sendBand(int player, int band)
{
    const Deck& deck = m_decks[player];
    rememberState(player);
    Command c{CommandType::EqBand, player};
    c.id = band;
    // The coefficients are computed on this thread and travel finished inside the command. A gain
    // may be set before any frequency: the band then uses 1000 Hz and stays off, as eqOn starts
    // out false.
    c.biquad = PeakingBand(deck.eqFrequency[band] > 0 ? deck.eqFrequency[band] : 1000.0, deck.eqGain[band]);
    c.flag = deck.eqOn[band];
    send(c);
}

int EngineCore::setEqualizerBand(int player, int band, qint32 frequencyHz, int boost, bool on)
{
    Deck& deck = m_decks[player];
    deck.eqFrequency[band] = frequencyHz;
    deck.eqOn[band] = on;
    sendBand(player, band);
    // sendBand() has already sent a command, so the state is taken again before the second one.
    // The boost belongs to the whole player, which is why EqPreGain carries no band.
    rememberState(player);
    Command c{CommandType::EqPreGain, player};
    c.value = BoostGain(boost);
    send(c);
    return Amp3dj::Ok;
}

int EngineCore::setEqualizerGain(int player, int band, int gain)
{
    m_decks[player].eqGain[band] = std::clamp(gain, -EqMaxGainSteps, EqMaxGainSteps);
    sendBand(player, band);
    return Amp3dj::Ok;
}

int EngineCore::setLyrics(int player, const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return Amp3dj::ErrLoad;
    // Only the path is kept; nothing is read from the file here. A refused path leaves the earlier
    // one in place.
    m_decks[player].lyrics = path;
    return Amp3dj::Ok;
}

// --- fader ---

int EngineCore::faderPrepare(int incoming, int outgoing)
{
    if (faderRunning())
        return Amp3dj::ErrFader;
    if (status(incoming) == static_cast<int>(DeckStatus::Empty) || m_decks[incoming].cdLoading)
        return Amp3dj::ErrNotLoaded;
    // The pair stays stored after a fade, so faderStart() can be called again without another
    // prepare.
    m_fadeIn = incoming;
    m_fadeOut = outgoing;
    return Amp3dj::Ok;
}

bool EngineCore::faderRunning()
{
    // A FadeFinished event may still be waiting in the mixer's queue, and the flag would be stale
    // without this.
    drain();
    return m_fadeRunning;
}

int EngineCore::faderStart(const FaderSettings& settings)
{
    if (!settings.enabled || m_fadeIn < 0 || faderRunning())
        return Amp3dj::ErrFader;
    const int in = m_fadeIn, out = m_fadeOut;
    const auto inStatus = static_cast<DeckStatus>(status(in));
    if (inStatus == DeckStatus::Empty)
        return Amp3dj::ErrNotLoaded;
    Deck& incoming = m_decks[in];
    FadePlan plan;
    plan.in = in;
    plan.out = out;
    plan.inDelay = MsToFrames(std::clamp<qint64>(settings.fadeInDelay, 0, MaxFaderMs));
    plan.inTime = MsToFrames(std::clamp<qint64>(settings.fadeInTime, 0, MaxFaderMs));
    plan.outDelay = MsToFrames(std::clamp<qint64>(settings.fadeOutDelay, 0, MaxFaderMs));
    plan.outTime = MsToFrames(std::clamp<qint64>(settings.fadeOutTime, 0, MaxFaderMs));
    plan.outFrom = m_decks[out].volume;
    // A deck at volume 0 has no level of its own to reach and takes the outgoing one: with the
    // outgoing deck at 80, an incoming 0 rises to 80, while an incoming 60 rises to 60.
    plan.inTo = incoming.volume > 0 ? incoming.volume : plan.outFrom;
    // A deck already playing starts from its present volume, so its sound does not drop to silence
    // when the fade begins.
    plan.inFrom = inStatus == DeckStatus::Playing ? incoming.volume : 0;
    plan.stopOutgoing = settings.setupSwitch;
    Command c{CommandType::FaderStart, in};
    // Only a stopped deck is moved to the start offset, whether fresh or not. A paused or playing
    // one goes on from where it is, and the offset is ignored.
    if (inStatus == DeckStatus::Stopped) {
        const qint64 offset =
            std::clamp<qint64>(MsToFrames(std::max<qint64>(0, settings.startOffset)), 0, incoming.total);
        incoming.serial++;
        m_readers[in]->seek(incoming.serial, offset);
        c.flag = true;
        c.serial = incoming.serial;
        c.frame = offset;
        incoming.expectedPosition = offset;
    } else {
        incoming.expectedPosition = positionFrames(in);
    }
    c.fade = plan;
    incoming.fresh = false;
    incoming.expectedStatus = DeckStatus::Playing;
    // The fade starts from this level, so volume() reports it straight away instead of the target.
    incoming.volume = plan.inFrom;
    // Set before send(), whose busy() test decides whether a sleeping output is woken.
    m_fadeRunning = true;
    send(c);
    return Amp3dj::Ok;
}

void EngineCore::faderStop()
{
    if (!faderRunning())
        return;
    // Cleared without waiting for the audio thread, so a new fade can be prepared right after this
    // call.
    m_fadeRunning = false;
    rememberState(m_fadeIn);
    send({CommandType::FaderStop, m_fadeIn});
}

// --- offline ---

bool EngineCore::renderOffline(int frames, float* out)
{
    // A running output already pulls from the mixer on its own thread, and two renderers must not
    // share it.
    if (m_output->isRunning())
        return false;
    // Passed to the mixer by the render callback, which runs on this thread here and may therefore
    // wait for the readers.
    m_offline = true;
    std::vector<float> chunk(static_cast<size_t>(OfflineChunk) * 2);
    for (int done = 0; done < frames;) {
        const int n = std::min(OfflineChunk, frames - done);
        m_output->renderOffline(chunk.data(), n);
        // Without a buffer the audio is rendered and dropped, which still moves the decks on and
        // produces their events.
        if (out)
            std::copy_n(chunk.data(), n * 2, out + static_cast<size_t>(done) * 2);
        done += n;
        // Emptying the mixer's queue after each chunk keeps a long render from filling it.
        drain();
    }
    m_offline = false;
    drain();
    // Delivered directly, so a caller without an event loop gets the events before this returns.
    deliver();
    return true;
}

} // namespace engine
