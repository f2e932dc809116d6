/*
 * Loads the whole sound before opening the stream, so the audio callback never waits for the disk.
 * ReadWav fills g_samples, which then stays unchanged; PlayReference starts the stream and polls
 * it, while Callback copies samples out and moves g_next forward until none are left.
 */
#include "ReferencePlayer.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

std::vector<int16_t> g_samples;
std::atomic<size_t> g_next{0};

int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
             void*)
{
    auto* out = static_cast<float*>(output);
    const size_t from = g_next.load(std::memory_order_relaxed);
    // Counted in samples, two to a frame: 512 frames ask for 1,024. With 300 left, n is 300 and
    // the other 724 become silence.
    const size_t n = std::min<size_t>(frames * 2, g_samples.size() - from);
    for (size_t i = 0; i < n; ++i)
        out[i] = g_samples[from + i] / 32768.0f;
    std::fill(out + n, out + frames * 2, 0.0f);
    g_next.store(from + n, std::memory_order_relaxed);
    // After paComplete the stream stays active until the buffers already filled have played, so
    // the ending is not cut.
    return from + n < g_samples.size() ? paContinue : paComplete;
}

// The samples of the WAV's "data" chunk.
bool ReadWav(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // A size beyond the end of the file is cut to the bytes present.
            size = static_cast<uint32_t>(std::min<size_t>(size, bytes.size() - at - 8));
            g_samples.resize(size / 2);
            std::memcpy(g_samples.data(), &bytes[at + 8], g_samples.size() * 2);
            return !g_samples.empty();
        }
        // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

int PlayReference(const char* wav, double latencySeconds)
{
    if (!ReadWav(wav)) {
        std::fprintf(stderr, "cannot read %s as a 16-bit stereo 44.1 kHz WAV\n", wav);
        return 2;
    }
    if (Pa_Initialize() != paNoError)
        return 1;
    PaStreamParameters parameters{};
    parameters.device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = parameters.device == paNoDevice ? nullptr : Pa_GetDeviceInfo(parameters.device);
    if (!info)
        return 1;
    parameters.channelCount = 2;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = latencySeconds > 0 ? latencySeconds : info->defaultHighOutputLatency;
    PaStream* stream = nullptr;
    if (Pa_OpenStream(&stream, nullptr, &parameters, 44100, 512, paClipOff, &Callback, nullptr) != paNoError ||
        Pa_StartStream(stream) != paNoError)
        return 1;
    std::printf("reference player: output latency %.1f ms\n", Pa_GetStreamInfo(stream)->outputLatency * 1000);
    std::fflush(stdout);
    // Errors come back as negative values, so they end the wait too.
    while (Pa_IsStreamActive(stream) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Pa_CloseStream(stream);
    Pa_Terminate();
    return 0;
}
