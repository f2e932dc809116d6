// A beat-matched fade end to end through the player window on the real engine: two click-track songs at
// 120 and 124 BPM mix at a fading point, and the window's own beat detector, fed the engine's peak levels,
// starts the fade on a beat of the playing song within a few seconds, long before the 14 s override.
#include "DeckTestSupport.h"

#include "app/Wait.h"
#include "player/skin/SkinImage.h"

#include <cmath>

using namespace player;

namespace {

class BeatMatchEndToEnd : public DeckTest {};

} // namespace

TEST_F(BeatMatchEndToEnd, TheDetectorStartsTheFadeOnAPlayingBeat)
{
    AutoPlay = AutoFade = 1;
    AutoClip = 0;
    EarlyStop = 0;
    FadeInTime = FadeOutTime = 1000;
    FadeInDelay = FadeOutDelay = 0;
    BeatMatchStartOffset = 1;
    window->BeatMatchOn = 1;
    engine->EnableBpmDetection(1); // as the window's start-up does
    const double tempos[] = {120, 124};
    for (int i = 0; i < 2; ++i) {
        const QString path = fixtures::TempPath(QStringLiteral("Beats%1.wav").arg(i + 1));
        ASSERT_TRUE(fixtures::WriteClickTrackWav(path, tempos[i], 20));
        filepick::PickedFiles = QStringList{path};
        filepick::PickedFileLast = 0;
        window->AddFileToPlayList(0, window->ListView1);
    }
    ASSERT_TRUE(app::WaitUntil([&] { return !window->ListEditBusy() && !window->ListFilling(); }, 10000));
    for (int i = 0; i < 2; ++i)
        setTempo(i + 1, QString::number(tempos[i]));
    engine->SetPositionTrigger(0, 1, 30); // the fading point, 6 s into the first song

    qint64 frames = 0;
    window->Detector.SetClock([&frames] { return frames * 1000 / Amp3dj::SampleRate; });
    qint64 triggerFrame = -1, fadeFrame = -1;
    double playingPosition = -1;
    int beatLed = 0;
    QObject::connect(engine, &Amp3dj::PositionTriggerReached, window.get(), [&](int player, int id) {
        if (player == 0 && id == 1)
            triggerFrame = frames;
    });
    QObject::connect(engine, &Amp3dj::FadeStarted, window.get(), [&](int player) {
        if (player != 1)
            return;
        fadeFrame = frames;
        playingPosition = engine->PositionPercent(0) / 100 * 20;
        beatLed = window->LEDBeatGot->Picture();
    });
    playRow(0, 1);
    // One engine block at a time, its events handled at its end, as the audio output delivers them.
    while (fadeFrame < 0 && frames < 16 * Amp3dj::SampleRate) {
        frames += Amp3dj::BlockFrames;
        engine->RenderOffline(Amp3dj::BlockFrames);
        QCoreApplication::processEvents(); // the tempo reports come from the engine's worker
        // Rendering runs far faster than real time: the tempo analyses of both songs, done long before the
        // incoming song's third beat when the decks play in real time, are waited for (on a loaded machine
        // the playing song's may still run at the fading point).
        if (triggerFrame >= 0 && engine->PlayerStatus(1) == Amp3dj::StatusPlaying)
            app::WaitUntil(
                [&] { return window->Detector.DetectedBPM[0] > 0 && window->Detector.DetectedBPM[1] > 0; }, 10000);
    }
    ASSERT_GE(triggerFrame, 0);
    ASSERT_GE(fadeFrame, 0) << "no fade";
    const double seconds = double(fadeFrame - triggerFrame) / Amp3dj::SampleRate;
    EXPECT_LT(seconds, 4.0) << "the detector, not the override, started the fade";
    EXPECT_EQ(beatLed, 96) << "the beat LED is lit by the detector's fade start";
    const double beat = 60.0 / 120;
    const double fromBeat = std::fmod(playingPosition, beat);
    EXPECT_LT(std::min(fromBeat, beat - fromBeat), 0.030) << playingPosition;
    window->tmrOveride->stop();
}
