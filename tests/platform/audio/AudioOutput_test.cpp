#include "audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

using audio::AudioOutput;

// Under AddressSanitizer: the sound library's plug-ins allocate in their own start-up code as they load and
// are unloaded before exit, and they keep no frame pointers, so a leak's stack stops at their first frame
// and names no module. Unwound the slow way, it reaches the sound library's loader, which tools/lsan.supp
// matches. Only this program opens the sound device, so only it pays for the slow unwinding.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST(AudioOutputTest, NullSinkConsumesInRealTimeInWholeBlocks)
{
    ScopedEnv env("KORVANE_AUDIO", "null");
    std::atomic<int> wrongBlocks{0};
    std::atomic<bool> onOwnThread{true};
    const auto mainThread = std::this_thread::get_id();
    AudioOutput output([&](float* out, int frames) {
        if (frames != AudioOutput::BlockFrames)
            ++wrongBlocks;
        if (std::this_thread::get_id() == mainThread)
            onOwnThread = false;
        std::fill_n(out, frames * AudioOutput::Channels, 0.25f);
    });
    ASSERT_TRUE(output.start());
    EXPECT_TRUE(output.isRunning());
    EXPECT_TRUE(output.isNullSink());

    // Measure from the first pulled frame to avoid counting thread start-up. A loaded machine can starve
    // the sink's thread for a moment, so a measurement off by more than the tolerance is taken again; a
    // sink running at a wrong rate misses every time.
    while (output.framesRendered() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double frames = 0, expected = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto begin = std::chrono::steady_clock::now();
        const qint64 startFrames = output.framesRendered();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        frames = static_cast<double>(output.framesRendered() - startFrames);
        expected = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() *
                   AudioOutput::SampleRate;
        if (std::abs(frames - expected) <= expected * 0.10)
            break;
    }
    output.stop();

    EXPECT_NEAR(frames, expected, expected * 0.10);
    EXPECT_EQ(wrongBlocks.load(), 0);
    EXPECT_TRUE(onOwnThread.load());

    const qint64 stopped = output.framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(output.framesRendered(), stopped);
    EXPECT_FALSE(output.isRunning());
}

TEST(AudioOutputTest, OfflineRenderPullsExactFrames)
{
    std::vector<int> blocks;
    int next = 0;
    AudioOutput output([&](float* out, int frames) {
        blocks.push_back(frames);
        for (int i = 0; i < frames; ++i, ++next) {
            out[2 * i] = static_cast<float>(next);
            out[2 * i + 1] = static_cast<float>(-next);
        }
    });
    std::vector<float> buffer(2 * 1300, 99.0f);
    output.renderOffline(buffer.data(), 1300);
    EXPECT_EQ(output.framesRendered(), 1300);
    EXPECT_EQ(blocks, (std::vector<int>{512, 512, 276}));
    for (int i = 0; i < 1300; ++i) {
        ASSERT_EQ(buffer[2 * i], static_cast<float>(i));
        ASSERT_EQ(buffer[2 * i + 1], static_cast<float>(-i));
    }
}

TEST(AudioOutputTest, MissingSoundCardFallsBackToNullSink)
{
    // Without KORVANE_AUDIO the device is tried first; a machine without one still plays through the null sink.
    ScopedEnv env("KORVANE_AUDIO", QByteArray());
    AudioOutput output([](float* out, int frames) { std::fill_n(out, frames * AudioOutput::Channels, 0.0f); });
    ASSERT_TRUE(output.start());
    EXPECT_TRUE(output.isRunning());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.framesRendered() < AudioOutput::BlockFrames * 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(output.framesRendered(), AudioOutput::BlockFrames * 4);
    // Playing silently because the device is missing is told apart from a null sink asked for.
    EXPECT_EQ(output.deviceMissing(), output.isNullSink());
    output.stop();
    EXPECT_FALSE(output.isRunning());

    ScopedEnv null("KORVANE_AUDIO", QByteArrayLiteral("null"));
    AudioOutput asked([](float* out, int frames) { std::fill_n(out, frames * AudioOutput::Channels, 0.0f); });
    ASSERT_TRUE(asked.start());
    EXPECT_TRUE(asked.isNullSink());
    EXPECT_FALSE(asked.deviceMissing());
}

TEST(AudioOutputTest, PausedOutputPullsNothingAndResumesInRealTime)
{
    ScopedEnv env("KORVANE_AUDIO", "null");
    AudioOutput output([](float* out, int frames) { std::fill_n(out, frames * AudioOutput::Channels, 0.0f); });
    EXPECT_FALSE(output.resume()); // not started
    ASSERT_TRUE(output.start());
    const auto waitFor = [&](qint64 frames) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output.framesRendered() < frames && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return output.framesRendered() >= frames;
    };
    ASSERT_TRUE(waitFor(AudioOutput::BlockFrames * 2));

    output.pause();
    EXPECT_TRUE(output.isPaused());
    EXPECT_TRUE(output.isRunning()); // still open: a pause is not a stop
    const qint64 paused = output.framesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(output.framesRendered(), paused);

    ASSERT_TRUE(output.resume());
    EXPECT_FALSE(output.isPaused());
    EXPECT_TRUE(waitFor(paused + AudioOutput::BlockFrames * 2));

    // A stop while paused closes the output; a new start pulls again.
    output.pause();
    output.stop();
    EXPECT_FALSE(output.isRunning());
    EXPECT_FALSE(output.isPaused());
    ASSERT_TRUE(output.start());
    EXPECT_TRUE(waitFor(output.framesRendered() + AudioOutput::BlockFrames));
}
