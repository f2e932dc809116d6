#pragma once
// Changes the tempo of interleaved stereo without changing its pitch, by waveform-similarity overlap-add
// (WSOLA): the input is cut into segments of SegmentFrames taken at the tempo's pace; each segment starts
// at the place within SearchFrames around its nominal start whose first OverlapFrames are most alike
// (least squared difference) to the end of the sound already made, and is crossfaded onto it over
// OverlapFrames. A steady tone thus continues in phase across every joint. The first segment after clear() is played
// as it is, so a song's start is its own.
//
// Chosen by measurement (THD+N of a 1 kHz tone at -6 dBFS, 32-bit float, 65536-point Blackman-Harris
// FFT, the tone's bin +-5 bins against everything else from 20 Hz to 20 kHz; speed in times real time
// for one stereo deck of music-like sound, one core):
//
//   stretcher                                   +8 %      -8 %      +20 %     -20 %     speed at +8 %
//   SoundTouch 2.3.2 as shipped                 -31.4     -33.1     -37.5     -35.2     620x
//   SoundTouch, no quick seek, 40/15/8 ms       -41.2     -41.2     -38.6     -38.6     360x
//   SoundTouch, no quick seek, 120/40/24 ms     -42.7     -42.6     -49.8     -49.9     170x
//   Rubber Band 3.1.2, R3 (finer), real-time    -52.6     -51.6     -48.6     -46.0     11x
//   Rubber Band 3.1.2, R2 (faster), real-time   +0.4      -0.4      -0.9      -7.9      40x
//   this stretcher                              -99.5     -99.5     -99.5     -99.5     210x
//   sox's tempo (for reference)                 -99.5 (the measurement's floor)
//
// No setting of SoundTouch's sequence, seek window or overlap helps much: its search favours the middle
// of the window over the joint that is in phase. Rubber Band's phase vocoder smears a steady tone and
// costs a tenth of a core per deck. Here a tone that repeats within the search (1 kHz repeats every
// 441 frames) joins exactly; others join to the nearest frame (997 Hz, 440 Hz: -54 to -60 dB).
//
// Audio thread; buffers are set aside in the constructor and nothing allocates afterwards.

#include <algorithm>
#include <vector>

namespace engine {

class TimeStretcher {
public:
    static constexpr int SegmentFrames = 3616; // 82 ms at 44.1 kHz
    static constexpr int SearchFrames = 647;   // 14.7 ms
    static constexpr int OverlapFrames = 528;  // 12 ms; a multiple of 4 for the search's vector sums
    static constexpr double MinTempo = 0.25, MaxTempo = 4.0;

    TimeStretcher();

    void setTempo(double tempo); // input frames per output frame, clamped to MinTempo..MaxTempo
    void clear();
    // Takes up to PutLimit frames at a time; call receive() until it gives nothing before putting again.
    static constexpr int PutLimit = 1024;
    void put(const float* stereo, int frames);
    int receive(float* stereo, int frames);
    int available() const { return m_outLength - m_outPos; }
    // The input put so far is all there is; silence put after it only pushes it through. Only the first
    // call after clear() counts.
    void markEnd()
    {
        if (m_endIn < 0)
            m_endIn = m_inFirst + m_inLength;
    }
    // Output frames still to receive before the marked end is heard; -1 while its place is not known.
    long long framesToEnd() const { return m_endOut < 0 ? -1 : std::max(0LL, m_endOut - m_taken); }

private:
    void makeSegments();
    long long keepFrom() const; // the first input frame the next segment may use
    int bestOffset(const float* candidates) const;

    double m_tempo = 1;
    std::vector<float> m_in; // input frames [0, m_inLength); frame 0 is input number m_inFirst
    int m_inLength = 0;
    long long m_inFirst = 0;
    double m_next = 0;        // input number where the next segment would start at its nominal place
    std::vector<float> m_out; // made frames [m_outPos, m_outLength)
    int m_outLength = 0, m_outPos = 0;
    std::vector<float> m_overlap; // the end of the last segment, to crossfade into the next
    std::vector<float> m_fade;    // OverlapFrames gains rising from near 0 to near 1
    bool m_first = true;
    long long m_made = 0, m_taken = 0; // output frames made and received since clear()
    long long m_endIn = -1, m_endOut = -1;
};

} // namespace engine
