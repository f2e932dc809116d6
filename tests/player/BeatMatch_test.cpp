// Beat matching on the player window with the real engine: the tempo change, the detector's requests
// carried out on the decks, the engine's latches and tempo reports, the forced fade and the beat LEDs.
#include "BeatScript.h"
#include "DeckTestSupport.h"

#include "app/Wait.h"
#include "player/skin/SkinImage.h"
#include "player/skin/SkinPanel.h"

#include <QTimer>

using namespace player;

namespace {

class BeatMatch : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        ManualBeatWindow = 4000;
        AutoClip = 0;
        songs << addSong(QStringLiteral("Playing"), 3, 330) << addSong(QStringLiteral("Incoming"), 3, 440);
        window->Detector.SetClock(script.clock());
    }

    // Deck A plays, deck B has been started silently for a beat-matched fade prepared from A to B.
    void startBeatMatchedFade()
    {
        ASSERT_EQ(engine->LoadSound(0, songs[0]), Amp3dj::Ok);
        ASSERT_EQ(engine->LoadSound(1, songs[1]), Amp3dj::Ok);
        engine->SetVolume(0, 70);
        engine->SetVolume(1, 0);
        engine->Play(0);
        engine->Play(1);
        render(0.05); // before the search opens: the detector leaves these peaks alone
        window->IncomingDeck = 1;
        window->CurrentDeck = 0;
        ASSERT_EQ(engine->Fader.Prepare(0, 1, 0), Amp3dj::Ok);
        engine->Fader.Enabled = true;
        window->Amp3dj1_BpmDetected(0, 120);
        window->PlayingBPM = 120;
        window->IncomingBPM = 120;
        window->MatchBPM();
    }

    void beat(int player, int ticks)
    {
        script.beat(ticks, [&](int left, int right) { window->Amp3dj1_PeakLevels(player, left, right); });
    }

    playertest::BeatScript script;
    QStringList songs;
};

TEST_F(BeatMatch, MatchBPMChangesTheIncomingTempoOnlyForADifferentWholeTempo)
{
    ASSERT_EQ(engine->LoadSound(0, songs[0]), Amp3dj::Ok);
    const struct {
        float playing;
        double incoming;
        float tempo;
    } cases[] = {{128, 124, 3.3206f}, {120, 128, -6.43375f}, {125, 125.5, 0}};
    for (const auto& c : cases) {
        engine->SetTempo(0, 0);
        window->Detector.LatchSearch = window->Detector.WatchIncoming = 0;
        window->IncomingDeck = 0;
        window->PlayingBPM = c.playing;
        window->IncomingBPM = c.incoming;
        window->MatchBPM();
        EXPECT_NEAR(engine->GetTempo(0), c.tempo, 1e-4) << c.playing << " / " << c.incoming;
        EXPECT_EQ(window->Detector.LatchSearch, 1);
        EXPECT_EQ(window->Detector.WatchIncoming, 1);
    }
}

TEST_F(BeatMatch, PauseOnTheThirdBeatLatchThenFadeOnThePlayingBeat)
{
    startBeatMatchedFade();
    beat(1, 0);
    beat(1, 40);
    beat(1, 40);
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
    beat(1, 40);
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPaused);
    EXPECT_DOUBLE_EQ(engine->GetVolume(1), 70) << "the playing deck's volume";
    EXPECT_EQ(window->Detector.IncomingPaused, -1);

    DeckAVolume = 85;
    window->Amp3dj1_BeatLatched(3); // the clip player never latches
    EXPECT_EQ(window->LEDLatched->Picture(), 95);
    window->Amp3dj1_BeatLatched(1);
    EXPECT_EQ(window->LEDLatched->Picture(), 96);
    EXPECT_DOUBLE_EQ(engine->GetVolume(1), 85) << "deck A's stored volume";

    beat(0, 0);
    EXPECT_FALSE(engine->Fader.isRunning());
    beat(0, 40);
    EXPECT_TRUE(engine->Fader.isRunning());
    EXPECT_EQ(window->LEDBeatGot->Picture(), 96);
    EXPECT_EQ(window->Detector.LatchSearch, 0);
}

TEST_F(BeatMatch, OverrideForcesTheWaitingFadeAfterFourteenSeconds)
{
    EXPECT_EQ(window->tmrOveride->interval(), 14000);
    startBeatMatchedFade();
    window->tmrOveride->start();
    EXPECT_TRUE(window->tmrOveride->isActive());
    // The tick itself, sooner.
    window->tmrOveride->start(10);
    ASSERT_TRUE(app::WaitUntil([&] { return !window->tmrOveride->isActive(); }, 5000));
    EXPECT_TRUE(engine->Fader.isRunning());
    EXPECT_EQ(window->Detector.LatchSearch, 0);
    EXPECT_EQ(window->Detector.WatchIncoming, 0);
    EXPECT_EQ(window->Detector.DetectorBPM, 0) << "reset";
    render(1.2);
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
    EXPECT_DOUBLE_EQ(engine->GetVolume(1), 70) << "faded in to the playing deck's volume";
}

TEST_F(BeatMatch, OverrideLeavesAStandardFadeAlone)
{
    // A standard fade that outlasts the override: the song fading in must play on.
    ASSERT_EQ(engine->LoadSound(0, songs[0]), Amp3dj::Ok);
    ASSERT_EQ(engine->LoadSound(1, songs[1]), Amp3dj::Ok);
    engine->Play(0);
    window->IncomingDeck = 1;
    ASSERT_EQ(engine->Fader.Prepare(0, 1, 0), Amp3dj::Ok);
    engine->Fader.Enabled = true;
    engine->Fader.FadeInTime = engine->Fader.FadeOutTime = 20000;
    ASSERT_EQ(engine->Fader.Start(), Amp3dj::Ok);
    render(0.1);
    ASSERT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
    window->tmrOveride->start();
    window->DoOveride();
    EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
    EXPECT_TRUE(window->tmrOveride->isActive());
}

TEST_F(BeatMatch, DeckTempoReportsFeedTheDetector)
{
    window->Amp3dj1_BpmDetected(1, 128);
    EXPECT_DOUBLE_EQ(window->Detector.DetectorBPM, 0) << "deck A has no tempo yet";
    window->Amp3dj1_BpmDetected(0, 120);
    EXPECT_DOUBLE_EQ(window->Detector.DetectorBPM, 120);

    // While the play list analyses a song on the clip player, its answer stores no deck tempo, and a
    // deck's own report still counts for the deck.
    window->BPMAnalysing = 1;
    window->AnalyseBPM = 1;
    window->Amp3dj1_BpmDetected(3, 99);
    window->Amp3dj1_BpmDetected(0, 126);
    EXPECT_DOUBLE_EQ(window->Detector.DetectedBPM[0], 126);
    EXPECT_DOUBLE_EQ(window->Detector.DetectedBPM[1], 128);

    window->ResetBeatMatch();
    EXPECT_EQ(window->BPMAnalysing + window->BPMReady + window->AnalyseBPM, 0);
    EXPECT_EQ(window->Detector.DetectorBPM, 0);
}

TEST_F(BeatMatch, BeatLedsBlinkOnlyOnTheShownPanelAndTheDeckInUse)
{
    auto shown = [&](int index) { return !window->ManualBeat[index]->isHidden(); };
    auto learnAndBeat = [&](int player) {
        for (int i = 0; i < 50; ++i)
            window->Amp3dj1_PeakLevels(player, 100, 100);
        window->Amp3dj1_PeakLevels(player, 9000, 9000);
    };
    for (int index = 1; index <= 4; ++index)
        window->ManualBeat[index]->hide();

    window->PanelManualBeat->hide();
    learnAndBeat(0);
    EXPECT_FALSE(shown(1) || shown(2)) << "a hidden panel's LEDs do not change";

    window->PanelManualBeat->show();
    learnAndBeat(0);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    for (int i = 0; i < 19; ++i)
        window->Amp3dj1_PeakLevels(0, 9000, 9000);
    window->Amp3dj1_PeakLevels(0, 9000, 9000);
    EXPECT_TRUE(shown(2)) << "the other LED, 20 events after the first";
    EXPECT_FALSE(shown(1));

    // Both decks play and deck A is in use: deck B's LEDs are hidden, deck A's go on blinking.
    DeckAPlaying = DeckBPlaying = -1;
    window->CurrentDeck = 0;
    window->ManualBeat[3]->show();
    learnAndBeat(1);
    EXPECT_FALSE(shown(3) || shown(4));
    // A new start restarts the averages: the next 50 events learn again before any beat shows.
    BeatStatsReset = -1;
    window->Amp3dj1_PeakLevels(0, 100, 100);
    EXPECT_EQ(BeatStatsReset, 0);
    EXPECT_EQ(window->BeatLeds[0].Average, 0);
    EXPECT_EQ(window->BeatLeds[1].Average, 0);
}

} // namespace
