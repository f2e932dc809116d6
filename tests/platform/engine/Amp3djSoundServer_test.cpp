// The engine on a real sound server (a private PulseAudio with a null sink, reached through PortAudio's
// default device): the time from a command to its first sound in the sink's monitor, as a listener
// would hear it. A load just before each Play leaves the deck's reader to start from its new song.
#include "common/SoundServer.h"

#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double MaxFirstSoundMs = 50;
constexpr int Rounds = 3;

class NoForcedNullSink {
public:
    NoForcedNullSink() : m_old(qgetenv("KORVANE_AUDIO")) { qunsetenv("KORVANE_AUDIO"); }
    ~NoForcedNullSink() { qputenv("KORVANE_AUDIO", m_old); }

private:
    QByteArray m_old;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

TEST(Amp3djSoundServer, FirstSoundFollowsPlayAndResumeAtOnce)
{
    if (!soundserver::Available())
        GTEST_SKIP() << "pulseaudio, parec or pactl is not installed: the sound-server path is not measured";
    NoForcedNullSink device;
    soundserver::Server server;
    ASSERT_TRUE(server.start()) << "the private sound server did not start";
    soundserver::MonitorCapture capture;
    ASSERT_TRUE(capture.start()) << "the sink's monitor cannot be recorded";

    const QString tone = fixtures::TempPath("tone.wav");
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 3.0));
    Amp3dj engine;
    ASSERT_EQ(engine.InitPlayers(4, nullptr), Amp3dj::Ok);
    ASSERT_FALSE(engine.NoOutputDevice()) << "PortAudio did not reach the sound server";

    // Milliseconds from `command` (run at once) to its first sound; the monitor must be silent before.
    const auto firstSound = [&](const std::function<void()>& command) {
        const auto at = soundserver::Clock::now();
        command();
        app::WaitUntil([&] { return capture.firstSoundAfter(at) >= 0; }, 4000);
        const qint64 frame = capture.firstSoundAfter(at);
        return frame < 0 ? 1e9 : soundserver::Ms(at, capture.timeOf(frame));
    };
    std::vector<double> asleep, running, resumed;
    for (int round = 0; round < Rounds; ++round) {
        ASSERT_TRUE(app::WaitUntil([&] { return engine.OutputSleeping(); }, 5000));
        engine.LoadSound(0, tone);
        asleep.push_back(firstSound([&] { engine.Play(0); }));
        QTest::qWait(300);
        engine.Stop(0);
        QTest::qWait(200);
        ASSERT_FALSE(engine.OutputSleeping());
        engine.LoadSound(0, tone);
        running.push_back(firstSound([&] { engine.Play(0); }));
        QTest::qWait(300);
        engine.Pause(0);
        QTest::qWait(2000);
        ASSERT_TRUE(engine.OutputSleeping());
        resumed.push_back(firstSound([&] { engine.Resume(0); }));
        QTest::qWait(300);
        engine.Stop(0);
    }
    const auto show = [](const std::vector<double>& ms) {
        QString text;
        for (const double v : ms)
            text += QString::number(v, 'f', 1) + QLatin1Char(' ');
        return text.toStdString();
    };
    std::printf("first sound (ms): play on a sleeping output %s| play on a running one %s| resume after 2 s %s\n",
                show(asleep).c_str(), show(running).c_str(), show(resumed).c_str());
    EXPECT_LE(Median(asleep), MaxFirstSoundMs);
    EXPECT_LE(Median(running), MaxFirstSoundMs);
    EXPECT_LE(Median(resumed), MaxFirstSoundMs);
}
