/*
 * Holds the state behind the recorder's editor: the player with its sound, the sources of its
 * frames, the waveform peaks, the selection and the background runs. Each run pairs a thread with
 * a cancel flag and an id; workers hand results back as queued calls, which act only while their
 * id is still current. The session's own state changes on its own thread, and events are posted
 * rather than raised inside the call. A change of the sound needs stopAnalysis first and marks the
 * kept peaks as out of date, so the next analysis builds them anew.
 */
#include "recorder/SoundSession.h"

#include "recorder/ActiveSoundRecorder.h"

#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/WaveEffects.h"

#include <QTimer>

#include <algorithm>

namespace recorder {

SoundSession::SoundSession(ActiveSoundRecorder& recorder) : QObject(&recorder), owner(recorder)
{
}

// The workers use this object, so all three are joined before anything is destroyed. A player that
// was placed on a widget belongs to that widget.
SoundSession::~SoundSession()
{
    stopLoad();
    stopAnalysis();
    stopExport();
    if (m_player && !m_player->parent())
        delete m_player;
}

wavplayer::NCTWavPlayer& SoundSession::player()
{
    // Created on first use, hidden and without a parent until it is given a place. This builds a
    // widget, so it must happen on the GUI thread.
    if (!m_player) {
        m_player = new wavplayer::NCTWavPlayer;
        m_player->hide();
        m_player->view()->setPeaksDeferred(true);
        // A volume of 100 becomes 65535.
        m_player->setPlaybackVolume(volume * 655.35);
        connect(m_player, &wavplayer::NCTWavPlayer::PlayStateChanged, this, &SoundSession::watchPlayback);
        connect(m_player, &wavplayer::NCTWavPlayer::PlayDone, this, [this] { m_ended = true; });
        // A click places the caret, a drag selects: both are the view's selection, reported like SetSelection's.
        connect(m_player->view(), &wavplayer::WaveformView::cursorPlaced, this, [this](long long frame) {
            const int at = static_cast<int>(toMs(frame));
            applySelection(true, at, at);
        });
        connect(m_player->view(), &wavplayer::WaveformView::selectionDragged, this, [this](long long a, long long b) {
            applySelection(true, static_cast<int>(toMs(a)), static_cast<int>(toMs(b)));
        });
    }
    return *m_player;
}

bool SoundSession::hasSound() const
{
    return m_player && m_player->SampleCount() > 0;
}

int SoundSession::rate() const
{
    // The fallback keeps the divisor in toMs above zero when nothing is loaded.
    return m_player && m_player->SampleRate() > 0 ? m_player->SampleRate() : 44100;
}

long long SoundSession::toFrames(long long ms) const
{
    // Multiplies before dividing to keep the precision: 1500 ms at 44100 Hz are 66150 frames. Both
    // conversions round down, so a round trip can lose a millisecond: 1 ms gives 44 frames, and
    // those give 0 ms.
    return ms * rate() / 1000;
}

long long SoundSession::toMs(long long frames) const
{
    return frames * 1000 / rate();
}

long long SoundSession::endFrame(int endMs) const
{
    const long long total = m_player ? m_player->SampleCount() : 0;
    return endMs < 0 ? total : std::min(total, toFrames(endMs));
}

void SoundSession::post(std::function<void()> call)
{
    // Runs on a later turn of the event loop, and not at all if the session is destroyed before
    // then.
    QTimer::singleShot(0, this, std::move(call));
}

void SoundSession::watchPlayback()
{
    // The control reports a change of state; the recorder's events name it. An end of play reaches here
    // as a stop followed at once by PlayDone, so the stop is told from the end once both are in.
    const bool running = m_player->isPlaying();
    const bool paused = m_player->isPaused();
    if (running) {
        m_wasRunning = true;
        m_ended = false;
        post([this] { emit owner.PlaybackStarted(); });
    } else if (paused) {
        // m_wasRunning stays set during a pause, so a stop from the paused state is still
        // reported.
        post([this] { emit owner.PlaybackPaused(); });
    } else if (m_wasRunning) {
        // Cleared at once, so that a further report of the stopped state raises no second event.
        m_wasRunning = false;
        post([this] {
            // Read only when the posted call runs, by which time PlayDone has had its chance to
            // set it.
            const bool ended = m_ended;
            m_ended = false;
            if (ended)
                emit owner.PlaybackDone();
            else
                emit owner.PlaybackStopped();
        });
    }
}

// Blocks until the worker has noticed the flag and returned. The workers post their results
// without waiting for them, so the join cannot deadlock on a queued call. Advancing the id then
// disowns the results still in the queue.
void WorkerRun::stop()
{
    if (cancel)
        cancel->store(true);
    if (thread.joinable())
        thread.join();
    cancel.reset();
    ++id;
}

std::shared_ptr<std::atomic<bool>> WorkerRun::restart()
{
    stop();
    cancel = std::make_shared<std::atomic<bool>>(false);
    return cancel;
}

// For the queued completion of a run: the thread has nothing left to do but return, so the join is
// short. The id stays as it is, unlike after stop.
void WorkerRun::finished()
{
    if (thread.joinable())
        thread.join();
    cancel.reset();
}

void SoundSession::stopAnalysis()
{
    m_analysis.stop();
}

void SoundSession::startAnalysis()
{
    const std::shared_ptr<std::atomic<bool>> cancel = m_analysis.restart();
    const quint64 id = m_analysis.id;
    m_lastPercent = -1;
    post([this, id] {
        if (id == m_analysis.id)
            emit owner.WaveformAnalysisStarted();
    });
    // Peaks that still match the sound need no worker, but the caller gets the same events, with
    // 100 as the only progress.
    if (m_peaksCurrent) {
        post([this, id] {
            if (id != m_analysis.id)
                return;
            m_analysis.finished();
            emit owner.WaveformAnalysisProgress(100);
            m_player->view()->setPeaks(m_peaks);
            emit owner.WaveformAnalysisDone(0, 0);
        });
        return;
    }
    // The worker reads the live sound, not a copy, so whoever changes it must call stopAnalysis
    // first. The player is fetched here because creating it is not for the worker.
    const wavplayer::WaveSound* sound = &player().sound();
    QPointer<SoundSession> self(this);
    m_analysis.thread = std::thread([this, self, id, cancel, sound] {
        auto peaks = std::make_shared<std::vector<int16_t>>();
        const bool done = wavplayer::WaveformView::BuildPeaks(*sound, 0, *peaks, [&](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, id, percent] {
                    // Drops the progress of an abandoned run and repeats of the same percent.
                    if (id != m_analysis.id || percent == m_lastPercent)
                        return;
                    m_lastPercent = percent;
                    emit owner.WaveformAnalysisProgress(percent);
                },
                Qt::QueuedConnection);
            // Returning false makes BuildPeaks give up, so cancelling takes effect at its next
            // progress call.
            return !cancel->load();
        });
        // An incomplete build of an open sound was cancelled and ends silently. With no sound open
        // it goes on, so the analysis still reports that it is done.
        if (!done && sound->isOpen())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, id, peaks] {
                if (id != m_analysis.id)
                    return;
                m_analysis.finished();
                m_peaks = std::move(*peaks);
                m_peaksCurrent = true;
                m_player->view()->setPeaks(m_peaks);
                emit owner.WaveformAnalysisDone(0, 0);
            },
            Qt::QueuedConnection);
    });
}

void SoundSession::loadOrAppend(int inRate, int channels, wavplayer::Samples data, std::shared_ptr<SoundSource> source)
{
    wavplayer::WaveSound sound;
    // Keeps the format usable: a rate of 0 becomes 1, and the channel count is held within 1..8.
    sound.reset(std::max(1, inRate), std::clamp(channels, 1, 8), data);
    loadOrAppend(std::move(sound), std::move(source));
}

void SoundSession::loadOrAppend(wavplayer::WaveSound sound, std::shared_ptr<SoundSource> source)
{
    stopAnalysis();
    m_peaksCurrent = false;
    wavplayer::NCTWavPlayer& p = player();
    const long long before = hasSound() ? p.SampleCount() : 0;
    // The first sound sets the rate and channel count; later ones are converted to them and joined
    // at the end.
    if (!hasSound()) {
        m_sources.clear();
        p.SetSound(std::move(sound));
    } else {
        p.ReplaceFrames(before, 0,
                        wavplayer::ConvertPcm(sound.copy(0, sound.frames()), sound.rate(), sound.channels(),
                                              p.SampleRate(), p.Channels()));
    }
    // The added length is measured in the player after any conversion, so the sources stay in step
    // with the frames held: one second of 48000 Hz sound joined to a 44100 Hz one counts as about
    // 44100 frames.
    m_sources.append(std::move(source), p.SampleCount() - before);
    const int ms = static_cast<int>(toMs(p.SampleCount()));
    post([this, ms] { emit owner.DurationChanged(ms); });
}

// The caller must have stopped the analysis.
void SoundSession::replaceFrames(long long start, long long count, wavplayer::Samples with)
{
    wavplayer::NCTWavPlayer& p = player();
    // Counted before the samples are moved away: 88200 samples in stereo are 44100 frames.
    const long long inserted = static_cast<long long>(with.size()) / std::max(1, p.Channels());
    m_peaksCurrent = false;
    m_sources.replace(start, count, inserted);
    p.ReplaceFrames(start, count, std::move(with));
}

// A running export is left alone. The selection is reset without a SelectionChanged event.
void SoundSession::close()
{
    stopLoad();
    stopAnalysis();
    m_peaksCurrent = false;
    player().Close();
    m_sources.clear();
    selected = false;
    selStartMs = selEndMs = 0;
}

void SoundSession::reportEdit(bool changed)
{
    // The length is taken now, so the event tells the length after this edit even if another
    // follows before it is delivered.
    const int ms = static_cast<int>(toMs(m_player ? m_player->SampleCount() : 0));
    post([this, changed, ms] {
        emit owner.EditStarted(0);
        emit owner.EditDone(0, changed ? 1 : 0);
        if (changed)
            emit owner.DurationChanged(ms);
    });
}

void SoundSession::applySelection(bool active, int startMs, int endMs)
{
    const int total = static_cast<int>(toMs(m_player ? m_player->SampleCount() : 0));
    // The end is resolved before the swap, or -1 would be taken for a position before the start.
    // In a 10000 ms sound, 12000..-1 becomes 12000..10000, is swapped, and clamps to a caret at
    // 10000.
    if (endMs < 0)
        endMs = total;
    if (endMs < startMs)
        std::swap(startMs, endMs);
    selected = active;
    selStartMs = active ? std::clamp(startMs, 0, total) : 0;
    selEndMs = active ? std::clamp(endMs, 0, total) : 0;
    if (m_player) {
        m_player->setSelectionStart(toFrames(selStartMs));
        m_player->setSelectionEnd(toFrames(selEndMs));
        // A caret has no width, so the view shows no active range for it although selected stays
        // true.
        m_player->setSelectionActive(active && selEndMs > selStartMs);
        if (active)
            m_player->setCursorPosition(toFrames(selStartMs));
    }
    // Copied, because the fields may have changed again by the time the event is delivered.
    const int flag = active ? 1 : 0;
    const int a = selStartMs;
    const int b = selEndMs;
    post([this, flag, a, b] { emit owner.SelectionChanged(flag, a, b); });
}

void SoundSession::reportRange()
{
    // Reads the range back from the view instead of taking it from the caller, so zooming and
    // ShowRange share one report.
    const wavplayer::WaveformView* view = player().view();
    const int a = static_cast<int>(toMs(view->viewStart()));
    const int b = static_cast<int>(toMs(view->viewStart() + view->viewFrames()));
    post([this, a, b] { emit owner.RangeChanged(a, b); });
}

} // namespace recorder
