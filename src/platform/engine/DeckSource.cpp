#include "engine/DeckSource.h"

#include "engine/EngineTypes.h"
#include "media/AudioDecoder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

class FileSource : public DeckSource {
public:
    // The frames decoded to test the file are handed back before the decoder is read again.
    FileSource(std::unique_ptr<media::AudioDecoder> decoder, std::vector<float> head, qint64 total)
        : m_decoder(std::move(decoder)), m_head(std::move(head)), m_total(total)
    {
    }

    qint64 read(float* out, qint64 frames) override
    {
        qint64 done = 0;
        const qint64 headFrames = static_cast<qint64>(m_head.size()) / 2;
        if (m_headPos < headFrames) {
            done = std::min(frames, headFrames - m_headPos);
            std::memcpy(out, m_head.data() + m_headPos * 2, static_cast<size_t>(done) * 2 * sizeof(float));
            m_headPos += done;
        }
        if (done < frames)
            done += m_decoder->read(out + done * 2, frames - done);
        return done;
    }

    bool seek(qint64 frame) override
    {
        // A start at 0 plays the head again and goes on from the decoder where the head ends; the decoder
        // seeks only when it has moved on since (a seek to where it stands is free).
        const qint64 headFrames = static_cast<qint64>(m_head.size()) / 2;
        m_headPos = frame == 0 ? 0 : headFrames;
        return m_decoder->seek(static_cast<double>(frame == 0 ? headFrames : frame) / Rate);
    }

    qint64 totalFrames() const override { return m_total; }

private:
    std::unique_ptr<media::AudioDecoder> m_decoder;
    std::vector<float> m_head;
    qint64 m_headPos = 0;
    qint64 m_total;
};

class MemorySource : public DeckSource {
public:
    explicit MemorySource(std::shared_ptr<const std::vector<float>> pcm) : m_pcm(std::move(pcm)) {}

    qint64 read(float* out, qint64 frames) override
    {
        const qint64 n = std::clamp<qint64>(totalFrames() - m_pos, 0, frames);
        std::memcpy(out, m_pcm->data() + m_pos * 2, static_cast<size_t>(n) * 2 * sizeof(float));
        m_pos += n;
        return n;
    }

    bool seek(qint64 frame) override
    {
        m_pos = std::clamp<qint64>(frame, 0, totalFrames());
        return true;
    }

    qint64 totalFrames() const override { return static_cast<qint64>(m_pcm->size()) / 2; }

private:
    std::shared_ptr<const std::vector<float>> m_pcm;
    qint64 m_pos = 0;
};

constexpr qint64 HeadFrames = 4096;

} // namespace

std::unique_ptr<DeckSource> OpenFileSource(const QString& path)
{
    auto decoder = std::make_unique<media::AudioDecoder>();
    if (path.isEmpty() || !decoder->open(path, Rate, 2).ok())
        return nullptr;
    std::vector<float> head(static_cast<size_t>(HeadFrames) * 2);
    const qint64 got = decoder->read(head.data(), HeadFrames);
    if (got <= 0)
        return nullptr;
    head.resize(static_cast<size_t>(got) * 2);
    qint64 total = static_cast<qint64>(decoder->info().durationSeconds * Rate + 0.5);
    if (got < HeadFrames) // the whole file is in the head: its length is exact
        total = got;
    total = std::max(total, got);
    return std::make_unique<FileSource>(std::move(decoder), std::move(head), total);
}

std::unique_ptr<DeckSource> MakeMemorySource(std::shared_ptr<const std::vector<float>> pcm)
{
    if (!pcm || pcm->size() < 2)
        return nullptr;
    return std::make_unique<MemorySource>(std::move(pcm));
}

} // namespace engine
