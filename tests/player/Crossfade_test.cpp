// The crossfade button, DoFade's choice between a standard and a beat-matched fade, the fader's events
// and the role swap, on the real engine; and a whole crossfade rendered offline, measured in the output.
#include "DeckTestSupport.h"

#include "app/AppFolder.h"
#include "player/skin/SkinImage.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using namespace player;

namespace {

class Crossfade : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        FadeInTime = FadeOutTime = 1000;
        FadeInDelay = FadeOutDelay = 0;
        AutoMixStartOffset = 2;
        BeatMatchStartOffset = 35;
        AutoClip = 0;
        AutoFadeVolume = 50;
        addSong(QStringLiteral("Playing"), 6, 440);
        // Long enough for the beat-matched start at 35 s; mono at half rate keeps the file small. At a
        // quarter of full scale, so that both songs at full volume stay under the output's limiter.
        songB = fixtures::TempPath(QStringLiteral("Incoming.wav"));
        ASSERT_TRUE(fixtures::WriteToneWav(songB, 1000, 40, 22050, 1, 0.25));
        filepick::PickedFiles = QStringList{songB};
        filepick::PickedFileLast = 0;
        window->AddFileToPlayList(0, window->ListView1);
        engine->SetVolume(1, 100);
    }

    // Deck A plays row 1 ("Playing"); row 2 ("Incoming") is named on deck B.
    void playAAndNameB()
    {
        playRow(0, 1);
        ASSERT_EQ(engine->PlayerStatus(0), Amp3dj::StatusPlaying);
        selectRow(2);
        window->NameOnDeck(1);
    }

    void release() { window->btnEffetcPlay_MouseUp(1, 0, 0, 0); }

    QString songB;
};

// Amplitude of a sine of `hz` in the left channel of interleaved stereo `out`.
double ToneLevel(const std::vector<float>& out, double hz)
{
    const size_t frames = out.size() / 2;
    std::complex<double> sum;
    for (size_t i = 0; i < frames; ++i)
        sum += static_cast<double>(out[2 * i]) * std::polar(1.0, -2 * M_PI * hz * i / Amp3dj::SampleRate);
    return 2 * std::abs(sum) / static_cast<double>(frames);
}

} // namespace

TEST_F(Crossfade, DoFadeChoosesBeatMatchedOrStandardByTheTempos)
{
    const struct {
        int beatMatchOn;
        float playing;
        const char* incoming;
        bool beatMatched;
        bool reset; // the beat-match state was cleared
        float playingAfter;
    } cases[] = {
        {1, 120, "128", true, false, 120},      // exactly 8 apart still matches
        {1, 120, "128.5", false, true, 128.5f}, // too far apart
        {1, 120, "000", false, true, 0},        // no tempo for the incoming song
        {0, 120, "124", false, false, 120},     // matching switched off: the old tempo stays
        {1, 0, "124", false, true, 124},        // no tempo for the playing song
        {1, 120, "fast", false, true, 0},       // no number: IncomingBPM keeps its value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beatMatchOn << " " << c.playing << " / " << c.incoming);
        SetUp(); // a fresh window and engine for each case
        playAAndNameB();
        window->BeatMatchOn = c.beatMatchOn;
        window->PlayingBPM = c.playing;
        setTempo(2, QLatin1String(c.incoming));
        window->Detector.DetectorBPM = 120;
        QSignalSpy started(engine, &Amp3dj::FadeStarted);
        release();
        EXPECT_EQ(window->FadeRunning, -1);
        EXPECT_FLOAT_EQ(window->PlayingBPM, c.playingAfter);
        EXPECT_EQ(window->Detector.DetectorBPM, c.reset ? 0 : 120);
        EXPECT_EQ(window->lblNextSong->text(), QStringLiteral("Incoming"));
        render(0.05);
        if (c.beatMatched) {
            // The incoming deck runs silently from 35 s; the fader waits for the beat detector.
            EXPECT_EQ(started.count(), 0);
            EXPECT_EQ(engine->PlayerStatus(1), Amp3dj::StatusPlaying);
            EXPECT_EQ(engine->GetVolume(1), 0);
            EXPECT_EQ(engine->PositionSeconds(1), 35);
            EXPECT_EQ(engine->Fader.FadeInTime, 1000);
            EXPECT_EQ(engine->Fader.FadeOutTime, 1000);
        } else {
            EXPECT_EQ(started.count(), 1);
            EXPECT_EQ(engine->Fader.StartOffset, 2000);
            EXPECT_EQ(engine->PositionSeconds(1), 2);
        }
    }
}

TEST_F(Crossfade, TheFirstCueOffsetRowOfTheIncomingTitleSetsTheStart)
{
    const struct {
        std::vector<CueOffset> rows;
        int startOffset;
    } cases[] = {
        {{{QStringLiteral("Incoming"), QStringLiteral("3")}}, 3000},
        {{{QStringLiteral("Incoming"), QStringLiteral("0")}, {QStringLiteral("Incoming"), QStringLiteral("4")}}, 2000},
        {{{QStringLiteral("incoming"), QStringLiteral("4")}}, 2000},
    };
    for (const auto& c : cases) {
        SetUp();
        CueOffsets = c.rows;
        playAAndNameB();
        release();
        EXPECT_EQ(engine->Fader.StartOffset, c.startOffset);
    }
    CueOffsets.clear();
}

TEST_F(Crossfade, PrepareBringsInTheIncomingDeckAndFadeFinishedSwapsTheRoles)
{
    playAAndNameB();
    QSignalSpy started(engine, &Amp3dj::FadeStarted);
    QSignalSpy finished(engine, &Amp3dj::FadeFinished);
    window->btnNowPlaying->show();
    release();
    EXPECT_EQ(window->DeckSongPath, songB);
    EXPECT_EQ(window->IncomingListIndex, 1);
    selectRow(1); // the user looks at another row while the fade runs
    render(0.05);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toInt(), 1); // Prepare(0, 1, 0)
    EXPECT_TRUE(window->btnNowPlaying->isHidden());

    render(1.2);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(window->CurrentDeck, 1);
    EXPECT_EQ(window->IncomingDeck, 0);
    EXPECT_EQ(window->FadeRunning, 0);
    // Deck A's end, which follows the fade's end, only clears and unloads that deck.
    EXPECT_EQ(window->FadeJustEnded, 0);
    EXPECT_EQ(engine->PlayerStatus(0), Amp3dj::StatusEmpty);
    EXPECT_TRUE(window->Thetxt[3]->text().isEmpty());
    EXPECT_EQ(SongPlaying, 1);
    EXPECT_EQ(NowPlayingIndex, 2);
    EXPECT_EQ(window->ListSelectedRow(), 2);
    EXPECT_TRUE(window->lblNextSong->text().isEmpty());
    EXPECT_TRUE(window->lblTime[0]->text().isEmpty());
    EXPECT_FALSE(window->btnNowPlaying->isHidden());
    EXPECT_TRUE(window->tmrDuration->isActive());
    EXPECT_EQ(window->btnVolume[1]->x(), 50);
    EXPECT_EQ(window->LEDLatched->Picture(), 95);

    // The clip player's fade events change nothing.
    window->FadeJustEnded = 0;
    window->Amp3dj1_FadeFinished(3);
    EXPECT_EQ(window->FadeJustEnded, 0);
    EXPECT_EQ(window->CurrentDeck, 1);

    // The next crossfade brings deck A in: Prepare(0, 0, 1).
    selectRow(1);
    window->NameOnDeck(0);
    release();
    render(0.05);
    ASSERT_EQ(started.count(), 2);
    EXPECT_EQ(started.at(1).at(0).toInt(), 0);
}

TEST_F(Crossfade, AFailedPrepareLeavesLaterCrossfadesFree)
{
    playAAndNameB();
    QFile::remove(songB);
    {
        BoxAnswerer boxes({});
        release();
        EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Fade")});
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("First song not loaded")});
    }
    EXPECT_EQ(window->FadeRunning, 0);
    EXPECT_TRUE(window->lblNextSong->text().isEmpty());

    ASSERT_TRUE(fixtures::WriteToneWav(songB, 1000, 40, 22050, 1));
    QSignalSpy started(engine, &Amp3dj::FadeStarted);
    release();
    render(0.05);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(Crossfade, PressAndReleaseRules)
{
    // Nothing playing: a message, and the button keeps its picture.
    {
        BoxAnswerer boxes({});
        window->btnEffetcPlay_MouseDown(1, 0, 0, 0);
        EXPECT_EQ(boxes.captions, QStringList{QStringLiteral("Fader")});
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nothing playing to fade with")});
    }
    EXPECT_EQ(window->btnEffetcPlay->Picture(), 69);

    playAAndNameB();
    // A running volume ramp blocks the press and the release completely.
    window->tmrFadeOut[1]->start();
    window->btnEffetcPlay_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(window->btnEffetcPlay->Picture(), 69);
    EXPECT_EQ(window->FadeButtonMouse, 1); // from the first press
    window->tmrFadeOut[1]->stop();

    // With a deck caption empty the press hands over to the auto-mix chain, which names the next song on
    // deck B and crossfades into it through the release; the press arms no override.
    window->Thetxt[6]->clear();
    window->btnEffetcPlay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(window->Thetxt[6]->text(), QStringLiteral("Incoming"));
    EXPECT_EQ(window->lblNextSong->text(), QStringLiteral("Incoming"));
    EXPECT_EQ(window->FadeRunning, -1);
    EXPECT_EQ(window->btnEffetcPlay->Picture(), 69) << "the chain's release";
    EXPECT_FALSE(window->tmrOveride->isActive());

    // With both decks named the press arms the override.
    window->btnEffetcPlay_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(window->btnEffetcPlay->Picture(), 70);
    EXPECT_TRUE(window->tmrOveride->isActive());
    window->tmrOveride->stop();

    // While a fade runs the release only restores the picture.
    window->lblNextSong->clear();
    release();
    EXPECT_EQ(window->btnEffetcPlay->Picture(), 69);
    EXPECT_TRUE(window->lblNextSong->text().isEmpty());
}

TEST_F(Crossfade, ARightButtonCrossfadePlaysTheRejectedSound)
{
    ASSERT_TRUE(fixtures::WriteToneWav(app::AppFolder() + QStringLiteral("/Rejected.mp3"), 300, 1));
    playAAndNameB();
    window->btnEffetcPlay_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(window->FadeButtonMouse, 2);
    release();
    EXPECT_EQ(window->FadeButtonMouse, 0);
    EXPECT_EQ(engine->PlayerStatus(3), Amp3dj::StatusPlaying);
    EXPECT_EQ(window->FadeRunning, -1);
    QFile::remove(app::AppFolder() + QStringLiteral("/Rejected.mp3"));
}

TEST_F(Crossfade, AWaitingFadeStartsWhenItsTrackHasLoaded)
{
    playAAndNameB();
    ASSERT_EQ(engine->LoadSong(1, songB), Amp3dj::Ok);
    window->Amp3dj1_SoundLoaded(1, 1);
    EXPECT_EQ(window->FadeRunning, 0);
    window->FadeWaitsForCD = -1;
    window->Amp3dj1_SoundLoaded(1, 1);
    EXPECT_EQ(window->FadeWaitsForCD, 0);
    EXPECT_EQ(window->FadeRunning, -1);
}

TEST_F(Crossfade, TheOutputFadesTheIncomingSongInAndThePlayingSongOutAtTheSetTimes)
{
    // Fade in over the first second; fade out from 1.5 s to 2.5 s.
    FadeInTime = 1000;
    FadeOutDelay = 1500;
    FadeOutTime = 1000;
    playAAndNameB();
    QSignalSpy finished(engine, &Amp3dj::FadeFinished);
    release();

    constexpr int Window = Amp3dj::SampleRate / 20; // 50 ms: whole cycles of both tones
    std::vector<double> in, out;
    double finishedAt = -1;
    std::vector<float> block(2 * Window);
    for (int w = 0; w < 70; ++w) {
        engine->RenderOffline(Window, block.data());
        in.push_back(ToneLevel(block, 1000));
        out.push_back(ToneLevel(block, 440));
        if (finishedAt < 0 && finished.count() > 0)
            finishedAt = (w + 1) * 0.05;
    }
    // Expected share of each tone's full level (amplitude 0.25 and 0.5 at unity volume) at t seconds.
    auto rampIn = [](double t) { return std::clamp(t / 1.0, 0.0, 1.0); };
    auto rampOut = [](double t) { return std::clamp(1 - (t - 1.5) / 1.0, 0.0, 1.0); };
    for (size_t w = 0; w < in.size(); ++w) {
        const double start = w * 0.05;
        const double centre = start + 0.025;
        SCOPED_TRACE(testing::Message() << "window at " << start << " s");
        // Windows that hold a bend of either ramp are left out.
        const bool bend = start < 0.05 || std::fabs(centre - 1.0) < 0.05 || std::fabs(centre - 1.5) < 0.05 ||
                          std::fabs(centre - 2.5) < 0.05;
        if (bend)
            continue;
        EXPECT_NEAR(in[w] / 0.25, rampIn(centre), 0.05);
        EXPECT_NEAR(out[w] / 0.5, rampOut(centre), 0.05);
    }
    EXPECT_NEAR(finishedAt, 2.5, 0.06);
    EXPECT_EQ(window->CurrentDeck, 1);
}
