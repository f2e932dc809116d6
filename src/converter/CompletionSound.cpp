/*
 * Decodes the whole sound into memory, then lets the output's callback copy it out piece by piece.
 * The callback moves m_position forward, and the release timer watches it to stop the output after
 * the end.
 */
#include "converter/CompletionSound.h"

#include "audio/AudioOutput.h"
#include "media/AudioDecoder.h"

#include <QTimer>

#include <algorithm>

namespace converter {

CompletionSound::CompletionSound(QObject* parent) : QObject(parent), m_release(new QTimer(this))
{
    // The stream stops once the sound has run out; the device object stays for the next run.
    m_release->setInterval(250);
    // Play starts this timer after m_output exists, so the pointer needs no check here.
    connect(m_release, &QTimer::timeout, this, [this] {
        if (!Playing()) {
            m_release->stop();
            m_output->stop();
        }
    });
}

CompletionSound::~CompletionSound()
{
    // Ends the callback before the samples it reads are destroyed.
    if (m_output)
        m_output->stop();
}

bool CompletionSound::Play(const QString& path)
{
    if (m_output)
        m_output->stop(); // the callback no longer reads the samples below
    m_samples.clear();
    m_position = 0;
    media::AudioDecoder decoder;
    if (!decoder.open(path, audio::AudioOutput::SampleRate, audio::AudioOutput::Channels).ok())
        return false;
    constexpr qint64 Block = 4096;
    std::vector<float> block(size_t(Block) * audio::AudioOutput::Channels);
    // Frames count one sample per channel, hence the multiplication; a read of 0 ends the loop.
    while (const qint64 frames = decoder.read(block.data(), Block))
        m_samples.insert(m_samples.end(), block.begin(), block.begin() + frames * audio::AudioOutput::Channels);
    if (m_samples.empty())
        return false;
    if (!m_output)
        m_output = std::make_unique<audio::AudioOutput>([this](float* out, int frames) { render(out, frames); });
    if (!m_output->start())
        return false;
    m_release->start();
    return true;
}

bool CompletionSound::Playing() const
{
    // False once the last sample is handed over, even while the output still runs.
    return m_output && m_output->isRunning() && m_position.load() < m_samples.size();
}

void CompletionSound::render(float* out, int frames)
{
    const size_t wanted = size_t(frames) * audio::AudioOutput::Channels;
    const size_t at = m_position.load(std::memory_order_relaxed);
    // With 1000 samples left and 512 stereo frames wanted, 1000 are copied and 24 zeros fill the
    // rest; later calls give pure silence.
    const size_t take = at < m_samples.size() ? std::min(wanted, m_samples.size() - at) : 0;
    std::copy_n(m_samples.data() + at, take, out);
    std::fill(out + take, out + wanted, 0.0f);
    m_position.store(at + take, std::memory_order_relaxed);
}

} // namespace converter
