#pragma once
// Changes the playback rate of interleaved stereo by a ratio (1.1 reads 1.1 input frames per output
// frame: a tenth higher and shorter) with cubic interpolation. Used for pitch, after the time stretcher
// has made up for the change of length. Audio thread; no allocation after construction.

#include <functional>
#include <vector>

namespace engine {

class Resampler {
public:
    // Fills up to `frames` frames of the given buffer; returns how many it wrote (0 when the input ran dry).
    using Pull = std::function<int(float* out, int frames)>;

    Resampler();
    void reset();
    int process(float* out, int frames, double ratio, const Pull& pull);
    // Input frames taken but not yet played out.
    double buffered() const { return m_length - m_phase; }

private:
    bool refill(const Pull& pull);

    std::vector<float> m_in; // frames [0, m_length); m_phase indexes it
    int m_length = 0;
    double m_phase = 1; // frame 0 is history
};

} // namespace engine
