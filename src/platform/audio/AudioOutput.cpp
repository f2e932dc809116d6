#include "audio/AudioOutput.h"

#include <portaudio.h>

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace audio {

namespace {

// The sound libraries under PortAudio (ALSA, JACK, OSS) report every missing device on stderr while they
// look for one; on a machine without a sound card that is noise, since the null sink takes over.
class QuietStderr {
public:
    QuietStderr()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0)
            ::close(devNull);
#endif
    }
    ~QuietStderr()
    {
#ifdef Q_OS_UNIX
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

// The null sink gives up catching up when it is this far behind, as a sound card would drop out.
constexpr auto MaxLag = std::chrono::milliseconds(200);

} // namespace

struct AudioOutput::Impl {
    explicit Impl(AudioOutput* o) : owner(o), block(static_cast<size_t>(BlockFrames * Channels)) {}

    AudioOutput* owner;
    PaStream* stream = nullptr;
    bool paInitialized = false;
    bool nullSink = false;
    bool deviceMissing = false;
    int latencyFrames = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> pulling{false}; // the null sink's thread goes on while set
    std::thread clock;
    std::vector<float> block; // the null sink's buffer, made before its thread starts

    bool openDevice();
    void closeDevice();
    bool startPulling();
    void stopPulling();
    void runNullSink();

    static int deviceCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                              PaStreamCallbackFlags flags, void* user);
};

int AudioOutput::Impl::deviceCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                                      PaStreamCallbackFlags flags, void* user)
{
    auto* self = static_cast<Impl*>(user);
    if (flags & paOutputUnderflow)
        self->owner->m_underrun.store(true, std::memory_order_relaxed);
    self->owner->pull(static_cast<float*>(output), static_cast<int>(frames));
    return paContinue;
}

bool AudioOutput::Impl::openDevice()
{
    QuietStderr quiet;
    if (Pa_Initialize() != paNoError)
        return false;
    paInitialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* deviceInfo = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (!deviceInfo) {
        closeDevice();
        return false;
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = Channels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = deviceInfo->defaultHighOutputLatency;
    if (Pa_OpenStream(&stream, nullptr, &parameters, SampleRate, BlockFrames, paClipOff, &deviceCallback, this) !=
        paNoError) {
        closeDevice();
        return false;
    }
    const PaStreamInfo* info = Pa_GetStreamInfo(stream);
    latencyFrames = info ? static_cast<int>(info->outputLatency * SampleRate + 0.5) : 0;
    return true;
}

bool AudioOutput::Impl::startPulling()
{
    if (!nullSink) {
        QuietStderr quiet;
        return Pa_StartStream(stream) == paNoError;
    }
    pulling.store(true, std::memory_order_release);
    try {
        clock = std::thread([this] { runNullSink(); });
    } catch (const std::system_error&) {
        pulling.store(false);
        return false;
    }
    return true;
}

// The callback has returned for the last time when this returns. Whatever the device still holds is
// dropped: callers pause only after a stretch of silence.
void AudioOutput::Impl::stopPulling()
{
    if (nullSink) {
        pulling.store(false, std::memory_order_release);
        if (clock.joinable())
            clock.join();
    } else if (stream) {
        QuietStderr quiet;
        Pa_AbortStream(stream);
    }
}

void AudioOutput::Impl::closeDevice()
{
    QuietStderr quiet;
    if (stream) {
        Pa_StopStream(stream);
        Pa_CloseStream(stream);
        stream = nullptr;
    }
    latencyFrames = 0;
    if (paInitialized) {
        Pa_Terminate();
        paInitialized = false;
    }
}

void AudioOutput::Impl::runNullSink()
{
    using Clock = std::chrono::steady_clock;
    auto origin = Clock::now();
    qint64 blocks = 0;
    while (pulling.load(std::memory_order_acquire)) {
        owner->pull(block.data(), BlockFrames);
        ++blocks;
        const auto due = origin + std::chrono::nanoseconds(blocks * BlockFrames * 1'000'000'000LL / SampleRate);
        const auto now = Clock::now();
        if (now - due > MaxLag) {
            owner->m_underrun.store(true, std::memory_order_relaxed);
            origin = now;
            blocks = 0;
            continue;
        }
        std::this_thread::sleep_until(due);
    }
}

AudioOutput::AudioOutput(RenderCallback render, QObject* parent)
    : QObject(parent), m_render(std::move(render)), d(std::make_unique<Impl>(this))
{
}

AudioOutput::~AudioOutput() { stop(); }

bool AudioOutput::start()
{
    if (d->running.load())
        return true;
    const bool forceNull =
        qEnvironmentVariable("KORVANE_AUDIO").compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
    d->nullSink = false;
    d->deviceMissing = !forceNull && !(d->openDevice() && d->startPulling());
    if (d->deviceMissing)
        d->closeDevice();
    if (forceNull || d->deviceMissing) {
        d->nullSink = true;
        if (!d->startPulling())
            return false;
    }
    m_paused = false;
    d->running.store(true, std::memory_order_release);
    return true;
}

void AudioOutput::stop()
{
    if (!d->running.exchange(false))
        return;
    if (d->nullSink)
        d->stopPulling();
    m_paused = false;
    d->closeDevice(); // a device still sounding plays out what it holds
}

void AudioOutput::pause()
{
    if (!d->running.load() || m_paused)
        return;
    d->stopPulling();
    m_paused = true;
}

bool AudioOutput::resume()
{
    if (!d->running.load())
        return false;
    if (!m_paused)
        return true;
    if (!d->startPulling()) {
        if (d->nullSink)
            return false;
        // The sound card went away while idle: go on in real time without it.
        d->closeDevice();
        d->nullSink = true;
        d->deviceMissing = true;
        if (!d->startPulling())
            return false;
    }
    m_paused = false;
    return true;
}

bool AudioOutput::isRunning() const { return d->running.load(); }
bool AudioOutput::isNullSink() const { return d->nullSink; }
bool AudioOutput::deviceMissing() const { return d->deviceMissing; }
int AudioOutput::latencyFrames() const { return d->latencyFrames; }

void AudioOutput::renderOffline(float* out, int frames)
{
    if (!out || frames <= 0)
        return;
    if (isRunning()) { // the audio thread owns the callback now
        std::fill_n(out, static_cast<size_t>(frames) * Channels, 0.0f);
        return;
    }
    // Same block sizes as live output, so the callback sees what it would see on a sound card.
    for (int done = 0; done < frames; done += BlockFrames)
        pull(out + static_cast<size_t>(done) * Channels, std::min(BlockFrames, frames - done));
}

void AudioOutput::pull(float* out, int frames)
{
    if (m_render)
        m_render(out, frames);
    else
        std::fill_n(out, static_cast<size_t>(frames) * Channels, 0.0f);
    m_frames.fetch_add(frames, std::memory_order_relaxed);
}

} // namespace audio
