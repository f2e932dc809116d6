// VOX: headerless OKI (Dialogic) ADPCM, 4 bits per 12-bit sample, mono, first sample in the high nibble.
// FFmpeg decodes this codec but has no encoder for it.

#include "media/EncoderDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace media {

namespace {

constexpr std::array<int, 49> StepSizes{16,  17,  19,  21,  23,  25,   28,   31,   34,   37,  41,  45,  50,
                                        55,  60,  66,  73,  80,  88,   97,   107,  118,  130, 143, 157, 173,
                                        190, 209, 230, 253, 279, 307,  337,  371,  408,  449, 494, 544, 598,
                                        658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
// Looked up by the low three bits of the code: a small difference (0 to 3) moves one step size
// down, a large one 2 to 8 up, so the step grows fast on a loud attack and shrinks slowly.
constexpr std::array<int, 8> IndexShift{-1, -1, -1, -1, 2, 4, 6, 8};

class VoxEncoder final : public AudioEncoder {
public:
    Status open(QIODevice* out, const EncodeTarget&, const TagValues*) override
    {
        m_out = out;
        return Status::success();
    }

    // Packs two samples to a byte and carries a half-filled byte over to the next call: 3 frames
    // give one byte and a held high nibble, which the first sample of the next write() completes.
    // Splitting the sound into calls differently therefore does not change the output.
    Status write(const float* in, qint64 frames) override
    {
        m_bytes.clear();
        m_bytes.reserve(size_t(frames / 2 + 1));
        for (qint64 i = 0; i < frames; ++i) {
            const int code = encode(in[i]);
            if (m_haveHigh) {
                m_bytes.push_back(char((m_high << 4) | code));
                m_haveHigh = false;
            } else {
                m_high = code;
                m_haveHigh = true;
            }
        }
        if (!m_bytes.empty() && m_out->write(m_bytes.data(), qint64(m_bytes.size())) != qint64(m_bytes.size()))
            return WriteFailure(m_out);
        return Status::success();
    }

    // An odd number of samples leaves a high nibble waiting; it goes out with a low nibble of 0,
    // which a decoder reads as one more sample a step / 8 higher.
    Status finish() override
    {
        if (!m_haveHigh)
            return Status::success();
        const char last = char(m_high << 4);
        m_haveHigh = false;
        return m_out->write(&last, 1) == 1 ? Status::success() : WriteFailure(m_out);
    }

private:
    // Codes the distance from the predicted sample as a sign bit (8) and three magnitude bits
    // worth step, step / 2 and step / 4. From a fresh state (predictor 0, step 16) the value 30
    // sets all three, leaving 14, then 6 on the way: code 7, delta 2 + 16 + 8 + 4 = 30. The
    // predictor becomes 30 and the index 8, so the next step is 34.
    int encode(float sample)
    {
        const int value = int(std::lround(std::clamp(sample, -1.0f, 1.0f) * 2047.0f));
        const int step = StepSizes[size_t(m_index)];
        int diff = value - m_predictor;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        if (diff >= step / 2) {
            code |= 2;
            diff -= step / 2;
        }
        if (diff >= step / 4)
            code |= 1;
        // Track the decoder's reconstruction, so that both sides stay in step.
        int delta = step / 8;
        if (code & 4)
            delta += step;
        if (code & 2)
            delta += step / 2;
        if (code & 1)
            delta += step / 4;
        // Held to the signed 12-bit range, since the added step / 8 can carry the reconstruction
        // past the input's own limit.
        m_predictor = std::clamp(m_predictor + ((code & 8) ? -delta : delta), -2048, 2047);
        m_index = std::clamp(m_index + IndexShift[size_t(code & 7)], 0, int(StepSizes.size()) - 1);
        return code;
    }

    QIODevice* m_out = nullptr;
    int m_predictor = 0;
    int m_index = 0;
    int m_high = 0;
    bool m_haveHigh = false;
    std::vector<char> m_bytes;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeVoxEncoder()
{
    return std::make_unique<VoxEncoder>();
}

} // namespace media
