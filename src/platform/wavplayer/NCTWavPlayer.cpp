#include "wavplayer/NCTWavPlayer.h"

#include "audio/AudioOutput.h"
#include "media/AudioDecoder.h"
#include "media/Pcm16Wav.h"
#include "media/WavWriter.h"
#include "mixer/BWMixer.h"
#include "wavplayer/SoundClipboard.h"
#include "wavplayer/WaveBlock.h"
#include "wavplayer/WaveEffects.h"
#include "wavplayer/WaveformView.h"

#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

#include <portaudio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wavplayer {

namespace {

constexpr int PollMs = 30;

// PortAudio's devices with at least one channel in the wanted direction.
int CountDevices(bool output)
{
    if (qEnvironmentVariable("KORVANE_AUDIO") == QLatin1String("null") || Pa_Initialize() != paNoError)
        return 0;
    int count = 0;
    for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info && (output ? info->maxOutputChannels : info->maxInputChannels) > 0)
            ++count;
    }
    Pa_Terminate();
    return count;
}

bool WriteWav(const QString& path, const WaveSound& sound, long long start, long long count, savefile::Sync sync)
{
    media::WavWriter writer;
    const int channels = sound.channels();
    if (channels <= 0 || !writer.open(path, sound.rate(), channels, 16, sync).ok())
        return false;
    bool ok = true;
    sound.visit(start, count, [&](std::span<const int16_t> s) {
        ok = ok && writer.write(s.data(), static_cast<qint64>(s.size()) / channels).ok();
    });
    return ok && writer.finish().ok();
}

// Where a reader puts what it reads: the format once, then the frames in order.
struct PcmSink {
    std::function<void(int rate, int channels)> begin;
    std::function<void(const int16_t* samples, long long frames)> take;
    // When set, a plain WAV is read in place instead of through `take`: room(frames) is where the next
    // frames go (perhaps fewer), commit(n) keeps the first n of them.
    std::function<std::span<int16_t>(long long frames)> room;
    std::function<void(long long frames)> commit;
};

constexpr long long ReadFrames = 1 << 16;

// The working files are plain 16-bit PCM WAV: their samples are read as they lie, a block at a time.
// False for anything else (the decoder reads those).
bool ReadPcm16Wav(const QString& path, const PcmSink& sink)
{
    QFile file(path);
    media::Pcm16WavLayout wav;
    if (!file.open(QIODevice::ReadOnly) || !media::FindPcm16Samples(file, wav))
        return false;
    const int channels = wav.channels;
    sink.begin(wav.rate, channels);
    const bool inPlace = sink.room && sink.commit;
    std::vector<int16_t> block(inPlace ? 0 : static_cast<size_t>(ReadFrames * channels));
    for (qint64 done = 0; done < wav.frames;) {
        qint64 n = std::min<qint64>(ReadFrames, wav.frames - done);
        int16_t* to = block.data();
        if (inPlace) {
            const std::span<int16_t> place = sink.room(n);
            n = static_cast<qint64>(place.size()) / channels;
            to = place.data();
        }
        const bool read = n > 0 && file.read(reinterpret_cast<char*>(to), n * channels * 2) == n * channels * 2;
        if (inPlace)
            sink.commit(read ? n : 0);
        else if (read)
            sink.take(to, n);
        if (!read)
            return false;
        done += n;
    }
    return true;
}

} // namespace

namespace {

bool ReadSound(const QString& path, const PcmSink& sink)
{
    if (ReadPcm16Wav(path, sink))
        return true;
    media::AudioDecoder decoder;
    if (!decoder.open(path, 0, 0, media::AudioDecoder::SampleFormat::Int16).ok())
        return false;
    const int rate = decoder.outputRate();
    const int channels = decoder.outputChannels();
    if (rate <= 0 || channels <= 0)
        return false;
    sink.begin(rate, channels);
    std::vector<int16_t> block(static_cast<size_t>(ReadFrames) * channels);
    for (;;) {
        const qint64 got = decoder.read(block.data(), ReadFrames);
        if (got <= 0)
            break;
        sink.take(block.data(), got);
    }
    return true;
}

} // namespace

bool ReadSoundFile(const QString& path, int& rate, int& channels, Samples& data)
{
    data.clear();
    return ReadSound(path, {[&](int r, int c) {
                                rate = r;
                                channels = c;
                                data.clear(); // a WAV the decoder reads after all starts again
                            },
                            [&](const int16_t* samples, long long frames) {
                                data.insert(data.end(), samples, samples + frames * channels);
                            },
                            {},
                            {}});
}

bool ReadSoundFile(const QString& path, WaveSound& sound, std::vector<int16_t>* peaks)
{
    // The peaks of stretches laid end to end are the sound's while every stretch but the last is whole
    // cache entries; a reader that hands over anything else leaves them to the view.
    bool whole = true;
    long long lastFrames = 0;
    const auto peaksOf = [&](const int16_t* samples, long long frames) {
        if (!peaks || !whole)
            return;
        whole = lastFrames % WaveformView::PeakBlock == 0;
        lastFrames = frames;
        if (whole)
            WaveformView::AppendPeaks(samples, frames, sound.channels(), *peaks);
    };
    std::span<int16_t> room;
    const BlockPagesAhead ahead; // the blocks' memory is cleared beside the read
    const bool ok = ReadSound(path, {[&](int r, int c) {
                                         sound.reset(r, c);
                                         whole = true;
                                         lastFrames = 0;
                                         if (peaks)
                                             peaks->clear();
                                     },
                                     [&](const int16_t* samples, long long frames) {
                                         sound.append(samples, frames);
                                         peaksOf(samples, frames);
                                     },
                                     [&](long long frames) { return room = sound.room(frames); },
                                     [&](long long frames) {
                                         sound.commit(frames);
                                         if (frames > 0)
                                             peaksOf(room.data(), frames);
                                     }});
    if (peaks && (!ok || !whole))
        peaks->clear();
    return ok;
}

NCTWavPlayer::NCTWavPlayer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new WaveformView(this);
    m_view->setObjectName(QStringLiteral("WaveformView"));
    m_view->setSound(&m_sound);
    layout->addWidget(m_view);
    connect(m_view, &WaveformView::cursorPlaced, this, [this](long long frame) {
        // a click leaves no selection behind: both ends come to the cursor
        setCursorPosition(frame);
        m_selStart = m_selEnd = m_cursor;
        setSelectionActive(false);
        emit SelectionChanged();
    });
    connect(m_view, &WaveformView::selectionDragged, this, [this](long long a, long long b) {
        m_selStart = a;
        m_selEnd = b;
        setSelectionActive(b > a);
        emit SelectionChanged();
    });
    m_output = std::make_unique<audio::AudioOutput>([this](float* out, int frames) { render(out, frames); });
    m_poll = new QTimer(this);
    m_poll->setInterval(PollMs);
    connect(m_poll, &QTimer::timeout, this, &NCTWavPlayer::pollPlayback);
}

NCTWavPlayer::~NCTWavPlayer()
{
    m_output->stop();
}

void NCTWavPlayer::setPlaybackVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 65535.0);
    m_gain.store(static_cast<float>(m_volume / 65535.0));
}

void NCTWavPlayer::setRecordGain(double gain)
{
    m_recordGain = std::clamp(gain, 0.0, 65535.0);
    emit RecordGainChanged();
}

// ---- Devices ----

int NCTWavPlayer::OutputDeviceCount() const
{
    return CountDevices(true);
}

bool NCTWavPlayer::OutputDeviceOk() const
{
    const int count = OutputDeviceCount();
    return count > 0 && OutputDeviceIndex >= 0 && OutputDeviceIndex <= count;
}

int NCTWavPlayer::InputDeviceCount() const
{
    return CountDevices(false);
}

bool NCTWavPlayer::InputDeviceOk() const
{
    const int count = InputDeviceCount();
    return count > 0 && InputDeviceIndex >= 0 && InputDeviceIndex <= count;
}

int NCTWavPlayer::InputLineCount() const
{
    const qsizetype count = mixer::CaptureElements().size();
    return count > 0 ? static_cast<int>(count) : -1; // no mixer, or one without inputs
}

QString NCTWavPlayer::InputLineName(int index) const
{
    const QStringList lines = mixer::CaptureElements();
    return index >= 0 && index < lines.size() ? lines.at(index) : QString();
}

// ---- Files ----

bool NCTWavPlayer::OpenFile(const QString& path)
{
    Close();
    WaveSound sound;
    std::vector<int16_t> peaks; // built while each stretch is in the cache
    if (!ReadSoundFile(path, sound, &peaks))
        return false;
    adopt(std::move(sound), std::move(peaks));
    return true;
}

void NCTWavPlayer::adopt(WaveSound sound, std::vector<int16_t> peaks)
{
    const QString folder = m_sound.blockFolder();
    m_sound = std::move(sound);
    m_sound.setBlockFolder(folder);
    m_view->setSound(&m_sound);
    if (!peaks.empty())
        m_view->setPeaks(std::move(peaks));
}

void NCTWavPlayer::NewFile(int rate, int channels)
{
    Close();
    m_sound.reset(std::max(1, rate), std::clamp(channels, 1, 8));
    m_view->setSound(&m_sound);
}

void NCTWavPlayer::SetSound(int rate, int channels, const Samples& data)
{
    Close();
    m_sound.reset(std::max(1, rate), std::clamp(channels, 1, 8), data);
    m_view->setSound(&m_sound);
}

void NCTWavPlayer::SetSound(WaveSound sound, std::vector<int16_t> peaks)
{
    Close();
    adopt(std::move(sound), std::move(peaks));
}

void NCTWavPlayer::Close()
{
    halt();
    m_sound.clear();
    m_cursor = m_selStart = m_selEnd = 0;
    m_selActive = false;
    m_view->setSound(&m_sound);
    m_view->setSelection(0, 0, false);
    m_view->setCursor(0);
}

bool NCTWavPlayer::PasteFile(const QString& path)
{
    int rate = 0;
    int channels = 0;
    Samples data;
    if (!m_sound.isOpen() || !ReadSoundFile(path, rate, channels, data))
        return false;
    replaceSpan(m_cursor, 0, ConvertPcm(data, rate, channels, m_sound.rate(), m_sound.channels()), true);
    return true;
}

namespace {

savefile::Sync SyncFor(NCTWavPlayer::FileUse use)
{
    return use == NCTWavPlayer::FileUse::Kept ? savefile::Sync::ToDisk : savefile::Sync::Skip;
}

} // namespace

bool NCTWavPlayer::SaveFile(const QString& path, FileUse use)
{
    return m_sound.isOpen() && WriteWav(path, m_sound, 0, m_sound.frames(), SyncFor(use));
}

bool NCTWavPlayer::SaveSelection(const QString& path, FileUse use)
{
    const Range range = target();
    return m_sound.isOpen() && WriteWav(path, m_sound, range.start, range.count, SyncFor(use));
}

void NCTWavPlayer::ConvertFormat(int rate, int channels)
{
    if (!m_sound.isOpen() || rate <= 0 || channels <= 0 || (rate == m_sound.rate() && channels == m_sound.channels()))
        return;
    halt();
    const Samples data = ConvertPcm(m_sound.copy(0, m_sound.frames()), m_sound.rate(), m_sound.channels(), rate, channels);
    // a change of format is a new sound: its history is of another format
    m_sound.reset(rate, channels, data);
    m_sound.markChanged();
    m_cursor = m_selStart = m_selEnd = 0;
    m_selActive = false;
    m_view->setSound(&m_sound);
    m_view->setSelection(0, 0, false);
}

// ---- State ----

QString NCTWavPlayer::FormatText() const
{
    if (!m_sound.isOpen())
        return {};
    const int c = m_sound.channels();
    const QString layout = c == 1   ? QStringLiteral("Mono")
                           : c == 2 ? QStringLiteral("Stereo")
                                    : QStringLiteral("%1 channels").arg(c);
    return QStringLiteral("%1 Hz, %2, 16 bits").arg(m_sound.rate()).arg(layout);
}

double NCTWavPlayer::SamplesToSeconds(long long samples) const
{
    return m_sound.rate() > 0 ? static_cast<double>(samples) / m_sound.rate() : 0.0;
}

void NCTWavPlayer::setCursorPosition(long long frame)
{
    m_cursor = std::clamp(frame, 0LL, m_sound.frames());
    m_view->setCursor(m_cursor);
}

void NCTWavPlayer::setSelectionStart(long long frame)
{
    m_selStart = std::clamp(frame, 0LL, m_sound.frames());
    m_view->setSelection(m_selStart, m_selEnd, m_selActive);
}

int NCTWavPlayer::SampleAt() const
{
    const int channels = m_sound.channels();
    if (channels <= 0 || m_selStart < 0 || m_selStart >= m_sound.frames())
        return 0;
    const WaveSound::Run run = m_sound.runAt(m_selStart);
    const int16_t* frame = run.data + (m_selStart - run.start) * channels;
    int sample = frame[0];
    for (int c = 1; c < channels; ++c)
        if (std::abs(static_cast<int>(frame[c])) > std::abs(sample))
            sample = frame[c];
    return sample;
}

void NCTWavPlayer::setSelectionEnd(long long frame)
{
    m_selEnd = std::clamp(frame, 0LL, m_sound.frames());
    m_view->setSelection(m_selStart, m_selEnd, m_selActive);
}

void NCTWavPlayer::setSelectionActive(bool active)
{
    m_selActive = active;
    m_view->setSelection(m_selStart, m_selEnd, m_selActive);
}

void NCTWavPlayer::setRangeStart(long long frame)
{
    setSelectionStart(frame <= 1 ? 0 : frame);
}

void NCTWavPlayer::setRangeEnd(long long frame)
{
    // a range from the sound's first sample runs to its end, whatever end is given
    setSelectionEnd(m_selStart == 0 || frame <= m_selStart ? m_sound.frames() : frame);
}

NCTWavPlayer::Range NCTWavPlayer::target() const
{
    const long long a = std::min(m_selStart, m_selEnd);
    const long long b = std::max(m_selStart, m_selEnd);
    if (m_selActive && b > a)
        return {a, b - a};
    return {0, m_sound.frames()};
}

// ---- Playing ----

void NCTWavPlayer::startOutput(long long from, long long end)
{
    m_playPos.store(from);
    m_playEnd.store(end);
    m_ended.store(false);
    m_phase = 0;
    m_playing = true;
    m_paused = false;
    m_output->start();
    m_poll->start();
    emit PlayStateChanged();
}

void NCTWavPlayer::Play()
{
    if (m_sound.frames() <= 0)
        return;
    halt();
    const Range range = target();
    const long long from = m_selActive ? range.start : std::min(m_cursor, m_sound.frames() - 1);
    m_playFrom = from;
    startOutput(from, range.start + range.count);
}

void NCTWavPlayer::PlayRange(long long from, long long end)
{
    const long long total = m_sound.frames();
    if (total <= 0)
        return;
    halt();
    from = std::clamp(from, 0LL, total - 1);
    end = end <= from ? total : std::min(end, total);
    m_playFrom = from;
    startOutput(from, end);
}

void NCTWavPlayer::Resume()
{
    if (!m_paused) {
        Play();
        return;
    }
    startOutput(m_playPos.load(), m_playEnd.load());
}

void NCTWavPlayer::Pause()
{
    if (!m_playing)
        return;
    m_output->stop();
    m_poll->stop();
    m_playing = false;
    m_paused = true;
    emit PlayStateChanged();
}

void NCTWavPlayer::halt()
{
    m_output->stop();
    m_poll->stop();
    m_view->setPlayPosition(-1);
    const bool was = m_playing || m_paused;
    m_playing = m_paused = false;
    m_peak.store(0.0f, std::memory_order_relaxed);
    if (was) {
        emit OutputLevel(0);
        emit PlayStateChanged();
    }
}

void NCTWavPlayer::Stop()
{
    // a stop is not an end of play: no PlayDone, so a caller that replays a selection at the end stays stopped
    halt();
}

void NCTWavPlayer::render(float* out, int frames)
{
    const long long end = m_playEnd.load(std::memory_order_relaxed);
    long long pos = m_playPos.load(std::memory_order_relaxed);
    const float gain = m_gain.load(std::memory_order_relaxed);
    const int channels = m_sound.channels();
    WaveSound::Run run; // the stored run the play position is in
    const double step = static_cast<double>(m_sound.rate()) / audio::AudioOutput::SampleRate;
    float peak = 0.0f;
    for (int f = 0; f < frames; ++f) {
        if (pos >= end || channels <= 0) {
            out[2 * f] = out[2 * f + 1] = 0.0f;
            continue;
        }
        if (pos < run.start || pos >= run.start + run.frames)
            run = m_sound.runAt(pos);
        const int16_t* frame = run.data + (pos - run.start) * channels;
        out[2 * f] = frame[0] * gain / 32768.0f;
        out[2 * f + 1] = frame[channels > 1 ? 1 : 0] * gain / 32768.0f;
        peak = std::max({peak, std::abs(out[2 * f]), std::abs(out[2 * f + 1])});
        m_phase += step;
        const long long whole = static_cast<long long>(m_phase);
        pos += whole;
        m_phase -= static_cast<double>(whole);
    }
    m_playPos.store(std::min(pos, end), std::memory_order_relaxed);
    float held = m_peak.load(std::memory_order_relaxed);
    while (peak > held && !m_peak.compare_exchange_weak(held, peak, std::memory_order_relaxed)) {
    }
    if (pos >= end)
        m_ended.store(true, std::memory_order_release);
}

void NCTWavPlayer::pollPlayback()
{
    if (!m_playing)
        return;
    const long long pos = m_playPos.load();
    m_cursor = pos;
    m_view->setCursor(pos);
    m_view->setPlayPosition(pos);
    const float peak = m_peak.exchange(0.0f, std::memory_order_relaxed);
    emit OutputLevel(std::clamp(static_cast<int>(peak * 100.0f + 0.5f), 0, 100));
    if (!m_ended.load(std::memory_order_acquire))
        return;
    halt();
    setCursorPosition(m_playFrom);
    emit PlayDone();
}

// ---- Editing ----

void NCTWavPlayer::replaceSpan(long long start, long long count, const Samples& with, bool selectResult)
{
    WaveSound::Writer frames = m_sound.writer();
    if (m_sound.channels() > 0)
        frames.write(with.data(), static_cast<long long>(with.size()) / m_sound.channels());
    replaceSpan(start, count, std::move(frames), selectResult);
}

void NCTWavPlayer::replaceSpan(long long start, long long count, WaveSound::Writer with, bool selectResult)
{
    halt();
    const long long frames = with.frames();
    m_sound.replace(start, count, std::move(with));
    if (selectResult) {
        m_selStart = start;
        m_selEnd = start + frames;
    }
    afterChange(start);
}

void NCTWavPlayer::afterChange(long long from)
{
    const long long total = m_sound.frames();
    m_selStart = std::clamp(m_selStart, 0LL, total);
    m_selEnd = std::clamp(m_selEnd, 0LL, total);
    m_cursor = std::clamp(m_cursor, 0LL, total);
    m_view->soundChanged(from);
    m_view->setSelection(m_selStart, m_selEnd, m_selActive);
    m_view->setCursor(m_cursor);
}

void NCTWavPlayer::ReplaceFrames(long long start, long long count, const Samples& with)
{
    if (m_sound.isOpen())
        replaceSpan(start, count, with, false);
}

void NCTWavPlayer::Undo()
{
    halt();
    const WaveSound::Span span = m_sound.undo();
    afterChange(span.start);
}

void NCTWavPlayer::Redo()
{
    halt();
    const WaveSound::Span span = m_sound.redo();
    afterChange(span.start);
}

void NCTWavPlayer::Copy()
{
    if (!m_sound.isOpen() || !m_selActive)
        return;
    const Range range = target();
    SoundClipboard() = {m_sound.rate(), m_sound.channels(), m_sound.copy(range.start, range.count)};
}

void NCTWavPlayer::Cut()
{
    if (!m_sound.isOpen() || !m_selActive)
        return;
    Copy();
    const Range range = target();
    replaceSpan(range.start, range.count, {}, false);
    m_selActive = false;
    setCursorPosition(range.start);
    afterChange(range.start);
}

void NCTWavPlayer::Paste()
{
    const SoundClip& clip = SoundClipboard();
    if (!m_sound.isOpen() || clip.empty())
        return;
    replaceSpan(m_cursor, 0, ConvertPcm(clip.data, clip.rate, clip.channels, m_sound.rate(), m_sound.channels()), true);
}

void NCTWavPlayer::MixClipboard(int soundPercent, int clipPercent)
{
    const SoundClip& clip = SoundClipboard();
    if (!m_sound.isOpen() || clip.empty())
        return;
    const int channels = m_sound.channels();
    const bool sameFormat = clip.rate == m_sound.rate() && clip.channels == channels;
    const Samples converted =
        sameFormat ? Samples() : ConvertPcm(clip.data, clip.rate, clip.channels, m_sound.rate(), channels);
    const std::span<const int16_t> other = sameFormat ? std::span<const int16_t>(clip.data) : converted;
    const long long frames = static_cast<long long>(other.size()) / channels;
    const long long count = std::min(frames, m_sound.frames() - m_cursor);
    // the sound's frames under the clip, then the rest of the clip past the sound's end, mixed with silence
    WaveSound::Writer mixed = m_sound.writer();
    Samples stretch;
    size_t used = 0;
    const auto mixNext = [&](std::span<const int16_t> sound, size_t samples) {
        stretch.assign(samples, 0);
        std::copy(sound.begin(), sound.end(), stretch.begin());
        MixInto(stretch, other.subspan(used, samples), soundPercent, clipPercent);
        mixed.write(stretch.data(), static_cast<long long>(samples) / channels);
        used += samples;
    };
    m_sound.visit(m_cursor, count, [&](std::span<const int16_t> s) { mixNext(s, s.size()); });
    while (used < static_cast<size_t>(frames) * channels)
        mixNext({}, std::min<size_t>(static_cast<size_t>(WaveSound::BlockFrames) * channels,
                                     static_cast<size_t>(frames) * channels - used));
    replaceSpan(m_cursor, count, std::move(mixed), true);
}

void NCTWavPlayer::ZoomFull()
{
    m_view->setView(0, m_sound.frames());
}

void NCTWavPlayer::ZoomIn()
{
    if (m_selActive && m_selEnd > m_selStart) {
        m_view->setView(m_selStart, m_selEnd - m_selStart);
        return;
    }
    const long long frames = std::max(16LL, m_view->viewFrames() / 2);
    m_view->setView(std::max(0LL, m_cursor - frames / 2), frames);
}

void NCTWavPlayer::ZoomOut()
{
    const long long frames = m_view->viewFrames() * 2;
    m_view->setView(std::max(0LL, m_view->viewStart() - m_view->viewFrames() / 2), frames);
}

// ---- Effects ----

void NCTWavPlayer::applyToTarget(const WaveSound::InPlaceEffect& effect, bool reportProgress)
{
    if (!m_sound.isOpen())
        return;
    const Range range = target();
    if (range.count <= 0)
        return;
    halt();
    emit Progress(0);
    if (reportProgress) {
        m_sound.transform(range.start, range.count, [&](std::span<int16_t> samples, long long first) {
            effect(samples, first);
            emit Progress(static_cast<int>(first * 100 / range.count));
        });
    } else {
        m_sound.transform(range.start, range.count, effect);
    }
    if (m_selActive) {
        m_selStart = range.start;
        m_selEnd = range.start + range.count;
    }
    afterChange(range.start);
    emit Progress(100);
}

void NCTWavPlayer::Amplify(int percent)
{
    applyToTarget([&](std::span<int16_t> s, long long) { wavplayer::Amplify(s, percent); });
}

void NCTWavPlayer::Silence()
{
    applyToTarget([](std::span<int16_t> s, long long) { wavplayer::Silence(s); });
}

bool NCTWavPlayer::InsertSilence(int milliseconds)
{
    if (!m_sound.isOpen() || milliseconds < 0 || milliseconds > MaxInsertMilliseconds)
        return false;
    const long long frames = static_cast<long long>(m_sound.rate()) * milliseconds / 1000;
    if (frames > 0) {
        WaveSound::Writer silence = m_sound.writer();
        silence.writeSilence(frames);
        replaceSpan(m_cursor, 0, std::move(silence), false);
    }
    return true;
}

void NCTWavPlayer::Fade(int fromPercent, int toPercent)
{
    const int channels = m_sound.channels();
    const long long frames = target().count;
    applyToTarget([&](std::span<int16_t> s, long long first) {
        wavplayer::Fade(s, channels, first, frames, fromPercent, toPercent);
    });
}

void NCTWavPlayer::Invert()
{
    applyToTarget([](std::span<int16_t> s, long long) { wavplayer::Invert(s); });
}

void NCTWavPlayer::Reverse()
{
    const Range range = target();
    if (!m_sound.isOpen() || range.count <= 0)
        return;
    halt();
    emit Progress(0);
    m_sound.reverse(range.start, range.count);
    afterChange(range.start);
    emit Progress(100);
}

void NCTWavPlayer::Normalize(int percent)
{
    const Range range = target();
    int peak = 0;
    m_sound.visit(range.start, range.count, [&](std::span<const int16_t> s) { peak = std::max(peak, Peak(s)); });
    applyToTarget([&](std::span<int16_t> s, long long) { wavplayer::Normalize(s, peak, percent); }, true);
}

void NCTWavPlayer::Echo(int delayMs, int amplitudePercent)
{
    wavplayer::Echo echo(m_sound.channels(), m_sound.rate(), delayMs, amplitudePercent);
    applyToTarget([&](std::span<int16_t> s, long long) { echo(s); }, true);
}

void NCTWavPlayer::Stretch(int percent)
{
    const Range range = target();
    if (!m_sound.isOpen() || range.count <= 0 || percent <= 0)
        return;
    halt();
    emit Progress(0);
    // the span's blocks are read where they lie and the stretched frames go straight into new blocks
    const int channels = m_sound.channels();
    WaveSound::Writer stretched = m_sound.writer();
    Stretcher stretch(channels, m_sound.rate(), percent, range.count,
                      [&](const int16_t* samples, long long frames) { stretched.write(samples, frames); });
    long long done = 0;
    m_sound.visit(range.start, range.count, [&](std::span<const int16_t> s) {
        stretch(s);
        done += static_cast<long long>(s.size()) / channels;
        emit Progress(static_cast<int>(done * 100 / range.count));
    });
    stretch.finish();
    replaceSpan(range.start, range.count, std::move(stretched), m_selActive);
    emit Progress(100);
}

} // namespace wavplayer
