// The auto-mix chain end to end on the real engine, rendered offline: three generated six-second songs
// with click tracks at 120 and 124 BPM mix through by themselves, with standard fades and with beat
// matching on, and past songs that cannot be loaded. A log of the engine's events and the window's deck
// changes shows each fade.
#include "DeckTestSupport.h"

#include "app/Wait.h"
#include "player/playlist/PlayListModel.h"

#include <QTimer>

#include <iostream>

using namespace player;

namespace {

class AutoMixEndToEnd : public DeckTest {
protected:
    void SetUp() override
    {
        DeckTest::SetUp();
        AutoPlay = AutoFade = 1;
        AutoClip = 0;
        EarlyStop = 0;
        FadeInTime = FadeOutTime = 1000;
        FadeInDelay = FadeOutDelay = 0;
        AutoMixStartOffset = 2;
        BeatMatchStartOffset = 1;
        const double tempos[] = {120, 124, 120};
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("Click%1").arg(i + 1);
            const QString path = fixtures::TempPath(name + QStringLiteral(".wav"));
            ASSERT_TRUE(fixtures::WriteClickTrackWav(path, tempos[i], 6));
            filepick::PickedFiles = QStringList{path};
            filepick::PickedFileLast = 0;
            window->AddFileToPlayList(0, window->ListView1);
        }
        // The tempo column once the list has been built.
        ASSERT_TRUE(app::WaitUntil([&] { return !window->ListEditBusy() && !window->ListFilling(); }, 10000));
        for (int i = 0; i < 3; ++i)
            setTempo(i + 1, QString::number(tempos[i]));
        engine->SetPositionTrigger(0, 1, 85);
        engine->SetPositionTrigger(1, 2, 85);
        engine->SetPositionTrigger(0, 3, 95);
        engine->SetPositionTrigger(1, 4, 95);
        window->Detector.SetClock([this] { return renderedMs(); });

        auto event = [this](const char* name) {
            return [this, name](int player) { log(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(player)); };
        };
        QObject::connect(engine, &Amp3dj::PlayStarted, window.get(), event("PlayStarted"));
        QObject::connect(engine, &Amp3dj::FadeStarted, window.get(), event("FadeStarted"));
        QObject::connect(engine, &Amp3dj::FadeFinished, window.get(), event("FadeFinished"));
        QObject::connect(engine, &Amp3dj::SongEnded, window.get(), event("SongEnded"));
        QObject::connect(engine, &Amp3dj::PositionTriggerReached, window.get(),
                         [this](int player, int id) { log(QStringLiteral("Trigger %1 %2").arg(player).arg(id)); });
    }

    qint64 renderedMs() const { return m_frames * 1000 / Amp3dj::SampleRate; }

    // Logged after the window's own handlers: what the event left on the decks.
    void log(const QString& what)
    {
        QTimer::singleShot(0, window.get(), [this, what, at = renderedMs()] {
            entries << what;
            incomingTempo << engine->GetTempo(1);
            timed << QStringLiteral("%1 ms  %2  | A \"%3\" B \"%4\" in use %5")
                         .arg(at, 6)
                         .arg(what, -16)
                         .arg(caption(0), caption(1))
                         .arg(window->CurrentDeck);
        });
    }

    // Plays row 1 on deck A by hand and renders until nothing plays (or `limit` seconds).
    void mixThrough(double limit)
    {
        playRow(0, 1);
        m_frames += static_cast<qint64>(0.05 * Amp3dj::SampleRate);
        const int block = Amp3dj::SampleRate / 20;
        while (m_frames < limit * Amp3dj::SampleRate) {
            engine->RenderOffline(block);
            m_frames += block;
            QCoreApplication::processEvents();
            if (engine->PlayerStatus(0) != Amp3dj::StatusPlaying && engine->PlayerStatus(1) != Amp3dj::StatusPlaying)
                break;
        }
        QCoreApplication::processEvents();
        for (const QString& line : timed)
            std::cout << line.toStdString() << '\n';
    }

    // Renders `seconds` in 50 ms blocks; counts the blocks after which both decks play audibly while no
    // fade runs (two songs at once).
    void renderFor(double seconds)
    {
        const int block = Amp3dj::SampleRate / 20;
        for (qint64 end = m_frames + static_cast<qint64>(seconds * Amp3dj::SampleRate); m_frames < end;) {
            engine->RenderOffline(block);
            m_frames += block;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            bool audible[2];
            for (int deck = 0; deck < 2; ++deck)
                audible[deck] = engine->PlayerStatus(deck) == Amp3dj::StatusPlaying && engine->GetVolume(deck) > 0;
            if (audible[0] && audible[1] && !engine->Fader.isRunning())
                ++twoSongsAtOnce;
        }
    }
    int playingDecks() const
    {
        return int(engine->PlayerStatus(0) == Amp3dj::StatusPlaying) + int(engine->PlayerStatus(1) == Amp3dj::StatusPlaying);
    }
    int twoSongsAtOnce = 0;

    QStringList entries;
    QList<float> incomingTempo; // deck B's tempo after each entry
    QStringList timed;

    // The entries without the fading points that do not act in the mode.
    QStringList acting(const QStringList& ignoredTriggers) const
    {
        QStringList seen = entries;
        for (const QString& trigger : ignoredTriggers)
            seen.removeAll(trigger);
        return seen;
    }

private:
    qint64 m_frames = 0;
};

} // namespace

TEST_F(AutoMixEndToEnd, StandardFadesAtNinetyFivePercent)
{
    window->BeatMatchOn = 0;
    mixThrough(30);
    const QStringList expected = {
        QStringLiteral("PlayStarted 0"),
        // song 1 at 95 %: song 2 fades in on deck B and deck A ends with the fade
        QStringLiteral("Trigger 0 3"), QStringLiteral("FadeStarted 1"), QStringLiteral("PlayStarted 1"),
        QStringLiteral("FadeFinished 1"), QStringLiteral("SongEnded 0"),
        // song 2 at 95 %: song 3 on deck A
        QStringLiteral("Trigger 1 4"), QStringLiteral("FadeStarted 0"), QStringLiteral("PlayStarted 0"),
        QStringLiteral("FadeFinished 0"), QStringLiteral("SongEnded 1"),
        // song 3 is the last: its fading point starts nothing and it plays to its end
        QStringLiteral("Trigger 0 3"), QStringLiteral("SongEnded 0")};
    EXPECT_EQ(acting({QStringLiteral("Trigger 0 1"), QStringLiteral("Trigger 1 2")}), expected);
    EXPECT_EQ(caption(0), QString());
    EXPECT_EQ(caption(1), QString());
    EXPECT_EQ(SongPlaying, 0);
    EXPECT_FALSE(window->tmrDuration->isActive());
    EXPECT_EQ(window->ListSelectedRow(), 3);
}

TEST_F(AutoMixEndToEnd, BeatMatchedFadesAtEightyFivePercent)
{
    // The songs are too short for the detector's beats and the 14 s override: each fade is forced when the
    // playing song ends, with the incoming song already at the playing tempo.
    window->BeatMatchOn = 1;
    mixThrough(30);
    window->tmrOveride->stop();
    const QStringList expected = {
        QStringLiteral("PlayStarted 0"),
        // song 1 at 85 %: song 2 starts silently on deck B at 120 BPM; the fade comes with song 1's end
        QStringLiteral("Trigger 0 1"), QStringLiteral("PlayStarted 1"), QStringLiteral("SongEnded 0"),
        QStringLiteral("FadeStarted 1"), QStringLiteral("FadeFinished 1"),
        // song 2 at 85 %: song 3 on deck A
        QStringLiteral("Trigger 1 2"), QStringLiteral("PlayStarted 0"), QStringLiteral("SongEnded 1"),
        QStringLiteral("FadeStarted 0"), QStringLiteral("FadeFinished 0"), QStringLiteral("Trigger 0 1"),
        QStringLiteral("SongEnded 0")};
    EXPECT_EQ(acting({QStringLiteral("Trigger 0 3"), QStringLiteral("Trigger 1 4")}), expected);
    const int fadeIn = static_cast<int>(entries.indexOf(QStringLiteral("FadeStarted 1")));
    ASSERT_GE(fadeIn, 0);
    EXPECT_NEAR(incomingTempo.at(fadeIn), -3.3206, 1e-3) << "124 BPM brought to 120";
    EXPECT_EQ(caption(0), QString());
    EXPECT_EQ(caption(1), QString());
    EXPECT_EQ(SongPlaying, 0) << "the last end resets the display";
    EXPECT_EQ(window->FadeJustEnded, 0);
}

TEST_F(AutoMixEndToEnd, AForcedFadeIsTheNextSongAndACancelledOneLeavesNothingBehind)
{
    // Auto fade off, beat matching on: a crossfade asked for by hand waits for a beat that these short songs
    // never give, and is forced when song 1 ends. The chain must not also start the next song on deck A.
    AutoFade = 0;
    window->BeatMatchOn = 1;
    const QString fourth = fixtures::TempPath(QStringLiteral("Click4.wav"));
    ASSERT_TRUE(fixtures::WriteClickTrackWav(fourth, 120, 6));
    filepick::PickedFiles = QStringList{fourth};
    filepick::PickedFileLast = 0;
    window->AddFileToPlayList(0, window->ListView1);
    ASSERT_TRUE(app::WaitUntil([&] { return !window->ListEditBusy() && !window->ListFilling(); }, 10000));
    for (int row = 1; row <= 4; ++row)
        setTempo(row, row == 2 ? QStringLiteral("124") : QStringLiteral("120"));

    playRow(0, 1);
    renderFor(5.1);
    window->NextSong();
    renderFor(2.5);
    window->tmrOveride->stop();
    EXPECT_TRUE(entries.contains(QStringLiteral("FadeFinished 1")));
    EXPECT_EQ(twoSongsAtOnce, 0);
    EXPECT_EQ(playingDecks(), 1);
    EXPECT_EQ(caption(0), QString()) << "deck A is only cleared";
    EXPECT_EQ(window->FadeJustEnded, 0);

    // The same forced fade, cancelled by stopping deck B with its Play: an ordinary crossfade after it ends
    // with its faded-out deck cleared, and nothing else starts.
    engine->Stop(0);
    engine->Stop(1);
    renderFor(0.2);
    entries.clear();
    playRow(0, 1);
    renderFor(5.1);
    window->NextSong();
    renderFor(1.2);
    ASSERT_TRUE(engine->Fader.isRunning()) << "the forced fade runs";
    press(1);
    window->tmrOveride->stop();
    renderFor(0.5);
    EXPECT_EQ(playingDecks(), 0);
    window->BeatMatchOn = 0;
    playRow(0, 2);
    renderFor(1);
    window->NextSong();
    renderFor(3);
    EXPECT_EQ(twoSongsAtOnce, 0);
    EXPECT_EQ(caption(0), QString()) << "the faded-out deck starts no song";
    EXPECT_EQ(caption(1), QStringLiteral("Click3"));
    EXPECT_EQ(playingDecks(), 1);
    EXPECT_EQ(window->FadeJustEnded, 0);
}

TEST_F(AutoMixEndToEnd, SongsThatCannotLoadAreSkippedUntilNoneIsLeft)
{
    const QString corrupt = fixtures::TempPath(QStringLiteral("corrupt.mp3"));
    const QString empty = fixtures::TempPath(QStringLiteral("empty.mp3"));
    ASSERT_TRUE(fixtures::WriteFile(corrupt, QByteArray(20000, '\x5a')));
    ASSERT_TRUE(fixtures::WriteFile(empty, QByteArray()));
    const QString good1 = engine->PlayListItem(0, 0, Amp3dj::FieldPath);
    const QString good2 = engine->PlayListItem(0, 1, Amp3dj::FieldPath);
    window->BeatMatchOn = 0;
    // [good, corrupt, 0-byte, good] plays both good songs in order; [good, corrupt, 0-byte] stops after the
    // first with the message.
    const struct {
        bool lastGood;
        QStringList played;
        QStringList messages;
    } cases[] = {{true, {good1, good2}, {}}, {false, {good1}, {QStringLiteral("First song not loaded")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastGood);
        engine->PlayListRemove(0, -1);
        for (const QString& path : {good1, corrupt, empty})
            engine->PlayListAdd(0, path, engine->PlayListCount(0));
        if (c.lastGood)
            engine->PlayListAdd(0, good2, 3);
        window->FillListView(0, window->ListView1);
        ASSERT_TRUE(app::WaitUntil([&] { return !window->ListFilling(); }, 10000));

        QStringList played, lines;
        const auto connection = QObject::connect(engine, &Amp3dj::PlayStarted, window.get(), [&](int player) {
            if (player == 0 || player == 1) {
                played << window->DeckSongPath;
                lines << window->lblCurrent->text();
            }
        });
        BoxAnswerer boxes({});
        mixThrough(30);
        QObject::disconnect(connection);
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_FALSE(window->ListModel->isUnloadable(0));
        EXPECT_TRUE(window->ListModel->isUnloadable(1));
        EXPECT_TRUE(window->ListModel->isUnloadable(2));
        if (c.lastGood) {
            EXPECT_TRUE(lines.last().contains(QStringLiteral("Skipped, cannot load: corrupt.mp3, empty.mp3")))
                << lines.last().toStdString();
        }
    }
}
