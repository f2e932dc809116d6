#pragma once
// Where a player's audio comes from: a file decoded by FFmpeg, or a CD track read into memory. Always
// interleaved stereo float at the engine's rate. A source belongs to one thread at a time.

#include <QString>

#include <memory>
#include <vector>

namespace media {
class AudioDecoder;
}

namespace engine {

class DeckSource {
public:
    virtual ~DeckSource() = default;
    virtual qint64 read(float* out, qint64 frames) = 0; // 0 at the end
    virtual bool seek(qint64 frame) = 0;
    virtual qint64 totalFrames() const = 0;
};

// Opens a file and decodes its first audio, so a file that gives no sound is refused at once.
std::unique_ptr<DeckSource> OpenFileSource(const QString& path);

// A source over PCM already in memory (shared, never changed).
std::unique_ptr<DeckSource> MakeMemorySource(std::shared_ptr<const std::vector<float>> pcm);

} // namespace engine
