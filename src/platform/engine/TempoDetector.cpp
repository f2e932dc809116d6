#include "engine/TempoDetector.h"

#include "engine/EngineTypes.h"
#include "media/AudioDecoder.h"

#include <soundtouch/BPMDetect.h>

#include <algorithm>

namespace engine {

namespace {
constexpr int Chunk = 8192;
// BPMDetect works on a decimated signal; mono at the engine's rate keeps it cheap.
float Finish(soundtouch::BPMDetect& detector, bool cancelled)
{
    if (cancelled)
        return 0;
    const float bpm = detector.getBpm();
    return bpm > 0 ? bpm : 0;
}
} // namespace

float DetectTempo(const QString& path, const std::function<bool()>& cancelled)
{
    media::AudioDecoder decoder;
    if (!decoder.open(path, Rate, 1).ok())
        return 0;
    soundtouch::BPMDetect detector(1, Rate);
    std::vector<float> buffer(Chunk);
    const qint64 limit = static_cast<qint64>(TempoSpanSeconds * Rate);
    qint64 done = 0;
    while (done < limit && !cancelled()) {
        const qint64 n = decoder.read(buffer.data(), std::min<qint64>(Chunk, limit - done));
        if (n <= 0)
            break;
        detector.inputSamples(buffer.data(), static_cast<int>(n));
        done += n;
    }
    return Finish(detector, cancelled());
}

float DetectTempo(const std::vector<float>& stereo, const std::function<bool()>& cancelled)
{
    soundtouch::BPMDetect detector(1, Rate);
    std::vector<float> buffer(Chunk);
    const qint64 frames =
        std::min<qint64>(static_cast<qint64>(stereo.size() / 2), static_cast<qint64>(TempoSpanSeconds * Rate));
    for (qint64 done = 0; done < frames && !cancelled();) {
        const int n = static_cast<int>(std::min<qint64>(Chunk, frames - done));
        for (int i = 0; i < n; ++i)
            buffer[i] = 0.5f * (stereo[(done + i) * 2] + stereo[(done + i) * 2 + 1]);
        detector.inputSamples(buffer.data(), n);
        done += n;
    }
    return Finish(detector, cancelled());
}

} // namespace engine
